#pragma once
#include <array>
#include <cstdint>

namespace z3 {

// The local delay of a rollback match, from the round trip measured before it starts. The
// opponent's presses arrive half a round trip late, and every frame they are late is a frame the
// other machine plays again; each frame of local delay takes one off that, at the price of one
// frame between a press and its effect. The rule: none under 50 ms of round trip (a rollback
// there is a frame or two), one frame under 100 ms, two beyond.
std::uint32_t RollbackLocalDelay(std::uint32_t roundTripMs);

// Time sync by frame advantage (GGPO's rule): each side measures how far it runs ahead of the
// other (its frame against the other's last reported frame plus the frames the report took to
// come), and sends that figure along. When ours is larger than theirs by two frames or more on
// average, we run ahead: this side waits a displayed frame now and then, never more than one in
// `kWaitSpacing`, so the slowing is not felt and neither side predicts far ahead.
class FrameAdvantage {
public:
    static constexpr std::size_t kSamples = 16;
    static constexpr std::uint32_t kWaitSpacing = 8;

    // Our current frame and the peer's reported frame when a report arrives, with the frames the
    // report travelled (half the round trip).
    void NoteReport(std::uint64_t localFrame, std::uint64_t remoteFrame, std::uint32_t travelFrames, int remoteAdvantage);
    // What we send: our own advantage, frames, -127..127.
    int LocalAdvantage() const;
    // Once per displayed frame: true when this frame should play nothing.
    bool ShouldWait();
    std::uint32_t Waits() const { return waits_; }

private:
    std::array<int, kSamples> local_{};
    std::array<int, kSamples> remote_{};
    std::size_t count_ = 0, next_ = 0;
    std::uint32_t sinceWait_ = 0;
    std::uint32_t waits_ = 0;
};

} // namespace z3
