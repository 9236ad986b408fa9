#include "presentation/versus_screen.h"

#include "core/game_state.h"

namespace z3 {

void BuildVersusScreen(int, bool) {}

int VersusMusicTrack(int winner, bool afterMatch) {
    if (!afterMatch) return 18;
    if (winner == 0) return 14;
    // The local player is player 1, but player 2 on the joining side of a network game.
    const int local = g_game.NetClient ? 2 : 1;
    return winner == local ? 16 : 15;
}

} // namespace z3
