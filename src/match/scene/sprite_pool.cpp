/*
 * Hands out reusable sprites in order and draws the ones taken as a batch.
 */
#include "match/scene/sprite_pool.h"

#include "gfx/renderer.h"

namespace z3 {

ScreenObject& SpritePool::Take(const std::string& picture, std::int32_t frame, int x, int y) {
    if (used_ == sprites_.size()) sprites_.emplace_back();
    // A reused sprite still has its last look, so the fields are set again below. Taking another
    // sprite may grow the storage and move this one, so finish with the reference first.
    ScreenObject& o = sprites_[used_++];
    if (o.image.name != picture) o.image.name = picture;
    o.image.frame = frame;
    o.visible = true;
    o.screenSpace = true;
    o.Place(x, y);
    o.opacity.Set(100);
    o.brightness.Set(0);
    o.scale.Set(100);
    o.scaleY.Set(100);
    o.separateScale = false;
    o.rotZ.Set(0);
    o.blendMode = 1;
    o.alwaysBlend = true;
    o.colour = 0xFFFFFFFFu;
    o.colourMode = 0;
    o.stencilMasked = false;
    o.stencilWriter = false;
    o.stencilReference = reference_;
    o.alphaTest = true;
    o.flipX = o.flipY = false;
    return o;
}

void SpritePool::Fade(int percent) {
    // Scales the opacity each sprite has now; sprites taken later are not faded.
    for (std::size_t i = 0; i < used_; ++i) sprites_[i].opacity.Set(sprites_[i].opacity.current * percent / 100);
}

void SpritePool::Draw() { DrawObjectsBatched(std::span<const ScreenObject>(sprites_.data(), used_)); }

} // namespace z3
