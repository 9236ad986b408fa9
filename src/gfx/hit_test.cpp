#include "gfx/hit_test.h"

#include <cmath>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtx/intersect.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "gfx/camera.h"
#include "gfx/screen_object.h"

namespace z3 {

FramePointer g_framePointer;

namespace {

std::int32_t RoundHalfUp(float v) { return static_cast<std::int32_t>(std::floor(v + 0.5f)); }

constexpr float kPi = 3.14159265358979323846f;
float Radians(std::int32_t degrees) { return float(degrees) / 180.0f * kPi; }

glm::mat4 RotationFor(int axis, std::int32_t degrees) {
    glm::vec3 around{axis == 0 ? 1.0f : 0.0f, axis == 1 ? 1.0f : 0.0f, axis == 2 ? 1.0f : 0.0f};
    return glm::rotate(glm::mat4(1.0f), Radians(degrees), around);
}

bool RayHitsTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& origin,
                     const glm::vec3& direction) {
    glm::vec2 barycentric{};
    float distance = 0.0f;
    // The ray runs from the near plane (0) to the far plane (1): nothing behind the eye is hit.
    return glm::intersectRayTriangle(origin, direction, a, b, c, barycentric, distance) && distance >= 0.0f &&
           distance <= 1.0f;
}

} // namespace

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

glm::mat4 ObjectWorldMatrix(const ScreenObject& o, bool withScale) {
    float x, y, z;
    if (o.useFloatPos) {
        x = o.floatPos[0], y = o.floatPos[1], z = o.floatPos[2];
    } else {
        x = float(o.posX.current), y = float(o.posY.current), z = float(o.posZ.current);
    }
    if (o.usePivotOffset) x += o.pivotOffset[0], y += o.pivotOffset[1], z += o.pivotOffset[2];
    if (o.screenSpace) z = 1.0f;
    if (o.screenCoords) {
        x = x - float(LogicalScreenWidth() / 2) - 0.5f;
        y = float(LogicalScreenHeight() / 2) - y - 0.5f;
    } else {
        x -= 0.5f;
        y -= 0.5f;
    }
    glm::mat4 world = glm::translate(glm::mat4(1.0f), glm::vec3(x, y, z));
    if (o.rotX.current != 0 || o.rotY.current != 0 || o.rotZ.current != 0) {
        // Row-vector order first-applied-first: XYZ means X, then Y, then Z.
        static constexpr int kOrders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
        const std::int32_t angles[3] = {o.rotX.current, o.rotY.current, o.rotZ.current};
        int order = (o.rotationOrder >= 0 && o.rotationOrder < 6) ? o.rotationOrder : 0;
        for (int i = 2; i >= 0; --i) world = world * RotationFor(kOrders[order][i], angles[kOrders[order][i]]);
    }
    if (withScale) {
        float sx = float(o.scale.current) / 100.0f;
        float sy = float(o.separateScale ? o.scaleY.current : o.scale.current) / 100.0f;
        float sz = float(o.separateScale ? o.scaleZ.current : o.scale.current) / 100.0f;
        world = glm::scale(world, glm::vec3(sx, sy, sz));
    }
    return world;
}

bool HitTestScene(const ScreenObject& o, std::int32_t x, std::int32_t y, const glm::mat4& viewProjection) {
    glm::mat4 world = o.noWorldTransform ? glm::mat4(1.0f) : ObjectWorldMatrix(o, o.boundsScaled);
    glm::mat4 toClip = viewProjection * world;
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
    float top = float(-o.bounds.y), bottom = float(-o.bounds.y - o.bounds.height);
    glm::vec3 tl{left, top, 0}, tr{right, top, 0}, bl{left, bottom, 0}, br{right, bottom, 0};
    return RayHitsTriangle(bl, tl, br, origin, direction) || RayHitsTriangle(tl, tr, br, origin, direction);
}

bool ScreenObject::HitTest(std::int32_t x, std::int32_t y) const {
    if (screenSpace) {
        PixelBox box;
        if (!ScreenBoxOf(*this, box)) return false;
        return x >= box.x && x <= box.x + box.width - 1 && y >= box.y && y <= box.y + box.height - 1;
    }
    if (noWorldTransform) {
        // The renderer's fixed perspective looking along the camera's axes from the origin.
        glm::mat4 view = g_sceneCamera.view;
        view[3] = glm::vec4(0, 0, 0, 1);
        float aspect = float(LogicalScreenWidth()) / float(LogicalScreenHeight());
        return HitTestScene(*this, x, y, glm::perspectiveLH_ZO(kPi / 2, aspect, 1.0f, 10000.0f) * view);
    }
    return HitTestScene(*this, x, y, g_sceneCamera.viewProjection);
}

bool ScreenObject::MouseOver() const {
    if (g_framePointer.captured) return HitTest(kNowhere, kNowhere);
    return HitTest(g_framePointer.x, g_framePointer.y);
}

} // namespace z3
