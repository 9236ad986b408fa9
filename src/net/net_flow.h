#pragma once
#include <cstdint>
#include <string>

namespace z3 {

// What the program flow asks of the network layer. Every operation is harmless outside a network
// game (no session: nothing is sent, waits end at once as a lost peer).

// Blocking waits call this between their checks so the window stays alive; it returns false when
// the player closed the window, which ends the wait as a lost peer. Set by the shell.
using NetWaitPump = bool (*)();
extern NetWaitPump g_netWaitPump;

enum class NetWaitResult { Done, PeerLost, SessionEnded };

// The game was started by --lobby-host/--lobby-join (the lobby launch), and its connection state.
bool NetLobbyLaunched();
bool NetLobbyConnectionReady();
// Leaves the network game: closes the session, empties the message queues, destroys the object.
void NetCloseSession();
// Zero-time test of the peer-connected event.
bool NetPeerConnected();
// Resets the six network events (player selection's build).
void NetResetEvents();
// The versus screen's build: resets the game-end event and empties the three message queues.
void NetResetForVersus();
// Menu codes 12 and 13: prepare the network match; the joining side announces its character.
void NetPrepareMatch();
void NetAnnounceCharacter(int character);

// Seed agreement: the host sends MatchRandom's seed and waits for the acknowledgement; the
// joining side waits for the seed (stored into MatchRandom and re-initialised) and acknowledges.
NetWaitResult NetHostSendSeed(std::uint32_t seed);
NetWaitResult NetJoinWaitSeed();
// Match start: send Ready, wait for Go.
NetWaitResult NetMatchStartHandshake();

// In the match, each frame: send this frame's local input; then the lockstep step, which sets
// g_game.MatchStepFlag and tells whether the match can go on.
void NetSendLocalInput();
enum class LockstepOutcome { Continue, MatchEnd, BackToSetup, BackToMenu };
LockstepOutcome NetLockstepStep();
// MatchState's first frame: empty both input queues.
void NetFlushInputQueues();

// The quit message, and a system chat line ("%s IS DISCONNECTED.").
void NetSendQuit();
void NetSendSystemLine(const std::string& text);
// The local player's name (the settings' player name).
std::string NetLocalPlayerName();

} // namespace z3
