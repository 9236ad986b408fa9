#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "input/board_keys.h"
#include "net/net_wait.h"
#include "net/peer_wait.h"

namespace z3 {

class InputSystem;

// What the program flow asks of the network layer. Every operation is harmless outside a network
// game (no session: nothing is sent, waits end at once as a lost peer).

// Blocking waits draw their frames through this (see PeerWait): the screen as it stands with the
// waiting line, ESCAPE and the window read. Set by the shell; unset, waits draw nothing.
using NetWaitFrameHook = WaitFrameAnswer (*)(const PeerWaitView& view);
extern NetWaitFrameHook g_netWaitFrame;
// Every frame of the program calls this: in a network game the peer hears once a second that we
// are still here, so that only a program that stopped (or a hostile peer) falls silent. Under
// --fixed-step a network game's frames are also spaced by the fixed step in real time here.
void NetKeepAlive();

// "ADDRESS[:PORT]" of --lobby-join; nullopt when it is not that (an empty address, a port that is
// not a number from 1 to 65535).
struct NetTarget {
    std::string address;
    std::uint16_t port = 0;  // 0: the default port
};
std::optional<NetTarget> ParseNetTarget(std::string_view text);

// The shell, at start, with the command line: --lobby-host[=PORT] (port 0: the default) or
// --lobby-join ADDRESS[:PORT]. Either makes the game start in the lobby-launch layout and host or
// join at once. False (nothing configured) when joinTarget is not ADDRESS[:PORT].
bool NetConfigureLobbyLaunch(bool host, std::uint16_t hostPort, const std::string& joinTarget);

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
// Menu codes 12 and 13: prepare the network match (the host's match options and arena count go
// into g_game); the joining side announces its character.
void NetPrepareMatch();
void NetAnnounceCharacter(int character);
// The host's tournament option: GameMode 3 when set, else 2.
bool NetTournamentGame();

// Once per screen frame of a network game, on the main thread: what the peer sent since the last
// frame (its character, the stage, a new opponent's arrival) goes into g_game.
void NetScreenFrame();

// Seed agreement: the host sends MatchRandom's seed and waits for the acknowledgement; the
// joining side waits for the seed (stored into MatchRandom and re-initialised) and acknowledges.
NetWaitResult NetHostSendSeed(std::uint32_t seed);
NetWaitResult NetJoinWaitSeed();
// Match start: send Ready, wait for the peer's.
NetWaitResult NetMatchStartHandshake();

// The match input update of a network match, in place of MapMatchKeys, under inputLock: the
// local player's keys (player 1's bindings on either machine) are sampled at each turn start,
// the presses both players made in the last turn are tapped on the boards' action keys, the input
// system is updated, and g_clock.frameDelta becomes the turn's fixed frame length.
void NetMapMatchKeys(InputSystem& input, const SourceKeys& localKeys, const ActionKeys& board1,
                     const ActionKeys& board2);

// In the match, each frame: send this frame's local input; then the lockstep step, which sets
// g_game.MatchStepFlag and tells whether the match can go on. The local board is the first on the
// host, the second on the joining side.
void NetSendLocalInput();
// PeerQuit, PeerLost: the match ends and the local board wins (the flow shows the results; after
// a lost peer the versus screen then leaves). Left: the local player pressed ESCAPE during the wait
// and quits the network game. Closed: the window was closed during the wait.
enum class LockstepOutcome { Continue, PeerQuit, PeerLost, Left, Closed };
LockstepOutcome NetLockstepStep();
// MatchState's first frame (not after the exit menu): the scheduler starts over.
void NetFlushInputQueues();

// After a NetLockstepStep that set MatchStepFlag: the hash of both boards' rule state at this turn
// end, compared with the peer's. NetTakeDesync is true once when they differed: the flow then
// writes its match trace to the user directory.
void NetTurnEndHash(std::uint64_t hash);
bool NetTakeDesync();

// The lockstep's figures of the match so far, for the trace: turns completed and the averages the
// info panel shows ("turns T ping P latency L input-delay D", milliseconds).
std::string NetMatchFigures();

// Which match this is, the same on both machines: from the seed agreed for the sequence and the
// matches started since (both count every match-start handshake).
std::uint32_t NetMatchIdentity();

// The quit message, naming the match frame the quitter scored the match at (0: none), and a
// system chat line ("%s IS DISCONNECTED.").
void NetSendQuit(std::uint32_t frame = 0);
// The frame the peer's quit named (0: none), once its quit came.
std::uint32_t NetPeerQuitFrame();
// The board this machine plays: 1 on the host, 2 on the joining side.
int NetLocalBoard();
// A match starts or ends: the info panel's Ping and Latency start empty.
void NetClearMatchFigures();
void NetSendSystemLine(const std::string& text);
// The local player's name (the settings' player name).
std::string NetLocalPlayerName();

} // namespace z3
