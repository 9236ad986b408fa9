#include "gfx/hit_test.h"
#include "gfx/screen_object.h"

namespace z3 {

void DrawObjectImage(const ScreenObject&) {}

bool FindImageGroup(const std::string&, ImageGroupInfo&) { return false; }

std::uint32_t ImageFrameDuration(const std::string&, std::int32_t) { return 0; }

std::int32_t LogicalScreenWidth() { return 640; }
std::int32_t LogicalScreenHeight() { return 480; }

} // namespace z3
