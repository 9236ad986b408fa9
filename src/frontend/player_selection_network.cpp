#include "frontend/player_selection_network.h"

#include "core/game_state.h"

namespace z3 {

// The network layer has no session yet: no network game can start (g_game.NetGame stays off),
// so there is never anybody to talk to.
void AnnounceSelection(SelectionTarget) {}

bool SelectionPeerPresent() { return false; }

void TakeRemoteSelection() {}

std::array<std::string, 2> SelectionPlayerNames() { return {}; }

} // namespace z3
