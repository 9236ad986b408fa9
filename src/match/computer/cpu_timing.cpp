/*
 * Turns game level and speed rating into the computer's waiting times in ms. CpuTiming reads the
 * table, and the other functions combine its rows: ActionDelay for moves, Tick for the chooser and
 * selector. Both add a random part below the spread and skip the draw when the spread is 0, which
 * would otherwise divide by zero.
 */
#include "match/computer/cpu_timing.h"

#include <algorithm>

#include "core/random_generator.h"

namespace z3 {

namespace {

// The first entry (SPEED 1) and the step per SPEED of each row, per game level; rows 1 and 5
// repeat rows 0 and 4.
struct TimingRow {
    std::uint32_t first;
    std::uint32_t step;
};
constexpr TimingRow kRows[5][4] = {
    {{1071, 81}, {320, 20}, {240, 10}, {665, 45}},
    {{714, 54}, {300, 20}, {230, 10}, {620, 45}},
    {{476, 36}, {280, 20}, {220, 10}, {575, 45}},
    {{317, 24}, {260, 20}, {210, 10}, {530, 45}},
    {{211, 16}, {240, 20}, {200, 10}, {485, 45}},
};
constexpr int kRowOf[6] = {0, 0, 1, 2, 3, 3};

} // namespace

std::uint32_t CpuTiming(int gameLevel, int row, int speedRating) {
    // A bad rating or row gives 0, while a game level out of range is clamped to the nearest one.
    if (speedRating < 1 || speedRating > 9 || row < 0 || row > 5) return 0;
    const TimingRow& r = kRows[std::clamp(gameLevel, 0, 4)][kRowOf[row]];
    return r.first - r.step * static_cast<std::uint32_t>(speedRating - 1);
}

std::uint32_t ActionDelayBase(int gameLevel, int speedRating, int boardSpeed) {
    const std::uint32_t base = CpuTiming(gameLevel, kMoveDelayBase, speedRating);
    const std::uint32_t spread = CpuTiming(gameLevel, kMoveDelaySpread, speedRating);
    const auto speed = static_cast<std::uint32_t>(std::clamp(boardSpeed, 0, 9));
    // At most nine tenths of the spread are taken off before it is added back, so the result is
    // not below base. Game level 0, rating 5 and board speed 5 give 747 - 120 + 240 = 867.
    return base - speed * spread / 10 + spread;
}

std::uint32_t ActionDelaySpread(int gameLevel, int speedRating) {
    return 2 * CpuTiming(gameLevel, kMoveDelaySpread, speedRating) / 3;
}

std::uint32_t ActionDelay(int gameLevel, int speedRating, int boardSpeed, RandomGenerator& rng) {
    const std::uint32_t spread = ActionDelaySpread(gameLevel, speedRating);
    const std::uint32_t base = ActionDelayBase(gameLevel, speedRating, boardSpeed);
    return spread == 0 ? base : base + rng.Next() % spread;
}

std::uint32_t Tick(int gameLevel, int speedRating, int baseRow, int spreadRow, RandomGenerator& rng) {
    const std::uint32_t base = CpuTiming(gameLevel, baseRow, speedRating);
    const std::uint32_t spread = CpuTiming(gameLevel, spreadRow, speedRating);
    return spread == 0 ? base : base + rng.Next() % spread;
}

} // namespace z3
