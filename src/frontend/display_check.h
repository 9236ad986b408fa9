#pragma once
#include <cstdint>
#include <string>

namespace z3 {

// The display confirmation screen into g_layers.main: the chosen mode, the message with its
// countdown and the GO button, which writes ScreenResult 1. The flow owns the 15 seconds (from
// g_game.stateTimer) and Escape.
void BuildDisplayCheckScreen();

// "Displaying: W x H - R Hz".
std::string DisplayModeLine(std::uint32_t width, std::uint32_t height, std::uint32_t refreshRate);
// The seconds the countdown shows at `now` for a screen whose timer started at `stateTimer`:
// 15 during the first second, 1 during the last, never 0.
std::uint32_t DisplayCountdownSeconds(std::uint32_t stateTimer, std::uint32_t now);

} // namespace z3
