/*
 * Each star is a small state machine held in its object's behaviour pointer: Wait leads to Grow,
 * Grow to Shrink, and Shrink through StartWaiting back to Wait. One timer, timer1, measures first
 * the hidden delay and then the scaling steps, so a change of state must leave it with the right
 * period. Leave replaces the cycle when the layer's objects are sent out.
 */
#include "widgets/star_sparkles.h"

#include "core/random_generator.h"
#include "gfx/hit_test.h"
#include "widgets/scene_pictures.h"

namespace z3 {

namespace {

constexpr std::size_t kStarRow = 10;
constexpr const char* kStar = "STAR_TITLE";
constexpr std::uint32_t kStarFrames = 8;
constexpr std::uint32_t kStepMs = 10;
constexpr std::uint32_t kFrameMs = 70;
constexpr std::int32_t kLeaveSpeed = 10;

// The stars are decoration: their chances come from the cosmetic generator.
std::int32_t Roll(std::uint32_t range) { return static_cast<std::int32_t>(LocalRandom.Next() % range); }

void Wait(ScreenObject& star);
void Grow(ScreenObject& star);
void Shrink(ScreenObject& star);

void StartWaiting(ScreenObject& star) {
    star.visible = false;
    star.timer1.accumulated = 0;
    // Gives 1000 to 1999 ms, rolled anew for each wait so the stars drift apart.
    star.timer1.period = 1000 + static_cast<std::uint32_t>(Roll(1000));
    star.behaviour = &Wait;
}

void Wait(ScreenObject& star) {
    if (!star.timer1.Expired()) return;
    star.Place(Roll(static_cast<std::uint32_t>(LogicalScreenWidth())), Roll(static_cast<std::uint32_t>(LogicalScreenHeight())));
    star.scale.Set(0);
    star.scale.target = 100;
    // From 2 to 11; Shrink keeps this speed, so a star goes as fast as it came.
    star.scale.speed = 2 + Roll(10);
    star.timer1.period = kStepMs;
    star.visible = true;
    star.behaviour = &Grow;
}

void Grow(ScreenObject& star) {
    star.AnimateFrames();
    if (star.scale.MoveToward(star.timer1.Step())) return;
    star.scale.target = 0;
    star.behaviour = &Shrink;
}

void Shrink(ScreenObject& star) {
    star.AnimateFrames();
    if (!star.scale.MoveToward(star.timer1.Step())) StartWaiting(star);
}

void Leave(ScreenObject& star) {
    star.scale.target = 0;
    star.scale.speed = kLeaveSpeed;
    // A star still waiting is hidden and finishes at once; one caught growing turns round from its
    // present size.
    if (star.visible && star.scale.MoveToward(star.timer1.Step())) return;
    star.visible = false;
    star.behaviour = nullptr;
}

} // namespace

bool AddStarSparkles(ObjectLayer& layer) {
    if (!LoadCataloguePicture(kStarRow, kStar, {kStarFrames, 16, 16})) return false;
    for (int i = 0; i < kStarSparkleCount; ++i) {
        ScreenObject* star = layer.Make();
        // A random first frame keeps the stars from twinkling in step.
        star->SetImage(kStar, Roll(kStarFrames));
        star->screenSpace = true;
        star->blendMode = 2;
        star->frameTimer.period = kFrameMs;
        star->exitBehaviour = &Leave;
        StartWaiting(*star);
    }
    return true;
}

} // namespace z3
