#pragma once
#include <array>
#include <cstdint>

#include "match/computer/cpu_plan.h"
#include "match/rules/playfield.h"

namespace z3 {

class RandomGenerator;

// Everything the planner may look at: the grid, the piece as far as it is revealed, and how fast
// the computer and the piece move.
struct PlannerInput {
    ColourGrid grid{};
    std::array<BlockKind, 3> kinds{kUnknownKind, kUnknownKind, kUnknownKind};  // top, middle, bottom
    int column = 2;
    int pieceY = -kPieceHeight;        // the piece's top, in pixels below row 0's top
    bool dropping = false;
    int mode = 1;
    int side = 0;
    int lineThreshold = 2;
    int detonatorPattern = 0;          // 1..4 while the detonator is armed
    std::uint32_t fallInterval = 0;    // ms per pixel; 0 = the piece is held
    std::uint32_t delayBase = 0;       // the computer's action delay without its random part
    std::uint32_t delaySpread = 0;
};

enum class PlanStrategy : std::uint8_t { Unknown, Detonation, Figures, Lines, Shape };

struct Placement {
    int column = 2;
    int permutes = 0;
    std::array<BlockKind, 3> kinds{kUnknownKind, kUnknownKind, kUnknownKind};  // after the permutes
    PlanStrategy strategy = PlanStrategy::Unknown;
};

// In how many of five simulated runs (action delays from fastest to slowest) the piece can still
// enter each column, moving one column per action while it falls.
std::array<int, kColumns> ReachCounts(const PlannerInput& in);
// The columns the planner considers (bit c = column c).
std::uint32_t CandidateColumns(const PlannerInput& in);

// Where the piece should go and how it should be turned. Draws only from `rng` (the computer's
// own generator), and only to break ties.
Placement PlanPlacement(const PlannerInput& in, RandomGenerator& rng);

// The kinds of a piece after `permutes` PERMUTE presses (each moves every block up one place).
std::array<BlockKind, 3> Permuted(const std::array<BlockKind, 3>& kinds, int permutes);

} // namespace z3
