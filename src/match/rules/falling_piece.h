#pragma once
#include <array>
#include <cstdint>

#include "match/rules/block.h"
#include "match/rules/match_timer.h"

namespace z3 {

// The vertical column of three blocks that the player steers: top, middle, bottom.
struct FallingPiece {
    std::array<Block, 3> blocks;
    int x = 0, y = 0;                 // screen position of the top block
    bool dropping = false;
    std::int8_t dx = 0, dy = 0;       // shake offsets of effects
    std::array<std::uint8_t, 3> revealed{};  // the computer may look at a kind only once revealed
    bool frozen = false, hidden = false;     // copied from the playfield each frame

    // Unstable piece: lit for 200 ms, normal for 600 ms, in turn.
    bool flashing = false;
    std::uint32_t flashPhase = 0;
    MatchTimer flashTimer;

    // A held piece blinks between normal and darkened.
    bool blinking = false;
    std::uint32_t blinkPhase = 0;
    MatchTimer blinkTimer;

    MatchTimer fallTimer;             // period = ms per pixel
};

} // namespace z3
