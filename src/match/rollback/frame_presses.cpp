#include "match/rollback/frame_presses.h"

namespace z3 {

// The byte of a frame's presses as the datagram carries it (net/rollback_wire.h): both machines
// must read it alike.
static_assert(PackedFramePresses(ActionPresses{{1, 2, 3, 0}}) == 0b00'11'10'01);
static_assert(UnpackedFramePresses(0b01'00'11'10) == ActionPresses{{2, 3, 0, 1}});
static_assert([] {
    for (unsigned b = 0; b < 256; ++b)
        if (PackedFramePresses(UnpackedFramePresses(static_cast<std::uint8_t>(b))) != b) return false;
    return true;
}());

void GivePresses(PlayerBoard& board, const ActionPresses& presses) {
    for (std::size_t a = 0; a < 4; ++a)
        for (std::uint8_t n = 0; n < presses.count[a]; ++n) board.presses.Press(static_cast<Action>(a));
}

} // namespace z3
