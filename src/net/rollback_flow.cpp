#include "net/rollback_flow.h"

#include <algorithm>

#include "net/net_session.h"
#include "net/rollback_link.h"
#include "net/rollback_timing.h"
#include "platform/system_clock.h"

namespace z3 {

namespace {

constexpr std::uint32_t kFrameMs = 16;

struct RollbackExchange {
    std::uint32_t match = 0;
    RollbackOutbox outbox;
    std::uint64_t peerConfirmed = 0;   // the last frame the peer said it has confirmed
    std::uint32_t dropped = 0;         // datagrams of another match, acknowledgements of too much
    FrameAdvantage advantage;
    std::uint32_t travelFrames = 0;
    std::uint32_t localDelayMs = 0;
    PanelFigureWindow panel;
    std::uint32_t clockStart = 0;
    std::uint32_t framesPaced = 0;
};
// A machine this far behind its frame clock (a pause, a slow stretch) starts the clock anew
// instead of rushing frames to catch up.
constexpr std::uint32_t kMostBehindMs = 100;
RollbackExchange g_exchange;

} // namespace

bool NetRollbackChosen() { return g_netSession.MatchOptions().netcode == Netcode::Rollback; }

std::uint32_t NetRollbackStart(std::uint32_t match) {
    g_exchange = RollbackExchange{};
    g_exchange.match = match;
    g_netSession.rollbackInbox.Clear();
    const std::uint32_t roundTrip = g_netSession.RoundTripMs();
    g_exchange.travelFrames = roundTrip / 2 / kFrameMs;
    const std::uint32_t localDelay = RollbackLocalDelay(roundTrip);
    g_exchange.localDelayMs = localDelay * kFrameMs;
    return localDelay;
}

std::vector<RemoteFramePresses> NetRollbackReceive(std::uint64_t localFrame) {
    std::vector<RemoteFramePresses> out;
    for (const RollbackPresses& m : g_netSession.rollbackInbox.TakeAll()) {
        // The last datagram of the match before, repeated late, carries nothing of this one.
        if (m.match != g_exchange.match) {
            ++g_exchange.dropped;
            continue;
        }
        // An acknowledgement of what we never sent would make us forget presses the peer still
        // lacks: it is dropped, and the presses it came with are taken all the same.
        if (!g_exchange.outbox.Acknowledged(m.ack)) ++g_exchange.dropped;
        g_exchange.peerConfirmed = std::max<std::uint64_t>(g_exchange.peerConfirmed, std::min(m.ack, m.senderFrame));
        g_exchange.advantage.NoteReport(localFrame, m.senderFrame, g_exchange.travelFrames, m.advantage);
        for (std::size_t i = 0; i < m.presses.size(); ++i)
            out.push_back({m.firstFrame + static_cast<std::uint32_t>(i), m.presses[i]});
    }
    return out;
}

void NetRollbackQueueLocal(std::uint32_t frame, std::uint8_t packed) { g_exchange.outbox.Add(frame, packed); }

namespace {
void SendPresses(std::uint64_t remoteKnown, std::uint64_t currentFrame, bool reliable) {
    const RollbackPresses m = g_exchange.outbox.Datagram(g_exchange.match, static_cast<std::uint32_t>(remoteKnown), static_cast<std::uint32_t>(currentFrame),
                                                        g_exchange.advantage.LocalAdvantage());
    g_netSession.SendRollbackPresses(EncodeRollbackPresses(m), reliable);
}
} // namespace

void NetRollbackSend(std::uint64_t remoteKnown, std::uint64_t currentFrame) {
    SendPresses(remoteKnown, currentFrame, false);
    // Once per displayed frame, like the sending itself.
    const std::uint32_t delay = g_exchange.localDelayMs;
    g_exchange.panel.Add(SystemMillis(), g_netSession.RoundTripMs(), delay, delay);
}
void NetRollbackSendFinal(std::uint64_t remoteKnown, std::uint64_t currentFrame) { SendPresses(remoteKnown, currentFrame, true); }

void NetRollbackPace() {
    RollbackExchange& x = g_exchange;
    const std::uint32_t now = SystemMillis();
    if (x.framesPaced == 0) x.clockStart = now;
    ++x.framesPaced;
    const std::uint32_t due = x.framesPaced * kFrameMs;
    const std::uint32_t elapsed = now - x.clockStart;
    if (elapsed < due) {
        SleepMillis(due - elapsed);
    } else if (elapsed > due + kMostBehindMs) {
        x.clockStart = now;
        x.framesPaced = 0;
    }
}

bool NetRollbackShouldWait() { return g_exchange.advantage.ShouldWait(); }

void NetRollbackConfirmedHash(std::uint64_t frame, std::uint64_t hash) {
    g_netSession.RecordTurnHash(static_cast<std::uint32_t>(frame), hash);
}

NetPanelFigures NetRollbackPanelFigures() { return g_exchange.panel.figures(); }

void NetRollbackClearFigures() { g_exchange.panel.Clear(); }

std::uint64_t NetRollbackPeerConfirmed() { return g_exchange.peerConfirmed; }
std::uint32_t NetRollbackDropped() { return g_exchange.dropped; }

NetWaitResult NetRollbackWait(const std::function<bool()>& stalled, std::uint32_t& framesDrawn) {
    framesDrawn = 0;
    return g_netSession.WaitWhile(stalled, &framesDrawn);
}

RollbackPeer NetRollbackPeerState() {
    NetSession& s = g_netSession;
    if (s.PeerQuitEvent.IsSet()) {
        s.PeerQuitEvent.Reset();
        return RollbackPeer::Quit;
    }
    if (s.PeerLostEvent.IsSet() || !s.RemotePresent()) {
        s.PeerLostEvent.Reset();
        return RollbackPeer::Lost;
    }
    return RollbackPeer::Present;
}

} // namespace z3
