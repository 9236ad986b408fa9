#pragma once

namespace z3 {

// The game-info panel into g_layers.infoPanel (made when missing), shown while
// g_game.InfoPanelVisible.
void BuildInfoPanel();
// Per frame: F1 toggles the panel; its items are refreshed and its layer updated.
void InfoPanelStep();

} // namespace z3
