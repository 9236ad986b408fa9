/*
 * Lets the selection screen call the network layer in any mode: outside a network game nothing is
 * sent, no peer is present and both names are empty.
 */
#include "frontend/player_selection_network.h"

#include "core/game_state.h"
#include "net/net_flow.h"
#include "net/net_screens.h"

namespace z3 {

// A machine announces just what it owns, so a choice received from the peer is not sent back.
void AnnounceSelection(SelectionTarget target) {
    if (!g_game.NetGame) return;
    if (g_game.NetHost && target == SelectionTarget::Player1) NetSendCharacter(g_game.character[0]);
    if (g_game.NetClient && target == SelectionTarget::Player2) NetSendCharacter(g_game.character[1]);
    if (g_game.NetHost && target == SelectionTarget::Arena) NetSendStage(g_game.arena);
}

bool SelectionPeerPresent() { return g_game.NetGame && NetPeerPresent(); }

void TakeRemoteSelection() {
    if (g_game.NetGame) NetScreenFrame();
}

std::array<std::string, 2> SelectionPlayerNames() {
    if (!g_game.NetGame) return {};
    return NetDisplayedNames();
}

} // namespace z3
