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
// come), and sends that figure along. Once a window of reports is in, half the difference between
// ours and theirs is how many frames this side runs ahead of where both should be: it waits that
// many displayed frames, never two in a row, so the slowing does not show; then a fresh window is
// measured. However wide the gap between the machines' frame rates, the side ahead keeps waiting
// as much as it gains, so neither side predicts far ahead nor stalls at the window.
class FrameAdvantage {
public:
    static constexpr std::size_t kSamples = 16;
    // Frames between two waits: 2, never two waits in a row.
    static constexpr std::uint32_t kWaitSpacing = 2;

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
    std::uint32_t owed_ = 0;     // frames still to wait from the last measurement
    std::uint32_t waits_ = 0;
};

} // namespace z3
