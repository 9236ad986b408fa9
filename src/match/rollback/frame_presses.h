#pragma once
#include <cstdint>

#include "match/rules/player_board.h"

namespace z3 {

// The presses a board receives in one rollback frame are an ActionPresses of at most this many of
// each action, so that a frame's presses fit one byte on the wire: 2 bits per action, LEFT in the
// lowest.
inline constexpr std::uint8_t kMostFramePresses = 3;

// One more press of `action` in a frame's presses; beyond what a frame carries it is dropped.
inline void AddFramePress(ActionPresses& presses, Action action) {
    auto& c = presses.count[static_cast<std::size_t>(action)];
    if (c < kMostFramePresses) ++c;
}

constexpr std::uint8_t PackedFramePresses(const ActionPresses& p) {
    return static_cast<std::uint8_t>(p.count[0] | p.count[1] << 2 | p.count[2] << 4 | p.count[3] << 6);
}

constexpr ActionPresses UnpackedFramePresses(std::uint8_t bits) {
    ActionPresses p;
    for (std::size_t a = 0; a < 4; ++a) p.count[a] = static_cast<std::uint8_t>(bits >> (2 * a) & 3);
    return p;
}

// Hands the frame's presses to the board, which keeps them until it acts on them.
void GivePresses(PlayerBoard& board, const ActionPresses& presses);

} // namespace z3
