/*
 * Passes the camera's matrices on unchanged to the graphics device's SetCamera.
 */
#include "gfx/camera.h"
#include "gfx/graphics_device.h"

namespace z3 {

void SetDeviceCamera(const glm::mat4& viewProjection, const glm::mat4& projection, const glm::mat4& view) {
    SetCamera(viewProjection, projection, view);
}

} // namespace z3
