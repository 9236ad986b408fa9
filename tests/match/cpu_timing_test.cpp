/*
 * Checks how long the computer player waits between its actions. A table lookup by group, row and
 * SPEED is pinned at its ends first, since the delay and tick tests are built from that lookup.
 * The random parts are drawn from locally seeded generators, so each run sees the same numbers.
 */
#include <gtest/gtest.h>

#include "core/random_generator.h"
#include "match/computer/cpu_timing.h"

namespace z3 {
namespace {

TEST(CpuTiming, ExecutionModeFromBrain) {
    // Entry 0 is a filler that the loop never reads, so a brain number indexes the array directly.
    // The values equal brain / 4 + 1 in whole numbers: 3 gives 1, 4 gives 2, 12 gives 4.
    const int expected[13] = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4};
    for (int brain = 1; brain <= 12; ++brain) EXPECT_EQ(ExecutionMode(brain), expected[brain]) << brain;
}

TEST(CpuTiming, TableRowsRunInEqualStepsFromFirstToLast) {
    struct Row { int g, k; std::uint32_t first, last; };
    const Row rows[] = {{0, 0, 1071, 423}, {4, 1, 211, 83},  {2, 2, 280, 120},
                        {3, 3, 210, 130},  {1, 4, 620, 260}, {4, 5, 485, 125}};
    for (const Row& r : rows) {
        EXPECT_EQ(CpuTiming(r.g, r.k, 1), r.first);
        EXPECT_EQ(CpuTiming(r.g, r.k, 9), r.last);
        EXPECT_EQ(CpuTiming(r.g, r.k, 0), 0u);   // no character has SPEED 0
    }
}

// The move delays of the rules: base plus a random part below two thirds of the spread row.
TEST(CpuTiming, ActionDelayExamples) {
    struct Case { int g, s, boardSpeed; std::uint32_t base, spread; };
    const Case cases[] = {
        {4, 9, 0, 83 + 83, 55},           // 83 - 0 + 83, plus 0..54
        {4, 9, 9, 83 - 74 + 83, 55},      // 83 - floor(9 x 83 / 10) + 83
        {0, 1, 0, 2142, 714},             // plus 0..713
        {0, 1, 9, 1179, 714},
    };
    RandomGenerator rng;
    rng.Seed(3);
    // Case {0, 1, 9}: 1071 - floor(9 x 1071 / 10) + 1071 = 1071 - 963 + 1071 = 1179.
    for (const Case& c : cases) {
        EXPECT_EQ(ActionDelayBase(c.g, c.s, c.boardSpeed), c.base);
        EXPECT_EQ(ActionDelaySpread(c.g, c.s), c.spread);
        std::uint32_t low = UINT32_MAX, high = 0;
        for (int i = 0; i < 2000; ++i) {
            const std::uint32_t d = ActionDelay(c.g, c.s, c.boardSpeed, rng);
            low = std::min(low, d);
            high = std::max(high, d);
        }
        EXPECT_GE(low, c.base);
        EXPECT_LE(high, c.base + c.spread - 1);
        EXPECT_GT(high, low);   // the spread is used
    }
}

TEST(CpuTiming, TickAddsTheSpreadRowAndDrawsNothingWithoutOne) {
    RandomGenerator rng;
    rng.Seed(5);
    const std::uint32_t t = Tick(2, 5, kChooserTickBase, kChooserTickSpread, rng);
    EXPECT_GE(t, CpuTiming(2, kChooserTickBase, 5));
    EXPECT_LT(t, CpuTiming(2, kChooserTickBase, 5) + CpuTiming(2, kChooserTickSpread, 5));
    // Counted after the first tick, which may draw; the SPEED 0 tick must leave the generator
    // where it is.
    const auto draws = rng.draws;
    EXPECT_EQ(Tick(2, 0, kChooserTickBase, kChooserTickSpread, rng), 0u);
    EXPECT_EQ(rng.draws, draws);
}

} // namespace
} // namespace z3
