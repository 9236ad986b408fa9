#include "frontend/lobby_page.h"

namespace z3 {

void BuildLobbyPage(LobbyLayout) {}

} // namespace z3
