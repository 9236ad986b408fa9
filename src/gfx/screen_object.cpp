/*
 * Runs an object's per-frame mechanics: its behaviour, the frame its picture shows, the size of
 * its pixel box and the placement it takes from a parent. Pictures are looked up by name on each
 * use, so an object holds no pointer into the texture bank. SetImage and AnimateFrames share
 * frameTimer, whose period is refreshed from the stored frame time when the group has per-frame
 * timing.
 */
#include "gfx/screen_object.h"

#include <algorithm>
#include <cmath>

#include "core/frame_clock.h"

namespace z3 {

namespace {
std::int32_t RoundHalfUp(float v) { return static_cast<std::int32_t>(std::floor(v + 0.5f)); }
} // namespace

ScreenObject::ScreenObject() {
    // Nothing animates in the frame an object was made in.
    timer1.skipNext = timer2.skipNext = timer3.skipNext = frameTimer.skipNext = true;
    posZ.Place(1);
    scale.Set(100);
    scaleY.Set(100);
    scaleZ.Set(100);
    opacity.Set(100);
}

void ScreenObject::Update() {
    if (behaviour.fn) behaviour.fn(*this);
}

void ScreenObject::Draw() {
    if (visible) DrawObjectImage(*this);
}

void ScreenObject::SetImage(const std::string& name, std::int32_t frame) {
    if (image.name != name) image.name = name;
    image.frame = frame;
    // Time gathered for the old picture is dropped. Without per-frame timing the period stays as
    // the caller set it.
    frameTimer.accumulated = 0;
    frameTimer.delay = 0;
    ImageGroupInfo info;
    if (FindImageGroup(image.name, info) && info.perFrameTiming) {
        frameTimer.period = ImageFrameDuration(image.name, frame);
    }
}

void ScreenObject::NextFrame() {
    ImageGroupInfo info;
    if (!FindImageGroup(image.name, info) || info.frameCount == 0) return;
    image.frame = (image.frame + 1 >= std::int32_t(info.frameCount)) ? 0 : image.frame + 1;
}

void ScreenObject::AnimateFrames() {
    ImageGroupInfo info;
    bool known = FindImageGroup(image.name, info) && info.frameCount != 0;
    if (!known || !info.perFrameTiming) {
        std::uint32_t n = frameTimer.Step();
        if (known && n != 0) {
            // Several steps can fall due at once, so the remainder wraps them: frame 3 plus 6
            // steps in a group of 4 gives 9 % 4 = 1.
            image.frame = static_cast<std::int32_t>((std::uint64_t(std::max(image.frame, 0)) + n) % info.frameCount);
        }
        return;
    }
    frameTimer.Gather(g_clock.frameDelta);
    while (frameTimer.accumulated >= frameTimer.period) {
        frameTimer.accumulated -= std::max<std::uint32_t>(frameTimer.period, 1);
        image.frame = (image.frame + 1 >= std::int32_t(info.frameCount)) ? 0 : image.frame + 1;
        frameTimer.period = ImageFrameDuration(image.name, image.frame);
    }
}

void ScreenObject::SetSizePercent(std::int32_t px, std::int32_t py) {
    float fx = float(px) / 100.0f, fy = float(py) / 100.0f;
    // Sizes round to nearest but offsets truncate towards zero: at 50 percent a width of 15
    // becomes 8 and an x of -15 becomes -7. The box is overwritten, so repeated calls compound.
    bounds.width = RoundHalfUp(float(bounds.width) * fx);
    bounds.height = RoundHalfUp(float(bounds.height) * fy);
    bounds.x = static_cast<std::int32_t>(float(bounds.x) * fx);
    bounds.y = static_cast<std::int32_t>(float(bounds.y) * fy);
    boundsScaled = false;
}

void ScreenObject::FollowParent() {
    if (!parent || !attachment.attachEnabled) return;
    ValueAnimator* own[3] = {&scale, &scaleY, &scaleZ};
    const ValueAnimator* theirs[3] = {&parent->scale, &parent->scaleY, &parent->scaleZ};
    for (int i = 0; i < 3; ++i) {
        // A parent scale of 150 with a factor of 0.5 gives 75. The parent's values are read as
        // they stand, so it has to move first or the child lags behind it.
        own[i]->current = attachment.followScale[i]
                              ? RoundHalfUp(float(theirs[i]->current) * attachment.scaleFactor[i])
                              : attachment.ownScale[i];
    }
    posX.current = parent->posX.current + attachment.offsetX.current;
    posY.current = parent->posY.current + attachment.offsetY.current;
    posZ.current = parent->posZ.current + attachment.offsetZ.current;
}

} // namespace z3
