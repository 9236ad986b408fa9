#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "gfx/screen_object.h"

namespace z3 {

// Sprites a view lays out afresh every frame from the rule state: the first `Used()` are drawn,
// in the order they were taken. The objects are kept from frame to frame, so laying out a busy
// board allocates nothing once the pool has grown to it.
class SpritePool {
public:
    void Begin() { used_ = 0; }
    // The next sprite, reset to a plain screen-space picture centred at (x, y).
    ScreenObject& Take(const std::string& picture, std::int32_t frame, int x, int y);
    void Draw();
    // Scales the opacity of every sprite laid out this frame (a view fading in).
    void Fade(int percent);
    std::size_t Used() const { return used_; }
    // The stencil window the pool's masked sprites keep to (each board has its own).
    void SetStencilReference(std::uint8_t reference) { reference_ = reference; }
    const ScreenObject& At(std::size_t i) const { return sprites_[i]; }

private:
    std::vector<ScreenObject> sprites_;
    std::size_t used_ = 0;
    std::uint8_t reference_ = 1;
};

} // namespace z3
