#pragma once
// What the player selection says to and hears from the other machine of a network game, through
// the network layer's screen operations: the Character and Stage messages, the peer's presence
// and the players' names. Outside a network game nothing is sent and nobody is present.
#include <array>
#include <string>

#include "frontend/selection_button.h"

namespace z3 {

// After a change of this side's own choice: the host announces its character (player 1) and the
// arena, the joining side its character (player 2). Nothing goes out while no remote player exists.
void AnnounceSelection(SelectionTarget target);
// The joining player is here (the host's view).
bool SelectionPeerPresent();
// Takes what the other side chose since the last frame into g_game.
void TakeRemoteSelection();
// The two players' names as both machines show them, the host's first; empty while unknown.
std::array<std::string, 2> SelectionPlayerNames();

} // namespace z3
