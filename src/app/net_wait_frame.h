#pragma once
#include "net/peer_wait.h"

namespace z3 {

// A frame drawn while a network game waits for its peer: the screen as the last frame drew it,
// the waiting line over it, the window's events and the devices read. ESCAPE answers Leave; a
// closed window, a termination signal or the end of --frames answer Close and send the flow to
// QuitState. Writes "FRAME net waiting S s" once per second of waiting and "FRAME net wait over
// RESULT after MS ms" at the end of a wait that drew frames.
WaitFrameAnswer NetWaitFrame(const PeerWaitView& view);

} // namespace z3
