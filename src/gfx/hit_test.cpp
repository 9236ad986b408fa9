/*
 * Decides whether a point of the logical screen lies on an object. HitTest takes one of two paths:
 * screen-space objects are compared with the pixel box from ScreenBoxOf, all others go to
 * HitTestScene, which casts a ray through the camera's matrix. MouseOver feeds it the frame's
 * shared pointer position, so that must be up to date first.
 */
#include "gfx/hit_test.h"

#include <cmath>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "gfx/camera.h"
#include "gfx/screen_object.h"
#include "platform/gfx_backend.h"

namespace z3 {

FramePointer g_framePointer;

namespace {

// Halves go up for negative values too: 2.5 gives 3, -2.5 gives -2.
std::int32_t RoundHalfUp(float v) { return static_cast<std::int32_t>(std::floor(v + 0.5f)); }

constexpr float kPi = 3.14159265358979323846f;

// `direction` must be the whole way from near to far point, not a unit vector, or the limit of 1
// would no longer mean the far plane.
bool RayHitsTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& origin,
                     const glm::vec3& direction) {
    // The ray runs from the near plane (0) to the far plane (1): nothing behind the eye is hit.
    auto hit = IntersectTriangle(a, b, c, origin, direction);
    return hit && hit->distance >= 0.0f && hit->distance <= 1.0f;
}

} // namespace

// The scale is in percent and multiplies with the depth ratio: scale 50 at twice the reference
// depth gives 0.5 * 0.5, so a width of 100 becomes 25. An x of 480 on a 640-wide screen then moves
// to 320 + 160 * 0.5 = 400. On false the box is left untouched.
bool ScreenBoxOf(const ScreenObject& o, PixelBox& box) {
    float fx = 1.0f, fy = 1.0f;
    if (o.boundsScaled) {
        fx = float(o.scale.current) / 100.0f;
        fy = float(o.separateScale ? o.scaleY.current : o.scale.current) / 100.0f;
    }
    float px = float(o.posX.current), py = float(o.posY.current);
    if (float(o.posZ.current) != o.referenceDepth) {
        if (o.posZ.current == 0) return false; // at the eye: no size to speak of
        float r = o.referenceDepth / float(o.posZ.current);
        fx *= r;
        fy *= r;
        if (o.screenCoords) {
            float halfW = float(LogicalScreenWidth() / 2), halfH = float(LogicalScreenHeight() / 2);
            px = halfW + (px - halfW) * r;
            py = halfH - (halfH - py) * r;
        } else {
            px *= r;
            py *= r;
        }
    }
    box.width = RoundHalfUp(float(o.bounds.width) * fx);
    box.height = RoundHalfUp(float(o.bounds.height) * fy);
    box.x = static_cast<std::int32_t>(px + float(o.bounds.x) * fx);
    box.y = static_cast<std::int32_t>(py + float(o.bounds.y) * fy);
    return true;
}

bool HitTestScene(const ScreenObject& o, std::int32_t x, std::int32_t y, const glm::mat4& viewProjection) {
    glm::mat4 world = o.noWorldTransform ? glm::mat4(1.0f) : ObjectWorldMatrix(o, o.boundsScaled);
    glm::mat4 toClip = viewProjection * world;
    // A flattened object, for instance one scaled to 0, has no inverse and cannot be hit.
    if (glm::determinant(toClip) == 0.0f) return false;
    glm::mat4 fromClip = glm::inverse(toClip);
    float nx = 2.0f * float(x) / float(LogicalScreenWidth()) - 1.0f;
    float ny = 1.0f - 2.0f * float(y) / float(LogicalScreenHeight());
    glm::vec4 nearPoint = fromClip * glm::vec4(nx, ny, 0.0f, 1.0f);
    glm::vec4 farPoint = fromClip * glm::vec4(nx, ny, 1.0f, 1.0f);
    if (nearPoint.w == 0.0f || farPoint.w == 0.0f) return false;
    glm::vec3 origin = glm::vec3(nearPoint) / nearPoint.w;
    glm::vec3 direction = glm::vec3(farPoint) / farPoint.w - origin;

    float left = float(o.bounds.x), right = float(o.bounds.x + o.bounds.width);
    // Bounds count y downwards and object units upwards, hence the signs: y 10 with height 20
    // spans -10 to -30.
    float top = float(-o.bounds.y), bottom = float(-o.bounds.y - o.bounds.height);
    glm::vec3 tl{left, top, 0}, tr{right, top, 0}, bl{left, bottom, 0}, br{right, bottom, 0};
    return RayHitsTriangle(bl, tl, br, origin, direction) || RayHitsTriangle(tl, tr, br, origin, direction);
}

bool ScreenObject::HitTest(std::int32_t x, std::int32_t y) const {
    if (screenSpace) {
        PixelBox box;
        if (!ScreenBoxOf(*this, box)) return false;
        // Both ends are inclusive: x 10 with width 5 covers 10 to 14, and a width of 0 covers
        // nothing.
        return x >= box.x && x <= box.x + box.width - 1 && y >= box.y && y <= box.y + box.height - 1;
    }
    if (noWorldTransform) {
        // The renderer's fixed perspective looking along the camera's axes from the origin.
        glm::mat4 view = g_sceneCamera.view;
        // The fourth column holds the camera's translation; replacing it keeps only the rotation.
        view[3] = glm::vec4(0, 0, 0, 1);
        float aspect = float(LogicalScreenWidth()) / float(LogicalScreenHeight());
        return HitTestScene(*this, x, y, PerspectiveFovLH(kPi / 2, aspect, 1.0f, 10000.0f) * view);
    }
    return HitTestScene(*this, x, y, g_sceneCamera.viewProjection);
}

bool ScreenObject::MouseOver() const {
    if (g_framePointer.captured) return HitTest(kNowhere, kNowhere);
    return HitTest(g_framePointer.x, g_framePointer.y);
}

} // namespace z3
