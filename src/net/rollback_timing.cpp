/*
 * Chooses the local input delay from the round trip, and turns frame reports into single skipped
 * frames. Reports fill a ring of samples for both sides; a full ring is converted into a debt of
 * waits, which later calls pay off one at a time. The ring is emptied whenever a debt is set.
 */
#include "net/rollback_timing.h"

#include <algorithm>

namespace z3 {

std::uint32_t RollbackLocalDelay(std::uint32_t roundTripMs) {
    if (roundTripMs < 50) return 0;
    if (roundTripMs < 100) return 1;
    return 2;
}

void FrameAdvantage::NoteReport(std::uint64_t localFrame, std::uint64_t remoteFrame, std::uint32_t travelFrames,
                                int remoteAdvantage) {
    const auto remoteNow = static_cast<std::int64_t>(remoteFrame) + travelFrames;
    // At local frame 100, a report of frame 94 that travelled 3 frames puts the peer at 97, so we
    // are 3 ahead.
    const std::int64_t ahead = static_cast<std::int64_t>(localFrame) - remoteNow;
    local_[next_] = static_cast<int>(std::clamp<std::int64_t>(ahead, -127, 127));
    remote_[next_] = std::clamp(remoteAdvantage, -127, 127);
    next_ = (next_ + 1) % kSamples;
    count_ = std::min(count_ + 1, kSamples);
}

int FrameAdvantage::LocalAdvantage() const {
    if (count_ == 0) return 0;
    int sum = 0;
    for (std::size_t i = 0; i < count_; ++i) sum += local_[i];
    return sum / static_cast<int>(count_);
}

bool FrameAdvantage::ShouldWait() {
    ++sinceWait_;
    if (owed_ == 0 && count_ >= kSamples) {
        int local = 0, remote = 0;
        for (std::size_t i = 0; i < count_; ++i) {
            local += local_[i];
            remote += remote_[i];
        }
        // Half the difference is how far ahead we are of where both should be.
        const int ahead = (local - remote) / (2 * static_cast<int>(count_));
        if (ahead >= 1) {
            owed_ = static_cast<std::uint32_t>(ahead);
            // The waits change what the next reports say: the next measure starts afresh.
            count_ = next_ = 0;
        }
    }
    if (owed_ == 0 || sinceWait_ < kWaitSpacing) return false;
    --owed_;
    sinceWait_ = 0;
    ++waits_;
    return true;
}

} // namespace z3
