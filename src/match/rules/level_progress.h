#pragma once
#include <cstdint>

namespace z3 {

class PlayerBoard;

// Points bring the level closer: every 12 points one level and one speed step.
void AddPoints(PlayerBoard& board, int points);
void ChangeLevel(PlayerBoard& board, int delta);
// Removed blocks are what the score counts, at the game level's worth per block.
void AddBlocksToScore(PlayerBoard& board, std::uint32_t blocksRemoved);

} // namespace z3
