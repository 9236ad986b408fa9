/*
 * Checks frame timing with worked numbers: the capped delta, the rounding of the frame rate, and a
 * clock run on a fixed step.
 */
#include "core/frame_clock.h"

#include <gtest/gtest.h>

namespace z3 {
namespace {

TEST(FrameClock, DeltaIsCappedAndWrapsWithTheTimer) {
    struct Case { std::uint32_t now, last, delta; };
    // Unsigned subtraction carries the delta over the timer's wrap: 5 - 0xFFFFFFF0 is 21.
    for (auto c : {Case{100, 84, 16}, Case{70000, 0, 65535}, Case{65535, 0, 65535}, Case{65534, 0, 65534},
                   Case{5, 0xFFFFFFF0u, 21}}) {
        EXPECT_EQ(ClampedDelta(c.now, c.last), c.delta) << c.now << " " << c.last;
    }
}

TEST(FrameClock, FpsRoundsHalfUp) {
    struct Case { std::uint32_t frames, elapsed, fps; };
    // 119 frames in 2000 ms are 59.5 a second, which gives 60.
    for (auto c : {Case{120, 2000, 60}, Case{119, 2000, 60}, Case{118, 2000, 59}, Case{121, 2016, 60},
                   Case{0, 2000, 0}, Case{3, 2000, 2}}) {
        EXPECT_EQ(RoundedFps(c.frames, c.elapsed), c.fps) << c.frames << "/" << c.elapsed;
    }
}

TEST(FrameClock, FixedStepFramesAndFpsAfterTwoSeconds) {
    g_clock = FrameClock{};
    g_clock.fixedStep = 16;
    ResetFps();
    // 124 frames of 16 ms fill 1984 ms: not yet two seconds, so nothing is measured.
    for (int i = 0; i < 124; ++i) {
        BeginFrame();
        EXPECT_EQ(g_clock.frameDelta, 16u);
        EndFrameCount();
    }
    EXPECT_EQ(g_clock.fps, 0u);
    // The 125th BeginFrame reaches 2000 ms, but its own frame is not yet counted.
    BeginFrame(); // 2000 ms: 124 frames over two seconds
    EXPECT_EQ(g_clock.fps, 62u);
    EXPECT_EQ(g_clock.fpsFrames, 0u);
    // The clock is global, so the fixed step must not outlive this test.
    g_clock = FrameClock{};
}

} // namespace
} // namespace z3
