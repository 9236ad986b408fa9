#pragma once
#include <cstdint>

#include "match/rules/match_constants.h"
#include "match/rules/match_timer.h"

namespace z3 {

class RandomGenerator;

enum class BlockState : std::uint32_t { Normal = 0, Dying = 1, Dead = 2 };
enum class RemovalStyle : std::uint8_t { None, Normal, Figure };

// Frames of the animated block pictures, per kind: where each kind's range starts and how long it
// is. The block-picture descriptions of the content fill it; without them each kind animates over
// a default range, so the draws made for a new block are the same either way.
struct BlockFrameRanges {
    std::uint8_t first[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    std::uint8_t count[8] = {16, 16, 16, 16, 16, 16, 16, 16};
};

// One block of a piece or of the grid.
struct Block {
    BlockKind kind = 0;
    BlockState state = BlockState::Normal;
    int x = 0, y = 0;                  // screen position, placed by the playfield
    int frame = 0;
    int frameFirst = 0, frameCount = 1;
    MatchTimer timer;                  // frame animation, then the removal animation's ticks
    int brightness = 0;                // -200..200
    int opacity = 100;                 // percent
    bool highlight = false;
    RemovalStyle removal = RemovalStyle::None;
    std::uint8_t removalPhase = 0;

    // A block of a new piece: its first frame and frame period come from two draws.
    static Block MakeNew(BlockKind kind, RandomGenerator& rng, const BlockFrameRanges& ranges);

    // Gives the block its kind's picture and a fresh first frame (one draw).
    void SetKind(BlockKind newKind, RandomGenerator& rng, const BlockFrameRanges& ranges);

    void StartRemoval(RemovalStyle style);
    void Update(std::uint32_t delta);
    void RestoreLook() { opacity = 100; brightness = 0; highlight = false; }
};

} // namespace z3
