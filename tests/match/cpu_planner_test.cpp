#include <gtest/gtest.h>

#include <bit>

#include "core/random_generator.h"
#include "match/computer/cpu_planner.h"
#include "match_fixture.h"

namespace z3 {
namespace {

using test::GridOf;

PlannerInput Input(const std::vector<std::string>& picture, std::array<BlockKind, 3> kinds, int mode) {
    PlannerInput in;
    in.grid = GridOf(picture);
    in.kinds = kinds;
    in.column = 2;
    in.pieceY = -kPieceHeight;
    in.mode = mode;
    in.fallInterval = 220;   // slow: every column can be reached
    in.delayBase = 400;
    in.delaySpread = 200;
    return in;
}

struct Planned {
    Placement p;
    std::uint64_t draws;
};
Planned Plan(const PlannerInput& in, std::uint32_t seed = 1) {
    RandomGenerator rng;
    rng.Seed(seed);
    Placement p = PlanPlacement(in, rng);
    return {p, rng.draws};
}

TEST(CpuPlanner, PermutedMovesEveryBlockUpOnePlace) {
    const std::array<BlockKind, 3> k{1, 2, 3};
    EXPECT_EQ(Permuted(k, 1), (std::array<BlockKind, 3>{2, 3, 1}));
    EXPECT_EQ(Permuted(k, 2), (std::array<BlockKind, 3>{3, 1, 2}));
    EXPECT_EQ(Permuted(k, 3), k);
}

TEST(CpuPlanner, AnUnseenPieceStaysWhereItIs) {
    const auto r = Plan(Input({"1...."}, {kUnknownKind, kUnknownKind, kUnknownKind}, 4));
    EXPECT_EQ(r.p.column, 2);
    EXPECT_EQ(r.p.permutes, 0);
    EXPECT_EQ(r.p.strategy, PlanStrategy::Unknown);
}

// A vertical line in column 0 needs the piece's top kind at the bottom: one PERMUTE, two moves.
TEST(CpuPlanner, LinesChooseTheColumnAndRotationThatClear) {
    const auto r = Plan(Input({"1....", "1...."}, {1, 2, 3}, 3));
    EXPECT_EQ(r.p.strategy, PlanStrategy::Lines);
    EXPECT_EQ(r.p.column, 0);
    EXPECT_EQ(r.p.permutes, 1);
    EXPECT_EQ(r.p.kinds, (std::array<BlockKind, 3>{2, 3, 1}));
}

// The piece (0, 3, 3) completes a CROIX of 3s centred on column 1, row 11: figures come first,
// but only for the modes that look for all of them.
TEST(CpuPlanner, FiguresComeBeforeLinesByMode) {
    const auto in3 = Input({"3.3..", "430.."}, {0, 3, 3}, 3);
    const auto figures = Plan(in3);
    EXPECT_EQ(figures.p.strategy, PlanStrategy::Figures);
    EXPECT_EQ(figures.p.column, 1);
    EXPECT_EQ(figures.p.permutes, 0);
    // Mode 1 looks only for DIAMANT: turned once, the piece closes one around the 0 it leaves at
    // the bottom of column 1.
    auto in1 = in3;
    in1.mode = 1;
    const auto diamond = Plan(in1);
    EXPECT_EQ(diamond.p.strategy, PlanStrategy::Figures);
    EXPECT_EQ(diamond.p.column, 1);
    EXPECT_EQ(diamond.p.permutes, 1);
}

TEST(CpuPlanner, LinesUseTheBoardThreshold) {
    auto in = Input({"1....", "1...."}, {1, 2, 3}, 3);
    in.lineThreshold = 3;   // four in a row needed: nothing clears, the shape decides
    EXPECT_EQ(Plan(in).p.strategy, PlanStrategy::Shape);
}

TEST(CpuPlanner, ArmedDetonatorAimsBombsAtJunk) {
    // A bomb piece lands; with a row detonator the row full of junk is worth most.
    auto in = Input({"JJJ.J", "01201"}, {1, 2, BombBlock}, 3);
    in.detonatorPattern = 1;
    const auto r = Plan(in);
    EXPECT_EQ(r.p.strategy, PlanStrategy::Detonation);
    EXPECT_EQ(r.p.column, 3);
    EXPECT_EQ(r.p.kinds[2], BombBlock);   // the bomb sits in the junk row
    // Disarmed, the same situation is planned by the other strategies.
    in.detonatorPattern = 0;
    EXPECT_NE(Plan(in).p.strategy, PlanStrategy::Detonation);
}

// Shape: the lowest weighted stack wins; the weights favour the outer column on the board's own
// side.
TEST(CpuPlanner, ShapePrefersLowOuterColumns) {
    struct Case { std::vector<std::string> picture; int side; int mode; int column; };
    const Case cases[] = {
        {{"....."}, 0, 3, 0},                      // empty grid, left board: column 0 weighs least
        {{"....."}, 1, 3, 4},                      // right board mirrored
        {{"....."}, 0, 2, 0},                      // mode 2: columns 0 and 4 tie, the coin decides
        {{"4.4.4", "J.J.J"}, 0, 3, 1},             // the empty columns 1 and 3 are lowest; 1 weighs less
        {{"44.44", "33.33", "44.44"}, 0, 4, 2},    // only column 2 is low
    };
    for (const Case& c : cases) {
        auto in = Input(c.picture, {0, 1, 2}, c.mode);
        in.side = c.side;
        const auto r = Plan(in);
        EXPECT_EQ(r.p.strategy, PlanStrategy::Shape);
        if (c.mode == 2) {
            EXPECT_TRUE(r.p.column == 0 || r.p.column == 4);
        } else {
            EXPECT_EQ(r.p.column, c.column) << c.picture[0];
        }
    }
}

TEST(CpuPlanner, ShapeTurnsAMatchingKindOntoItsNeighbour) {
    // Column 0 is lowest; the block it lands on is a 4, so the piece's 4 goes to the bottom.
    const auto r = Plan(Input({".JJJJ", "4JJJJ"}, {4, 1, 2}, 3));
    EXPECT_EQ(r.p.strategy, PlanStrategy::Shape);
    EXPECT_EQ(r.p.column, 0);
    EXPECT_EQ(r.p.permutes, 1);
    EXPECT_EQ(r.p.kinds[2], 4);
}

TEST(CpuPlanner, JunkInThePieceWeighsMoreInHeavyColumns) {
    // Column 4 is empty and column 0 one block high. A normal piece goes to the lower column 4;
    // a junk piece weighs the V terms, lighter on column 0.
    const std::vector<std::string> picture = {".JJJ.", "4JJJ."};
    const auto normal = Plan(Input(picture, {0, 1, 2}, 3));
    EXPECT_EQ(normal.p.column, 4);
    const auto junk = Plan(Input(picture, {JunkBlock, JunkBlock, JunkBlock}, 3));
    EXPECT_EQ(junk.p.column, 0);
    EXPECT_EQ(junk.p.permutes, 0);   // all three alike: never turned
}

// An empty grid, the piece well inside it and falling at the fastest speed.
PlannerInput FastFalling() {
    auto in = Input({"....."}, {0, 1, 2}, 4);
    in.pieceY = 100;
    in.fallInterval = 7;
    in.delayBase = 300;
    in.delaySpread = 200;
    return in;
}

TEST(CpuPlanner, ReachShrinksWhenThePieceFallsFast) {
    auto in = Input({"....."}, {0, 1, 2}, 4);
    EXPECT_EQ(ReachCounts(in), (std::array<int, kColumns>{5, 5, 5, 5, 5}));
    // A tall wall in column 1 blocks the way left at every height the piece will be.
    auto walled = Input({".2...", ".3...", ".2...", ".3...", ".2...", ".3...", ".2...", ".3...", ".2...", ".3...",
                         ".2...", ".3...", ".2..."}, {0, 1, 2}, 4);
    walled.pieceY = 0;
    const auto counts = ReachCounts(walled);
    EXPECT_EQ(counts[0], 0);
    EXPECT_EQ(counts[1], 0);
    EXPECT_EQ(counts[3], 5);
    // Falling fast, a far column is reached in fewer runs than a near one.
    const auto f = ReachCounts(FastFalling());
    EXPECT_LT(f[0], f[1]);
    EXPECT_EQ(f[2], 5);
}

TEST(CpuPlanner, ThresholdFallsUntilTwoColumnsRemain) {
    auto in = FastFalling();
    const auto counts = ReachCounts(in);
    const std::uint32_t mask = CandidateColumns(in);
    EXPECT_GE(std::popcount(mask), 2);
    for (int c = 0; c < kColumns; ++c)
        if (mask & (1u << c)) {
            EXPECT_GT(counts[static_cast<std::size_t>(c)], 0);
        }
    // Held in place, nothing moves it down: every column is a candidate.
    in.fallInterval = 0;
    EXPECT_EQ(CandidateColumns(in), 0x1Fu);
}

} // namespace
} // namespace z3
