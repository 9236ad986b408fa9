#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/net_wait.h"
#include "net/panel_figures.h"

namespace z3 {

// What the match flow asks of the network layer in a rollback match (the netcode the host chose).
// The presses cross as packed bytes, 2 bits per action, one byte per frame.

// A network game whose host chose ROLLBACK.
bool NetRollbackChosen();
// After the match-start handshake: both sides of the exchange start from nothing, and the local
// delay comes from the round trip measured now. `match` names the match on the wire (see
// NetMatchIdentity); datagrams naming another are dropped, and so are acknowledgements of frames
// we never sent.
std::uint32_t NetRollbackStart(std::uint32_t match);

struct RemoteFramePresses {
    std::uint32_t frame = 0;
    std::uint8_t packed = 0;
};
// Every press of the peer that arrived since the last call, frame by frame (repeats included: the
// match ignores frames it has). `localFrame`: our current frame, for the time sync.
std::vector<RemoteFramePresses> NetRollbackReceive(std::uint64_t localFrame);
// Our presses of the next frame, then the datagram with every frame the peer still lacks and the
// acknowledgement of every frame of its up to `remoteKnown`.
void NetRollbackQueueLocal(std::uint32_t frame, std::uint8_t packed);
void NetRollbackSend(std::uint64_t remoteKnown, std::uint64_t currentFrame);
// At the match's end nothing will repeat our presses: the last datagram goes reliably, so the
// peer can confirm the end too.
void NetRollbackSendFinal(std::uint64_t remoteKnown, std::uint64_t currentFrame);
// Keeps the displayed frames of a rollback match no faster than its frame length, as the
// lockstep keeps its fixed frame clock (a machine drawing slower than that just runs behind).
void NetRollbackPace();
// Time sync: true when this displayed frame should play nothing (we run ahead of the peer).
bool NetRollbackShouldWait();
// The hash of a frame both machines have confirmed, compared with the peer's as the lockstep's
// turn hashes are.
void NetRollbackConfirmedHash(std::uint64_t frame, std::uint64_t hash);

// The info panel's figures of a rollback match, sampled every displayed frame and averaged as the
// lockstep's: Ping the round trip to the peer, Latency the local delay (what a press of ours
// waits before it plays). Nothing is published before a match has run 2 s, nor once it ended.
NetPanelFigures NetRollbackPanelFigures();
void NetRollbackClearFigures();

// The last frame the peer reported as confirmed on its side (its frame and what it has of ours),
// and the datagrams and acknowledgements dropped (another match's, acknowledging too much).
std::uint64_t NetRollbackPeerConfirmed();
std::uint32_t NetRollbackDropped();

// A match that cannot go on without the peer (a stall at the window, the presses a quit needs):
// a wait like every other for the peer, with its line, ESCAPE, the window and the 10 s silence
// rule. `stalled` is asked every few milliseconds and takes whatever arrived; Done once it says
// false. `framesDrawn`: the waiting frames shown.
NetWaitResult NetRollbackWait(const std::function<bool()>& stalled, std::uint32_t& framesDrawn);

// The peer lost (or gone silent) or quit, checked once per displayed frame without waiting.
enum class RollbackPeer { Present, Lost, Quit };
RollbackPeer NetRollbackPeerState();

} // namespace z3
