#include <gtest/gtest.h>

#include "core/frame_clock.h"
#include "gfx/screen_object.h"
#include "gfx/texture_bank.h"

namespace z3 {
namespace {

class ObjectFramesTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto evenly = std::make_unique<SpriteGroup>();
        evenly->frames.resize(4);
        g_spriteGroupBank.Insert("EVEN", std::move(evenly));
        auto timed = std::make_unique<SpriteGroup>();
        timed->perFrameTiming = true;
        for (std::int32_t ms : {10, 50, 20}) timed->frames.push_back(SpriteFrame{"SHEET", 0, ms});
        g_spriteGroupBank.Insert("TIMED", std::move(timed));
    }
    void TearDown() override { g_spriteGroupBank.Clear(); }
    void Animate(ScreenObject& o, std::uint32_t ms) {
        g_clock.frameDelta = ms;
        o.AnimateFrames();
    }
};

TEST_F(ObjectFramesTest, OneFrameTimeAdvancesByWholePeriodsAndWraps) {
    ScreenObject o;
    o.SetImage("EVEN", 1);
    o.frameTimer.period = 30;
    Animate(o, 500); // the first frame after creation adds no time
    EXPECT_EQ(o.image.frame, 1);
    Animate(o, 70);
    EXPECT_EQ(o.image.frame, 3);
    EXPECT_EQ(o.frameTimer.accumulated, 10u);
    Animate(o, 50);
    EXPECT_EQ(o.image.frame, 1); // two more: past the last frame back to the start
    o.NextFrame();
    o.NextFrame();
    o.NextFrame();
    EXPECT_EQ(o.image.frame, 0);
}

TEST_F(ObjectFramesTest, PerFrameTimesAreTakenFrameByFrame) {
    ScreenObject o;
    o.frameTimer.skipNext = false;
    o.frameTimer.accumulated = 7;
    o.frameTimer.delay = 3;
    o.SetImage("TIMED", 0);
    EXPECT_EQ(o.frameTimer.period, 10u);
    EXPECT_EQ(o.frameTimer.accumulated, 0u);
    EXPECT_EQ(o.frameTimer.delay, 0u);
    Animate(o, 65); // 10 for frame 0, 50 for frame 1, 5 into frame 2
    EXPECT_EQ(o.image.frame, 2);
    EXPECT_EQ(o.frameTimer.period, 20u);
    EXPECT_EQ(o.frameTimer.accumulated, 5u);
    Animate(o, 25); // frame 2 ends, frame 0 (10 ms) ends too
    EXPECT_EQ(o.image.frame, 1);
    o.SetImage("TIMED", 7); // no such frame: no time
    EXPECT_EQ(o.frameTimer.period, 0u);
}

TEST_F(ObjectFramesTest, UnknownImagesKeepTheirFrame) {
    ScreenObject o;
    o.SetImage("MISSING", 2);
    o.frameTimer.skipNext = false;
    o.frameTimer.period = 10;
    Animate(o, 100);
    o.NextFrame();
    EXPECT_EQ(o.image.frame, 2);
    o.Draw(); // draws nothing, and does not fail
}

} // namespace
} // namespace z3
