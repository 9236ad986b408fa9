#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "net/lockstep.h"
#include "net/net_session.h"

namespace z3 {

// What the screens of a network game ask of the session: player selection, the versus screen,
// the GO button, the info panel and the lobby page. Harmless outside a network game.

// The other player is there (PeerPresentEvent), and both names, the host's first.
bool NetPeerPresent();
std::array<std::string, 2> NetDisplayedNames();

// Player selection: our own character (either side) and the stage (the host) went to this
// value; sent when a remote player exists.
void NetSendCharacter(int character);
void NetSendStage(int stage);

// The GO button: SelectionDone out, and whether the peer's for this screen is in.
void NetSendSelectionDone();
bool NetSelectionDoneArrived();
void NetResetSelectionDone();

// The info panel: "Ping" and "Latency" (published every 2 s during a network match), and
// whether the boards of the two machines went apart ("DESYNC").
struct NetInfoFigures {
    bool networkMatch = false;
    NetPanelFigures figures;
    bool desync = false;
};
NetInfoFigures NetInfoPanelFigures();

// The lobby page: the program's session (its blocking waits keep the window alive), who we are,
// from the settings; and the lobby launch of the command line.
NetSession& NetSessionForScreens();
NetIdentity NetIdentityFromSettings();
bool NetLobbyLaunchHosts();
bool NetRunLobbyLaunch();

} // namespace z3
