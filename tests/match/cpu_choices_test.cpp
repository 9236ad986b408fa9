// The computer's planning where the obvious answer is not the right one: ties that its rules
// break one way, and both boards' sides.
#include <gtest/gtest.h>

#include "core/random_generator.h"
#include "match/computer/cpu_planner.h"
#include "match_fixture.h"

namespace z3 {
namespace {

PlannerInput Input(const std::vector<std::string>& picture, std::array<BlockKind, 3> kinds, int mode, int side = 0) {
    PlannerInput in;
    in.grid = test::GridOf(picture);
    in.kinds = kinds;
    in.column = 2;
    in.pieceY = -kPieceHeight;
    in.mode = mode;
    in.side = side;
    in.fallInterval = 220;  // slow: every column open to the piece can be reached
    in.delayBase = 400;
    in.delaySpread = 200;
    return in;
}

Placement Plan(const PlannerInput& in, std::uint32_t seed = 1) {
    RandomGenerator rng;
    rng.Seed(seed);
    return PlanPlacement(in, rng);
}

// Two placements clear a line each: the first one tried (the lowest column, then the fewest
// turns) is taken, not the last.
TEST(CpuChoices, OfTwoEqualClearsTheFirstTriedIsTaken) {
    // Column 2 lands on the bottom row between two 0s and two 1s: a 0 or a 1 at the bottom of the
    // piece clears a line; unturned, the 0 is at the bottom.
    const Placement p = Plan(Input({"00.11"}, {2, 1, 0}, 1));
    EXPECT_EQ(p.strategy, PlanStrategy::Lines);
    EXPECT_EQ(p.column, 2);
    EXPECT_EQ(p.permutes, 0);
    EXPECT_EQ(p.kinds[2], 0);
}

// A stack one block lower is not always better: the heavier middle column's weight makes its
// lower stack weigh as much as the outer ones, and a tie goes to the lighter weight.
TEST(CpuChoices, ATieOfWeightedStacksGoesToTheLighterColumn) {
    const std::vector<std::string> picture = {"....J", "....J", "....J", "....J", "....J", "JJ..J",
                                              "JJJ.J", "JJJ.J", "JJJ.J", "JJJ.J", "JJJ.J", "JJJ.J"};
    // Heights 7, 7, 6, 0 (an empty column, lowest by far) and 12: column 3 is taken at first.
    EXPECT_EQ(Plan(Input(picture, {1, 2, 3}, 1)).column, 3);
    // With column 3 as high as the outer ones are, 18 x (7 + 3) = 20 x (6 + 3): the middle column's
    // lower stack ties with columns 0 and 1, and they weigh less.
    std::vector<std::string> tied = picture;
    for (std::size_t r = 0; r < tied.size(); ++r) tied[r][3] = tied[r][4];
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        const Placement p = Plan(Input(tied, {1, 2, 3}, 1), seed);
        EXPECT_EQ(p.strategy, PlanStrategy::Shape);
        EXPECT_TRUE(p.column == 0 || p.column == 1) << "seed " << seed << ": column " << p.column;
    }
}

// The same stacks are weighed mirrored on the two boards: each prefers its own outer column.
TEST(CpuChoices, EachBoardPrefersItsOwnOuterColumn) {
    struct Case {
        int mode, side, column;
    };
    for (const Case c : {Case{3, 0, 0}, Case{3, 1, 4}, Case{4, 0, 0}, Case{4, 1, 4}}) {
        const Placement p = Plan(Input({"....."}, {1, 2, 3}, c.mode, c.side));
        EXPECT_EQ(p.column, c.column) << "mode " << c.mode << " side " << c.side;
    }
}

// A detonation is worth most where it reaches junk: two junk blocks outweigh four colours.
TEST(CpuChoices, BombsGoForTheJunkOverMoreColours) {
    // A row detonator: a bomb at the bottom of column 4 would take the row of four colours; the
    // junk row above is reached from column 2 (or from column 4 with the bomb in the middle).
    auto in = Input({"JJ...", "1111."}, {1, 2, BombBlock}, 3);
    in.detonatorPattern = 1;
    const Placement p = Plan(in);
    EXPECT_EQ(p.strategy, PlanStrategy::Detonation);
    EXPECT_EQ(p.column, 2);
    EXPECT_EQ(p.kinds[2], BombBlock);
}

} // namespace
} // namespace z3
