#pragma once

namespace z3 {

// How a blocking wait for the peer ended: the awaited message came; the peer is gone (its
// connection dropped, or it stayed silent too long); the peer quit (its Forfeit); the local player
// pressed ESCAPE to leave the network game; or the window was closed (or the run's frames ran out).
enum class NetWaitResult { Done, PeerLost, SessionEnded, Left, Closed };

} // namespace z3
