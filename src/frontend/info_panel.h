#pragma once
#include <cstdint>
#include <string>

namespace z3 {

// The game-info panel into g_layers.infoPanel (made when missing, emptied first), shown while
// g_game.InfoPanelVisible: a bar across the top with the demo and screenshot keys, the frame rate
// and, in a network match, the average ping and latency.
void BuildInfoPanel();
// Per frame: F1 toggles the panel; its items are refreshed and its layer updated.
void InfoPanelStep();

// What the items show. The frame rate as measured, no higher than the display's refresh rate when
// that is known (0 = unknown), at most 999, nothing for 0.
std::string InfoPanelFpsText(std::uint32_t fps, std::uint32_t refreshRate);
// A network average in ms: shown only when it is 1..9999.
std::string InfoPanelMsText(std::uint32_t ms);

} // namespace z3
