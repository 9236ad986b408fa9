/*
 * Defines the one shared screen result and game record.
 */
#include "core/game_state.h"

namespace z3 {

std::uint32_t ScreenResult = 0;
GameState g_game;

} // namespace z3
