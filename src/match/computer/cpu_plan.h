#pragma once
#include <array>
#include <cstdint>

#include "match/computer/cpu_situation.h"
#include "match/rules/match_constants.h"

namespace z3 {

class InputSystem;

// Marks a kind the computer has not seen yet (a piece still hidden by the blind effect).
inline constexpr BlockKind kUnknownKind = 0xFE;

// What the computer is doing on its board: the ratings of its character, the placement it aims
// for and its timers. Owned by the board; it changes the board only by tapping the board's
// computer source keys.
struct CpuPlan {
    int brain = 1;
    int mode = 1;              // execution mode 1..4 from BRAIN
    int speedRating = 1;       // SPEED 1..9
    int side = 0;

    int targetColumn = 2;
    int permutes = 0;          // PERMUTE taps still to make (0..2)
    std::array<BlockKind, 3> targetKinds{kUnknownKind, kUnknownKind, kUnknownKind};  // top, middle, bottom
    bool planNeeded = true;
    bool wantsBonus = false;

    // The grid the plan was made for: when the board's grid differs, the plan is made again.
    std::array<BlockKind, kCells> grid{};
    Situation situation;

    // The computer timer: time since the last action and the wait before the next one.
    std::uint32_t elapsed = 0;
    std::uint32_t period = 0;

    // Which decision screen the computer is in, so that each one starts with its evaluation.
    enum Stage : std::uint8_t { Playing, Choosing, Selecting };
    Stage stage = Playing;
    int selectorPermutes = 0;

    // Where the computer's taps go; none: the computer does nothing.
    InputSystem* input = nullptr;
};

// The plan of a character's computer player on board side `side` (0 left, 1 right).
CpuPlan MakeCpuPlan(int character, int side, InputSystem* input);

} // namespace z3
