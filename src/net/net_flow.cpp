#include "net/net_flow.h"

namespace z3 {

// Until the session exists there is never a network game: every wait ends as a lost peer.
NetWaitPump g_netWaitPump = nullptr;

bool NetLobbyLaunched() { return false; }
bool NetLobbyConnectionReady() { return false; }
void NetCloseSession() {}
bool NetPeerConnected() { return false; }
void NetResetEvents() {}
void NetResetForVersus() {}
void NetPrepareMatch() {}
void NetAnnounceCharacter(int) {}
NetWaitResult NetHostSendSeed(std::uint32_t) { return NetWaitResult::PeerLost; }
NetWaitResult NetJoinWaitSeed() { return NetWaitResult::PeerLost; }
NetWaitResult NetMatchStartHandshake() { return NetWaitResult::PeerLost; }
void NetSendLocalInput() {}
LockstepOutcome NetLockstepStep() { return LockstepOutcome::Continue; }
void NetFlushInputQueues() {}
void NetSendQuit() {}
void NetSendSystemLine(const std::string&) {}
std::string NetLocalPlayerName() { return "PLAYER"; }

} // namespace z3
