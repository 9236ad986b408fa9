#include "presentation/title_scene.h"

namespace z3 {

void BuildTitleScene() {}
void BuildLogoPage(int) {}

} // namespace z3
