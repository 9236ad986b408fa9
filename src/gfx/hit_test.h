#pragma once
#include <cstdint>

#include <glm/mat4x4.hpp>

namespace z3 {

class ScreenObject;

// The mouse position of the current frame in logical screen pixels, copied in by the frame's
// input update. While the mouse steers the game it is captured and points at nothing.
struct FramePointer {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool captured = false;
};
extern FramePointer g_framePointer;

// Where nothing is: the position a captured mouse counts as.
constexpr std::int32_t kNowhere = 32000;

// The logical screen the game draws for (640 x 480), as the device set it.
std::int32_t LogicalScreenWidth();
std::int32_t LogicalScreenHeight();

// The pixel box a screen-space object covers: `bounds` scaled by the object's scale (when
// boundsScaled) and by referenceDepth / posZ, placed at its position drawn towards the screen
// centre by the same depth ratio. False when the object sits at depth 0.
struct PixelBox {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
};
bool ScreenBoxOf(const ScreenObject& object, PixelBox& box);

// The world matrix the renderer gives an object (scaling, rotations in its order, translation;
// screen coordinates centred on the logical screen), GLM column order.
glm::mat4 ObjectWorldMatrix(const ScreenObject& object, bool withScale = true);

// A point of the logical screen, cast as a ray through `viewProjection` and the object's world
// matrix, against the object's `bounds` as two triangles in object units (x to the right, y up,
// the box hanging below its top-left corner (x, -y) like a sprite does).
bool HitTestScene(const ScreenObject& object, std::int32_t x, std::int32_t y, const glm::mat4& viewProjection);

} // namespace z3
