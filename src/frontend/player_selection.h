#pragma once

namespace z3 {

// The player-selection screen into g_layers.main, for g_game's mode, players, characters, arena
// count and beaten tables. Writes ScreenResult 1 when both players and the arena are confirmed.
void BuildPlayerSelection();

} // namespace z3
