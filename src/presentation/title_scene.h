#pragma once

namespace z3 {

// The animated title scene behind the title menu, into g_layers.main.
void BuildTitleScene();
// Logo page 0..3 into g_layers.main (page 3 is the last, empty one).
void BuildLogoPage(int page);

} // namespace z3
