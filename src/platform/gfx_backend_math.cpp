/*
 * Builds the transform matrices and the ray test for the graphics layer on top of GLM. Both
 * projections are left-handed and map zNear to depth 0 and zFar to depth 1. The functions keep no
 * state, and angles are in radians.
 */
#include "platform/gfx_backend.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtx/intersect.hpp>

namespace z3 {

glm::mat4 ScalingMatrix(float sx, float sy, float sz) { return glm::scale(glm::mat4(1.0f), {sx, sy, sz}); }

glm::mat4 TranslationMatrix(float x, float y, float z) { return glm::translate(glm::mat4(1.0f), {x, y, z}); }

glm::mat4 RotationX(float radians) { return glm::rotate(glm::mat4(1.0f), radians, {1.0f, 0.0f, 0.0f}); }
glm::mat4 RotationY(float radians) { return glm::rotate(glm::mat4(1.0f), radians, {0.0f, 1.0f, 0.0f}); }
glm::mat4 RotationZ(float radians) { return glm::rotate(glm::mat4(1.0f), radians, {0.0f, 0.0f, 1.0f}); }

glm::mat4 OrthoLH(float width, float height, float zNear, float zFar) {
    // The box is centred on the origin: a width of 640 runs from x = -320 to 320.
    return glm::orthoLH_ZO(-width / 2, width / 2, -height / 2, height / 2, zNear, zFar);
}

glm::mat4 PerspectiveFovLH(float fovY, float aspect, float zNear, float zFar) {
    return glm::perspectiveLH_ZO(fovY, aspect, zNear, zFar);
}

std::optional<TriangleHit> IntersectTriangle(const glm::vec3& v0, const glm::vec3& v1, const glm::vec3& v2,
                                             const glm::vec3& origin, const glm::vec3& direction) {
    glm::vec2 bary{};
    float distance = 0;
    if (!glm::intersectRayTriangle(origin, direction, v0, v1, v2, bary, distance)) return std::nullopt;
    // The two weights belong to v1 and v2, so the hit point is (1 - x - y) * v0 + x * v1 + y * v2.
    // The distance counts lengths of direction.
    return TriangleHit{bary.x, bary.y, distance};
}

} // namespace z3
