#include "gfx/camera.h"

namespace z3 {

void SetDeviceCamera(const glm::mat4&, const glm::mat4&, const glm::mat4&) {}

} // namespace z3
