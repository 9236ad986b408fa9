#pragma once

namespace z3 {

// The display confirmation screen into g_layers.main: its GO button writes ScreenResult 1.
void BuildDisplayCheckScreen();

} // namespace z3
