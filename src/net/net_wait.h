#pragma once

namespace z3 {

// How a blocking wait for the peer ended: the awaited message came, the peer is gone (or the
// window was closed), or the peer quit (its Forfeit).
enum class NetWaitResult { Done, PeerLost, SessionEnded };

} // namespace z3
