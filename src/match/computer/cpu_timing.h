#pragma once
#include <array>
#include <cstdint>

namespace z3 {

class RandomGenerator;

// How each of the 19 characters plays when the computer has it: BRAIN (how well) and SPEED (how
// fast), both shown as bars at player selection.
inline constexpr std::array<std::uint8_t, 19> kCharacterBrain = {9, 3, 10, 7, 8, 9, 10, 5, 12, 11,
                                                                 9, 6, 2,  7, 9, 7, 6,  5, 7};
inline constexpr std::array<std::uint8_t, 19> kCharacterSpeed = {5, 3, 2, 4, 7, 5, 8, 6, 9, 6,
                                                                 8, 4, 2, 7, 5, 2, 8, 4, 6};

// The execution mode (1..4) that a BRAIN rating gives: how the computer orders its taps and how
// far it looks.
constexpr int ExecutionMode(int brain) {
    if (brain >= 12) return 4;
    if (brain >= 8) return 3;
    if (brain >= 4) return 2;
    return 1;
}

// The rows of the computer's timing table.
enum CpuTimingRow : int {
    kMoveDelayBase = 0,
    kMoveDelaySpread = 1,
    kChooserTickBase = 2,
    kChooserTickSpread = 3,
    kSelectorTickBase = 4,
    kSelectorTickSpread = 5,
};

// T[gameLevel][row][speed rating] in ms; every row runs in equal steps from SPEED 1 to SPEED 9,
// and SPEED 0 (no character has it) is 0.
std::uint32_t CpuTiming(int gameLevel, int row, int speedRating);

// The wait before the computer's next move: slower boards (low board speed) wait longer, and a
// random spread from `rng` makes it look human.
std::uint32_t ActionDelay(int gameLevel, int speedRating, int boardSpeed, RandomGenerator& rng);
// The delay without its random spread, and the spread (the delay lies in base .. base + spread - 1).
std::uint32_t ActionDelayBase(int gameLevel, int speedRating, int boardSpeed);
std::uint32_t ActionDelaySpread(int gameLevel, int speedRating);

// The period between two chooser or selector decisions: T[base row] plus a random part of
// T[spread row].
std::uint32_t Tick(int gameLevel, int speedRating, int baseRow, int spreadRow, RandomGenerator& rng);

} // namespace z3
