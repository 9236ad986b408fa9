#include "match/rollback/frame_presses.h"

#include "match/rules/player_board.h"

namespace z3 {

void GivePresses(PlayerBoard& board, const FramePresses& presses) {
    for (std::size_t a = 0; a < 4; ++a)
        for (std::uint8_t n = 0; n < presses.count[a]; ++n) board.presses.Press(static_cast<Action>(a));
}

} // namespace z3
