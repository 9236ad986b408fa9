#include <glm/ext/matrix_clip_space.hpp>
#include <gtest/gtest.h>

#include "gfx/camera.h"
#include "gfx/hit_test.h"
#include "gfx/screen_object.h"

namespace z3 {
namespace {

ScreenObject ScreenSpaceBox(std::int32_t x, std::int32_t y, ObjectRect bounds) {
    ScreenObject o;
    o.screenSpace = true;
    o.Place(x, y);
    o.bounds = bounds;
    return o;
}

struct Probe {
    std::int32_t x, y;
    bool hit;
};

void ExpectHits(const ScreenObject& o, std::initializer_list<Probe> probes) {
    for (Probe p : probes) EXPECT_EQ(o.HitTest(p.x, p.y), p.hit) << "(" << p.x << ", " << p.y << ")";
}

TEST(ObjectHitTest, ScreenSpaceBoxIncludesBothEdgesOfItsPixels) {
    ScreenObject o = ScreenSpaceBox(100, 50, {-10, -5, 20, 10}); // pixels 90..109 x 45..54
    ExpectHits(o, {{90, 45, true}, {109, 54, true}, {89, 50, false}, {110, 50, false}, {100, 44, false},
                   {100, 55, false}});
}

TEST(ObjectHitTest, ScaleAppliesOnlyWhileBoundsAreScaled) {
    ScreenObject o = ScreenSpaceBox(100, 50, {-10, -5, 20, 10});
    o.scale.Set(150); // 30 x 15 from (85, 42)
    ExpectHits(o, {{85, 42, true}, {114, 56, true}, {84, 50, false}, {115, 50, false}, {100, 57, false}});
    o.separateScale = true;
    o.scaleY.Set(50); // height 5 from 47
    ExpectHits(o, {{114, 47, true}, {114, 51, true}, {114, 52, false}, {114, 46, false}});
    o.boundsScaled = false;
    ExpectHits(o, {{90, 45, true}, {89, 45, false}, {109, 54, true}, {110, 54, false}});
}

TEST(ObjectHitTest, DepthShrinksTheBoxTowardsTheScreenCentre) {
    ScreenObject o = ScreenSpaceBox(420, 340, {-20, -10, 40, 20});
    o.posZ.Set(500);
    o.referenceDepth = 250; // half size, at (370, 290)
    ExpectHits(o, {{360, 285, true}, {379, 294, true}, {380, 290, false}, {370, 295, false}, {359, 290, false}});
    o.screenCoords = false; // plain scaling of the position
    ExpectHits(o, {{200, 165, true}, {219, 174, true}, {220, 170, false}});
    o.posZ.Set(0);
    EXPECT_FALSE(o.HitTest(0, 0));
}

TEST(ObjectHitTest, SetSizePercentRoundsSizesAndTruncatesOffsets) {
    ScreenObject o;
    o.bounds = {-11, -7, 21, 15};
    o.SetSizePercent(150, 50);
    EXPECT_EQ(o.bounds, (ObjectRect{-16, -3, 32, 8}));
    EXPECT_FALSE(o.boundsScaled);
}

TEST(ObjectHitTest, MouseOverSeesNothingWhileTheMouseIsCaptured) {
    ScreenObject o = ScreenSpaceBox(100, 50, {-10, -5, 20, 10});
    g_framePointer = {100, 50, false};
    EXPECT_TRUE(o.MouseOver());
    g_framePointer.captured = true;
    EXPECT_FALSE(o.MouseOver());
    g_framePointer = {};
}

// Through an orthographic projection of the logical screen one object unit is one pixel, so the
// ray test can be checked pixel by pixel: world x = X - 320, y = 240 - Y, the object's own
// position shifted by half a pixel as the renderer places it.
TEST(ObjectHitTest, SceneRayHitsTheBoxAsDrawn) {
    glm::mat4 ortho = glm::orthoLH_ZO(-320.0f, 320.0f, -240.0f, 240.0f, 0.0f, 1000.0f);
    ScreenObject o;
    o.Place(100, 50, 10);
    o.bounds = {-10, -5, 20, 10}; // x -230.5..-210.5, y 194.5..184.5
    for (Probe p : {Probe{90, 50, true}, Probe{109, 50, true}, Probe{89, 50, false}, Probe{110, 50, false},
                    Probe{100, 46, true}, Probe{100, 55, true}, Probe{100, 45, false}, Probe{100, 56, false}}) {
        EXPECT_EQ(HitTestScene(o, p.x, p.y, ortho), p.hit) << p.x << ", " << p.y;
    }
    o.rotZ.Set(90); // the box stands upright: 10 wide, 20 high
    EXPECT_FALSE(HitTestScene(o, 108, 50, ortho));
    EXPECT_TRUE(HitTestScene(o, 100, 58, ortho));
    o.rotZ.Set(0);
    o.rotY.Set(90); // seen edge-on: nothing to hit
    EXPECT_FALSE(HitTestScene(o, 100, 50, ortho));
    o.rotY.Set(0);
    o.scale.Set(200);
    EXPECT_TRUE(HitTestScene(o, 115, 50, ortho));
    o.boundsScaled = false;
    EXPECT_FALSE(HitTestScene(o, 115, 50, ortho));
}

TEST(ObjectHitTest, SceneObjectsAreTestedThroughTheSceneCamera) {
    ResetCamera({-0.3f, -0.75f, -530.5f}, {-0.3f, -0.75f, 500.0f});
    ScreenObject o;
    o.Place(320, 240, 0);
    o.bounds = {-20, -20, 40, 40};
    EXPECT_TRUE(o.HitTest(320, 240));
    EXPECT_FALSE(o.HitTest(100, 240));
    o.posZ.Set(-600); // behind the eye
    EXPECT_FALSE(o.HitTest(320, 240));
}

} // namespace
} // namespace z3
