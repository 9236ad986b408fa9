#pragma once

namespace z3 {

// The network lobby page of the title menu, built into g_layers.menu: as the creator of a
// session, as the joining side, or in the layout of a game launched into a session.
enum class LobbyLayout { Creator, Joiner, LobbyLaunch };

void BuildLobbyPage(LobbyLayout layout);

} // namespace z3
