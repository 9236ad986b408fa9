#include <cmath>

#include <glm/ext/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "core/frame_clock.h"
#include "core/random_generator.h"
#include "gfx/camera.h"
#include "gfx/object_layer.h"

namespace z3 {
namespace {

const glm::vec3 kEye{-0.3f, -0.75f, -530.5f};
const glm::vec3 kTarget{-0.3f, -0.75f, 500.0f};

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallGenerators(4242);
        ResetCamera(kEye, kTarget);
    }
    // One frame of ApplyCamera with the given delta. Returns this frame's x offset of the eye.
    float ApplyFrame(CameraObject& camera, std::uint32_t ms) {
        g_clock.frameDelta = ms;
        ApplyCamera(camera);
        // Axes are aligned with the world: moving the eye by +dx moves the view by -dx.
        return g_sceneCamera.view[3][0] - g_sceneCamera.appliedView[3][0];
    }
    void Frames(ObjectLayer& layer, int count, std::uint32_t ms) {
        g_clock.frameDelta = ms;
        for (int i = 0; i < count; ++i) layer.Update();
    }
    CameraObject camera;
};

TEST_F(CameraTest, ResetGivesFortyFiveDegreesAcrossTheLogicalScreen) {
    const glm::mat4& p = g_sceneCamera.projection;
    float across = 1.0f / std::tan(22.5f / 180.0f * 3.14159265f);
    EXPECT_NEAR(p[0][0], across, 1e-5f);
    EXPECT_NEAR(p[1][1], across * 640.0f / 480.0f, 1e-4f);
    glm::vec4 target = g_sceneCamera.viewProjection * glm::vec4(kTarget, 1.0f);
    EXPECT_NEAR(target.x / target.w, 0.0f, 1e-6f); // the target is in the middle of the picture
    EXPECT_NEAR(target.y / target.w, 0.0f, 1e-6f);
    EXPECT_EQ(g_sceneCamera.look, glm::vec3(0, 0, 1));
}

TEST_F(CameraTest, ShakeDecaysOnePerPeriodAndEnds) {
    AddCameraShake(camera, 0, 1, 1, 1); // amplitude 5, decay period 200 ms, jitter 40 ms
    ASSERT_EQ(camera.shakes.size(), 1u);
    EXPECT_EQ(camera.shakes[0].decay.period, 200u);
    EXPECT_EQ(ApplyFrame(camera, 20), 0.0f); // never acts in the frame it was added
    EXPECT_EQ(LocalRandom.draws, 0u);
    for (int frame = 0; frame < 49; ++frame) {
        float dx = ApplyFrame(camera, 20);
        ASSERT_LT(std::abs(dx), 5.0f);
        ASSERT_EQ(camera.shakes.size(), 1u) << frame;
    }
    EXPECT_EQ(camera.shakes[0].amplitude.current, 1); // 980 ms: four decay steps
    ApplyFrame(camera, 20);
    EXPECT_TRUE(camera.shakes.empty());
    EXPECT_EQ(ApplyFrame(camera, 20), 0.0f);
}

TEST_F(CameraTest, ShakeOffsetsComeFromLocalRandomOnly) {
    RandomGenerator reference;
    reference.next = &MersenneNext;
    reference.init = &MersenneInit;
    reference.Seed(4242);
    std::uint64_t matchDraws = MatchRandom.draws;

    AddCameraShake(camera, 0, 2, 0, 2); // amplitude 10, jitter 60 ms, 2000 ms
    ApplyFrame(camera, 60);
    std::int32_t sign = reference.Next() % 2 == 0 ? 1 : -1;
    std::int32_t expected = std::int32_t(reference.Next() % 10) * sign;
    EXPECT_FLOAT_EQ(ApplyFrame(camera, 60), float(expected));
    EXPECT_FLOAT_EQ(ApplyFrame(camera, 30), float(expected)); // between jitter steps it stays
    EXPECT_EQ(LocalRandom.draws, 2u);
    EXPECT_EQ(MatchRandom.draws, matchDraws);
}

TEST_F(CameraTest, ShortShakesFadeFast) {
    AddCameraShake(camera, 1, 3, 0, 3); // amplitude 15 over 9 ms: decay period 1 ms
    EXPECT_EQ(camera.shakes[0].decay.period, 1u);
    ApplyFrame(camera, 16);
    ApplyFrame(camera, 16);
    EXPECT_TRUE(camera.shakes.empty());
    AddCameraShake(camera, 0, 0, 0, 3); // amplitude 2, jitter 60 ms, life about 9 ms
    ApplyFrame(camera, 16);
    EXPECT_EQ(ApplyFrame(camera, 16), 0.0f);
    EXPECT_TRUE(camera.shakes.empty());
    EXPECT_EQ(LocalRandom.draws, 0u); // ended without ever moving the camera
}

TEST_F(CameraTest, StaticModeActsOnlyOnceTenMillisecondsGathered) {
    ObjectLayer layer;
    CameraObject* cam = CreateCameraObject(layer, CameraMode::Static);
    glm::mat4 standard = g_sceneCamera.view;
    AddCameraShake(*cam, 0, 3, 3, 2);
    Frames(layer, 1, 4);  // timer1 skips its first frame
    Frames(layer, 2, 4);  // 8 ms gathered: not yet
    EXPECT_EQ(cam->shakes[0].decay.skipNext, true);
    Frames(layer, 1, 4);  // 12 ms: acts
    EXPECT_FALSE(cam->shakes[0].decay.skipNext);
    Frames(layer, 400, 16);
    EXPECT_TRUE(cam->shakes.empty());
    Frames(layer, 1, 16);
    EXPECT_EQ(g_sceneCamera.appliedView, standard); // shakes gone, the camera never moved
}

TEST_F(CameraTest, SwingModeSwaysBetweenPlusAndMinusFiveDegrees) {
    ObjectLayer layer;
    CreateCameraObject(layer, CameraMode::Swing);
    float lowest = 0, highest = 0;
    int turns = 0;
    float lastTarget = g_sceneCamera.angleMotion.target.y;
    EXPECT_EQ(lastTarget, 5.0f);
    g_clock.frameDelta = 16;
    for (int i = 0; i < 2000; ++i) {
        layer.Update();
        float yaw = g_sceneCamera.angleMotion.current.y;
        lowest = std::min(lowest, yaw);
        highest = std::max(highest, yaw);
        if (g_sceneCamera.angleMotion.target.y != lastTarget) {
            ++turns;
            lastTarget = g_sceneCamera.angleMotion.target.y;
        }
    }
    EXPECT_FLOAT_EQ(highest, 5.0f);
    EXPECT_FLOAT_EQ(lowest, -5.0f);
    EXPECT_GE(turns, 3);
    EXPECT_EQ(g_sceneCamera.positionMotion.current, kEye); // it only turns
}

TEST_F(CameraTest, MatchIntroWaitsTurnsRoundThenFliesIn) {
    ObjectLayer layer;
    CameraObject* cam = CreateCameraObject(layer, CameraMode::MatchIntro);
    EXPECT_EQ(g_sceneCamera.angleMotion.current.y, 180.0f);
    EXPECT_EQ(g_sceneCamera.positionMotion.current.z, -800.0f);
    Frames(layer, 300, 16);
    EXPECT_EQ(g_sceneCamera.angleMotion.current.y, 180.0f); // waits for the match scene
    EXPECT_FALSE(g_matchIntro.done);

    g_matchIntro.stageReached = true;
    bool turnedBeforeFlying = true;
    int frames = 0;
    g_clock.frameDelta = 16;
    while (!g_matchIntro.done && frames < 5000) {
        layer.Update();
        ++frames;
        if (g_sceneCamera.positionMotion.current.z != -800.0f && g_sceneCamera.angleMotion.current.y != 0.0f) {
            turnedBeforeFlying = false;
        }
    }
    ASSERT_TRUE(g_matchIntro.done);
    EXPECT_TRUE(turnedBeforeFlying);
    EXPECT_GT(frames, 60); // a flight, not a jump
    ResetCamera(kEye, kTarget);
    glm::mat4 standard = g_sceneCamera.view;
    Frames(layer, 2, 16);
    EXPECT_EQ(g_sceneCamera.appliedView, standard);
    AddCameraShake(*cam, 0, 3, 3, 2); // the static behaviour now shakes
    Frames(layer, 3, 16);
    EXPECT_NE(g_sceneCamera.appliedView, standard);
}

} // namespace
} // namespace z3
