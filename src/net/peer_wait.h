#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "net/net_wait.h"

namespace z3 {

class NetSession;

// One frame of a wait, as the shell draws it: how long we have waited (on the wait's clock, see
// PeerWait) and the line to show over the screen, empty during the first second.
struct PeerWaitView {
    std::uint32_t waitedMs = 0;
    std::string line;
    // The last call of a wait that drew frames: how it ended (no frame is drawn for it).
    bool over = false;
    NetWaitResult result = NetWaitResult::Done;
};

// The shell's answer to a waiting frame: go on waiting, leave the network game (ESCAPE), or the
// window was closed.
enum class WaitFrameAnswer { Wait, Leave, Close };
using PeerWaitFrame = std::function<WaitFrameAnswer(const PeerWaitView&)>;

// One blocking wait for the peer, whichever netcode waits: call Step between checks of what is
// awaited. It keeps the program alive and visible (a frame at the frame rate, through the
// session's waitFrame), tells the peer we are still here, reads ESCAPE and the window, and counts
// a peer from whom nothing arrived for the session's peerTimeoutMs as lost (the session drops it,
// exactly as a dropped connection). A wait that ends within a frame draws nothing.
//
// The wait's clock is the real one; under --fixed-step it advances by the fixed step per frame
// drawn (and frames are still spaced by that step in real time), so the same silence is dropped
// after the same number of frames on any machine, never earlier than in real time.
class PeerWait {
public:
    explicit PeerWait(NetSession& session);
    ~PeerWait();
    PeerWait(const PeerWait&) = delete;
    PeerWait& operator=(const PeerWait&) = delete;

    // Nullopt: go on waiting. Otherwise how the wait ends: PeerLost (silence), Left or Closed.
    std::optional<NetWaitResult> Step();
    // How the wait ended, for the shell's record; called once by whoever ends it.
    void Finish(NetWaitResult result);
    std::uint32_t waitedMs() const { return waitedMs_; }
    std::uint32_t framesDrawn() const { return framesDrawn_; }

    // "WAITING FOR KORVA... 4 S".
    static std::string Line(const std::string& peerName, std::uint32_t waitedMs);

private:
    NetSession& session_;
    std::uint32_t lastFrameMs_ = 0;  // real time of the last frame (or the start)
    std::uint32_t startMs_ = 0;
    std::uint32_t waitedMs_ = 0;
    std::uint32_t heard_ = 0;        // the session's count of messages from the peer
    std::uint32_t heardAtMs_ = 0;    // on the wait's clock
    std::uint32_t framesDrawn_ = 0;
    bool drawn_ = false;
    bool finished_ = false;
};

} // namespace z3
