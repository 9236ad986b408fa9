#pragma once
#include "match/rules/match_constants.h"

namespace z3 {

class PlayerBoard;
class RandomGenerator;

// The kind of one block of a new piece under the running effect `effect` (one draw).
BlockKind DrawKind(int effect, RandomGenerator& rng);

// Decides the piece after next into the preview's pending kinds, under the board's running effect.
void DrawPending(PlayerBoard& board);

// Once a piece is in the grid (or has locked): show what was pending and decide the next one.
void RunPreviewCycle(PlayerBoard& board);

} // namespace z3
