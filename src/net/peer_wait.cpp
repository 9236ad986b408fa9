#include "net/peer_wait.h"

#include "core/frame_clock.h"
#include "net/net_session.h"
#include "platform/system_clock.h"

namespace z3 {

namespace {

// Between two waiting frames in real time: the rate of an ordinary screen.
constexpr std::uint32_t kWaitFrameMs = 16;
// The line appears once the wait is long enough to be noticed.
constexpr std::uint32_t kLineAfterMs = 1000;

std::uint32_t FrameSpacing() { return g_clock.fixedStep ? g_clock.fixedStep : kWaitFrameMs; }

} // namespace

PeerWait::PeerWait(NetSession& session)
    : session_(session), lastFrameMs_(SystemMillis()), startMs_(lastFrameMs_), heard_(session.HeardCount()) {}

PeerWait::~PeerWait() {
    // A wait left by an early return still tells the shell it is over.
    if (drawn_ && !finished_) Finish(NetWaitResult::Done);
}

std::string PeerWait::Line(const std::string& peerName, std::uint32_t waitedMs) {
    const std::string who = peerName.empty() ? "THE OTHER PLAYER" : peerName;
    return "WAITING FOR " + who + "... " + std::to_string(waitedMs / 1000) + " S";
}

std::optional<NetWaitResult> PeerWait::Step() {
    const std::uint32_t now = SystemMillis();
    if (now - lastFrameMs_ < FrameSpacing()) return std::nullopt;
    lastFrameMs_ = now;
    waitedMs_ = g_clock.fixedStep ? waitedMs_ + g_clock.fixedStep : now - startMs_;

    // Anything from the peer shows it is alive; a peer that is itself waiting says so every second.
    const std::uint32_t heard = session_.HeardCount();
    if (heard != heard_) {
        heard_ = heard;
        heardAtMs_ = waitedMs_;
    }
    session_.KeepAlive();

    PeerWaitView view;
    view.waitedMs = waitedMs_;
    if (waitedMs_ >= kLineAfterMs) view.line = Line(session_.RemoteName(), waitedMs_);
    drawn_ = true;
    ++framesDrawn_;
    const WaitFrameAnswer answer = session_.waitFrame ? session_.waitFrame(view) : WaitFrameAnswer::Wait;
    if (answer == WaitFrameAnswer::Close) return NetWaitResult::Closed;
    if (answer == WaitFrameAnswer::Leave) return NetWaitResult::Left;
    if (waitedMs_ - heardAtMs_ >= session_.config.peerTimeoutMs) {
        // Connected but mute: as good as gone.
        session_.DropSilentPeer();
        return NetWaitResult::PeerLost;
    }
    return std::nullopt;
}

void PeerWait::Finish(NetWaitResult result) {
    if (finished_) return;
    finished_ = true;
    if (!drawn_ || !session_.waitFrame) return;
    PeerWaitView view;
    view.waitedMs = waitedMs_;
    view.over = true;
    view.result = result;
    session_.waitFrame(view);
}

} // namespace z3
