// The bonus catalogue: each code on small grids, with the grids, speeds, levels, effects and
// refusals it leaves behind.
#include <gtest/gtest.h>

#include <algorithm>

#include "bonus_fixture.h"
#include "match/rules/board_effects.h"
#include "match/bonus/bonus_catalogue.h"
#include "match/bonus/catalogue_grid.h"
#include "match/rules/level_progress.h"

namespace z3::test {
namespace {

const std::vector<std::string> kMixed = {"01234", "J1J3J", "2B4B1", "30J12"};

// A refusal is still a launch: the action runs, finds nothing it could change, counts itself as
// refused and ends. The rows below each give one code a board on which it has no work, and the
// test then checks that neither grid moved by a single cell.
TEST(CatalogueRefusals, NothingToActOnLeavesBothBoardsAsTheyWere) {
    struct Case {
        int code, p;
        std::vector<std::string> l, o;
    };
    const Case cases[] = {
        {1, 1, {}, {}},                       // two empty grids
        {1, 1, {"01234"}, {"01234"}},         // the same kinds everywhere
        {4, 1, {"J0J"}, {"0JJ"}},             // as many junk blocks on each side
        {5, 1, {}, {"12"}},                   // no bombs anywhere
        {7, 1, {}, {"J3JJB"}},                // a single colour block
        {10, 1, {}, {"BB"}},                  // neither junk nor colours
        {11, 1, {}, {"JJJ"}},                 // junk only
        {17, 1, {}, {}},                      // (piece checked below)
        {23, 1, {}, {"JJB"}},                 // no colour
        {25, 1, {"0....", "....."}, {}},      // bottom row empty
        {25, 7, {"0....", ".1..."}, {}},      // no block on an even cell
        {25, 8, {}, {}},                      // empty grid to mix
        {26, 1, {"012"}, {}},                 // no junk
        {28, 1, {"012"}, {}},
        {29, 1, {}, {}},
        {30, 1, {"JJ"}, {}},                  // junk only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code) + " p " + std::to_string(c.p));
        BonusBench bench;
        BonusBench::SetGrid(bench.L(), c.l);
        BonusBench::SetGrid(bench.O(), c.o);
        // Code 17 works on a piece and not on the grid, so its case needs a preview that is junk
        // already. The empty grids in its row say nothing about it.
        if (c.code == 17) bench.O().preview.shown = {JunkBlock, JunkBlock, JunkBlock};
        const std::string before[2] = {BonusBench::Grid(bench.L()), BonusBench::Grid(bench.O())};
        // Launch reports true here although the action is refused. False is kept for pairs that
        // have no action, as the dispatch test below shows.
        ASSERT_TRUE(bench.Launch(c.code, c.p));
        EXPECT_EQ(bench.Refused(c.code), 1u);
        EXPECT_EQ(BonusBench::Grid(bench.L()), before[0]);
        EXPECT_EQ(BonusBench::Grid(bench.O()), before[1]);
        // The launcher's head plays kind 2, the same one it plays in the junk exchange below when
        // the result harms the launcher.
        EXPECT_EQ(bench.L().head.playingKind, 2);
        EXPECT_TRUE(bench.Settled());
    }
}

// Both ends are tried: strengths past the last one of a known code, such as 25/9 where 25/8
// exists, and the codes 0 and 60, for which even strength 1 finds nothing.
TEST(CatalogueDispatch, PairsOutsideTheTableHaveNoAction) {
    BonusBench bench;
    for (auto [code, p] : {std::pair{7, 4}, {14, 4}, {18, 6}, {20, 3}, {21, 7}, {25, 9}, {60, 1}, {0, 1}})
        EXPECT_FALSE(bench.Launch(code, p)) << code << "/" << p;
    // Strengths 4 and 5 of code 22 use rising patterns of their own, and the numbers run against
    // the strengths: 4 gives 22 and 5 gives 21. The staircase check further down shows the two
    // shapes they draw.
    EXPECT_EQ(RisingPatternFor(22, 4), 22);
    EXPECT_EQ(RisingPatternFor(22, 5), 21);
}

TEST(CatalogueExchanges, JunkExchangeTurnsBothSidesAndSendsTheCountsAcross) {
    BonusBench bench;
    BonusBench::SetGrid(bench.L(), {"01234", "J1J3J", "23412", "30412"});                       // 3 junk
    BonusBench::SetGrid(bench.O(), {"JJJJJ", "JJJJJ", "01234", "12340", "23401"});              // 10 junk
    ASSERT_TRUE(bench.Launch(4, 1));
    // The counts cross over, 3 against 10, while the totals of 20 and 25 blocks stay. Blocks
    // change kind where they stand and none travels between the boards.
    EXPECT_EQ(BonusBench::Count(bench.L(), 'J'), 10);
    EXPECT_EQ(BonusBench::Count(bench.O(), 'J'), 3);
    EXPECT_EQ(BonusBench::Count(bench.L(), '*'), 20);
    EXPECT_EQ(BonusBench::Count(bench.O(), '*'), 25);
    EXPECT_EQ(bench.L().head.playingKind, 2);   // L had fewer junk blocks: this harms it

    // Fewer eligible cells than blocks to receive: the count is cut.
    BonusBench small;
    // L holds four blocks, two of them junk, and is due ten from O. It can take only four, so its
    // whole grid turns to junk. O's ten junk blocks become colours first, and then two of its
    // blocks turn back for the two that L gives.
    BonusBench::SetGrid(small.L(), {"JJ", "0B"});
    BonusBench::SetGrid(small.O(), {"JJJJJ", "JJJJJ"});
    ASSERT_TRUE(small.Launch(4, 1));
    EXPECT_EQ(BonusBench::Count(small.L(), 'J'), 4);   // the two turned colours and the bomb
    EXPECT_EQ(BonusBench::Count(small.O(), 'J'), 2);
}

TEST(CatalogueExchanges, GridsSwapAndSpeedsSwap) {
    BonusBench bench;
    BonusBench::SetGrid(bench.L(), {"01234", "01234"});
    BonusBench::SetGrid(bench.O(), {"J"});
    const std::string l = BonusBench::Grid(bench.L()), o = BonusBench::Grid(bench.O());
    ASSERT_TRUE(bench.Launch(1, 1));
    EXPECT_EQ(BonusBench::Grid(bench.L()), o);
    EXPECT_EQ(BonusBench::Grid(bench.O()), l);
    // The first argument is the sound slot and the second the sound number, so the swap must play
    // sound 84 once on slot 4.
    EXPECT_EQ(bench.SoundCount(4, 84), 1);

    // The speeds are set only now, after the grid swap has ended, on the same bench. This also
    // shows that a second action can start cleanly from the state the first one left.
    bench.L().speed = 2;
    bench.O().speed = 7;
    ASSERT_TRUE(bench.Launch(2, 1));
    EXPECT_EQ(bench.L().speed, 7);
    EXPECT_EQ(bench.O().speed, 2);
}

TEST(CatalogueDisturbances, SpeedsAndLevels) {
    struct Case {
        int code, p, lSpeed, oSpeed, oLevel;
        int wantL, wantO, wantOLevel;
        bool refused;
    };
    // Code 6 adds its strength to O's speed and stops at 9: 3 + 2 = 5, but 8 + 3 gives 9. Code 9
    // takes its strength from O's level and code 24 from L's own speed, both stopping at 0: 1 - 3
    // gives 0. A value already at its limit is a refusal, while one that is merely cut short is
    // not.
    const Case cases[] = {
        {6, 2, 0, 3, 0, 0, 5, 0, false},   {6, 3, 0, 8, 0, 0, 9, 0, false},   {6, 1, 0, 9, 0, 0, 9, 0, true},
        {9, 2, 0, 0, 5, 0, 0, 3, false},   {9, 3, 0, 0, 1, 0, 0, 0, false},   {9, 1, 0, 0, 0, 0, 0, 0, true},
        {24, 2, 5, 0, 0, 3, 0, 0, false},  {24, 3, 1, 0, 0, 0, 0, 0, false},  {24, 1, 0, 4, 0, 0, 4, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code) + " p " + std::to_string(c.p));
        BonusBench bench;
        bench.L().speed = c.lSpeed;
        bench.O().speed = c.oSpeed;
        bench.O().level = c.oLevel;
        ASSERT_TRUE(bench.Launch(c.code, c.p));
        EXPECT_EQ(bench.L().speed, c.wantL);
        EXPECT_EQ(bench.O().speed, c.wantO);
        EXPECT_EQ(bench.O().level, c.wantOLevel);
        EXPECT_EQ(bench.Refused(c.code), c.refused ? 1u : 0u);
    }
    BonusBench bench;
    bench.O().speed = 4;
    ASSERT_TRUE(bench.Launch(12, 1));
    // Only a change is asked for. The test does not fix which speed code 12 gives, so a different
    // choice of value does not break it.
    EXPECT_NE(bench.O().speed, 4);
}

TEST(CatalogueDisturbances, SwapsKeepTheBlocksAndRunAtTheirPeriod) {
    BonusBench full;
    std::vector<std::string> rows(13, "01234");
    BonusBench::SetGrid(full.O(), rows);
    PlayerBoard& l = full.L();
    // The launch is done by hand, with the state saved, the action dispatched and called once,
    // because the timer's period has to be read before the action has run to its end.
    SaveState(l);
    l.boardPhase = 4;
    BonusBehaviour action = Dispatch(l, 7, 1);
    l.behaviour = action;
    action(l);
    EXPECT_EQ(full.O().bonus.action.timer.period, 10u);   // 65 blocks: a swap every 10 ms
    full.Run(3000);
    EXPECT_EQ(BonusBench::Count(full.O(), 'C'), 65);
    // Thirteen equal rows hold each of the five colours 13 times. Swaps may move blocks anywhere,
    // but a colour count other than 13 would mean that one was lost or overwritten.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(BonusBench::Count(full.O(), static_cast<char>('0' + k)), 13);

    BonusBench two;
    BonusBench::SetGrid(two.O(), {"0J1"});
    SaveState(two.L());
    action = Dispatch(two.L(), 7, 1);
    two.L().behaviour = action;
    action(two.L());
    // With few blocks the swaps come slowly: 10 + 63 * 190 / 63 = 200 ms, against 10 ms for the
    // full grid above. The junk block is not counted, since code 7 swaps colours only.
    EXPECT_EQ(two.O().bonus.action.timer.period, 10u + 63u * 190u / 63u);   // 200 ms for two blocks
    two.Run(3000);
    // Two colours can only trade places with each other, so ending as 1J0 means an odd number of
    // exchanges. The junk between them stays put. A change to the period or to the action's length
    // can turn this result round.
    EXPECT_EQ(BonusBench::Grid(two.O()).substr(12 * 6, 5), "1J0..");
}

TEST(CatalogueDisturbances, InversionJunkOnTopAndRoulette) {
    BonusBench inv;
    BonusBench::SetGrid(inv.O(), {"0JB1J"});
    ASSERT_TRUE(inv.Launch(10, 1));
    // A row of Grid is five cells and a slash, hence 6 characters, and row 12 is the bottom one.
    // SetGrid places its rows against the bottom, so a single row lands there.
    const std::string bottom = BonusBench::Grid(inv.O()).substr(12 * 6, 5);
    EXPECT_EQ(bottom[0], 'J');
    EXPECT_EQ(bottom[2], 'B');
    EXPECT_EQ(bottom[3], 'J');
    // The colours that replace junk are drawn, so only their range is checked. Colour to junk and
    // the untouched bomb have one possible result and are compared exactly.
    EXPECT_TRUE(bottom[1] >= '0' && bottom[1] <= '4');
    EXPECT_TRUE(bottom[4] >= '0' && bottom[4] <= '4');

    BonusBench top;
    BonusBench::SetGrid(top.O(), {"J....", "1J...", "J2...", "3B..."});
    ASSERT_TRUE(top.Launch(11, 1));
    // Each column is sorted by itself, and the other blocks keep their order. Column 0 reads J, 1,
    // J, 3 from the top and becomes J, J, 1, 3, while column 1 already has its junk on top and
    // stays.
    EXPECT_EQ(BonusBench::Grid(top.O()).substr(9 * 6), "J..../JJ.../12.../3B.../");
    BonusBench bottomJunk;
    BonusBench::SetGrid(bottomJunk.L(), {"1....", "J2...", "3J..."});
    ASSERT_TRUE(bottomJunk.Launch(30, 1));
    // Code 30 is the mirror of code 11 on the launcher's own grid: column 0 goes from 1, J, 3 to
    // 1, 3, J.
    EXPECT_EQ(BonusBench::Grid(bottomJunk.L()).substr(10 * 6), "1..../32.../JJ.../");

    BonusBench roulette;
    // With a single colour on the grid the roulette has one possible outcome, so the result can be
    // compared exactly whatever is drawn.
    BonusBench::SetGrid(roulette.O(), {"00000"});
    ASSERT_TRUE(roulette.Launch(23, 1));
    EXPECT_EQ(BonusBench::Grid(roulette.O()).substr(12 * 6, 5), "JJJJJ");
}

TEST(CatalogueFreeze, FreezesHoldTheBoardForTheirTimeAndCannotStack) {
    BonusBench bench;
    bench.O().speed = 3;
    // The third argument limits the frames played, here to 10, so that the checks below see the
    // board while it is still frozen.
    ASSERT_TRUE(bench.Launch(8, 1, 10));
    EXPECT_TRUE(bench.O().bonus.frozen);
    EXPECT_EQ(bench.O().boardPhase, 4);
    // While O is frozen, codes 8 and 14, which act on the opponent, are barred to L. Code 25 works
    // on L's own grid and stays open.
    EXPECT_FALSE(CodePermitted(bench.L(), 8));
    EXPECT_FALSE(CodePermitted(bench.L(), 14));
    EXPECT_TRUE(CodePermitted(bench.L(), 25));
    // Launch does not ask CodePermitted, so the second freeze gets as far as its action, which
    // then refuses it.
    ASSERT_TRUE(bench.Launch(8, 2, 10));
    EXPECT_EQ(bench.Refused(8), 1u);
    // 8400 / 16 + 5 is 530 frames of 16 ms, a few more than 8.4 s. The board must be free by then,
    // so the refused second freeze has not lengthened the first.
    bench.Run(8400 / 16 + 5);
    EXPECT_FALSE(bench.O().bonus.frozen);
    EXPECT_TRUE(bench.Settled());
}

TEST(CatalogueRisingRows, RowsRiseAndPushOutTheTop) {
    BonusBench bench;
    BonusBench::SetGrid(bench.O(), {"J...J", ".....", ".....", ".....", ".....", ".....", ".....", ".....",
                                    ".....", ".....", ".....", ".....", "01234"});
    ASSERT_TRUE(bench.Launch(14, 3));
    const std::string g = BonusBench::Grid(bench.O());
    EXPECT_EQ(BonusBench::Count(bench.O(), 'J'), 0);   // the top blocks were pushed out
    // Three rows came in from below, so the old bottom row moved from row 12 to row 9. Rows 10 to
    // 12 are the new ones.
    EXPECT_EQ(g.substr(9 * 6, 5), "01234");
    for (int r = 10; r < 13; ++r)
        for (int c = 0; c < 5; ++c) {
            const char k = g[static_cast<std::size_t>(r * 6 + c)];
            ASSERT_TRUE(k >= '0' && k <= '4');
            if (c > 0) {
                // Neighbours within a new row differ, so a risen row cannot bring a ready line of
                // equal blocks with it.
                EXPECT_NE(k, g[static_cast<std::size_t>(r * 6 + c - 1)]);
            }
        }

    // Strengths 4 and 5 of code 22: junk staircases that fall one way or the other.
    for (auto [p, heights] : {std::pair{4, "54321"}, {5, "12345"}}) {
        BonusBench stairs;
        ASSERT_TRUE(stairs.Launch(22, p));
        std::string h;
        for (int c = 0; c < 5; ++c) {
            int n = 0;
            // CellAt gives null for an empty cell, so each comparison adds 0 or 1 and n ends as
            // the number of blocks in the column.
            for (int r = 0; r < kRows; ++r) n += stairs.O().playfield.CellAt(c, r) != nullptr;
            h += static_cast<char>('0' + n);
        }
        EXPECT_EQ(h, heights) << "p " << p;
        // 5 + 4 + 3 + 2 + 1 = 15, the same as the heights add up to, so the staircase holds
        // nothing but junk.
        EXPECT_EQ(BonusBench::Count(stairs.O(), 'J'), 15);
    }
}

TEST(CatalogueRisingRows, SideColumnsEnterFromTheLaunchersSide) {
    BonusBench bench;
    BonusBench::SetGrid(bench.O(), {"1...2"});
    ASSERT_TRUE(bench.Launch(20, 2));
    const std::string g = BonusBench::Grid(bench.O());
    for (int r = 0; r < kRows; ++r) EXPECT_EQ(g[static_cast<std::size_t>(r * 6)], 'J');
    // The grid shifts one column to the right: the 1 goes from column 0 to column 1, and the 2 in
    // column 4 has nowhere to go.
    EXPECT_EQ(g.substr(12 * 6, 5), "J1...");   // the far column left the grid

    BonusBench mixed;
    ASSERT_TRUE(mixed.Launch(20, 1, 3000, &mixed.O()));   // board 2 pushes into board 1 from the right
    const std::string m = BonusBench::Grid(mixed.L());
    // Strength 1 mixes its column: junk on the even rows 0 to 12, seven blocks, and something else
    // on the odd ones. Strength 2 above is junk throughout.
    for (int r = 0; r < kRows; ++r) EXPECT_EQ(m[static_cast<std::size_t>(r * 6 + 4)] == 'J', r % 2 == 0) << r;
}

TEST(CatalogueJunk, ConversionsAndJunkPiece) {
    BonusBench checker;
    std::vector<std::string> rows(13, "01234");
    BonusBench::SetGrid(checker.O(), rows);
    ASSERT_TRUE(checker.Launch(18, 5));
    // Cells are numbered column x 13 + row. As 13 is odd, the parity flips from one column to the
    // next as well as from row to row, so turning the even cells makes a real checkerboard, 33 of
    // the 65.
    for (int cell = 0; cell < kCells; ++cell)
        EXPECT_EQ(KindAt(checker.O(), cell) == JunkBlock, cell % 2 == 0) << cell;

    BonusBench five;
    BonusBench::SetGrid(five.O(), {"01234", "01234"});
    ASSERT_TRUE(five.Launch(18, 1));
    EXPECT_EQ(BonusBench::Count(five.O(), 'J'), 5);
    BonusBench few;
    BonusBench::SetGrid(few.O(), {"0B"});
    ASSERT_TRUE(few.Launch(18, 3));
    EXPECT_EQ(BonusBench::Count(few.O(), 'J'), 2);   // stops when nothing is left

    BonusBench tops;
    BonusBench::SetGrid(tops.O(), {"0J...", "1J234"});
    ASSERT_TRUE(tops.Launch(18, 4));
    // Strength 4 turns the top block of each column. Column 0 loses its 0 but keeps the 1 below,
    // column 1 has junk on top already and stays, and columns 2 to 4 are one block high.
    EXPECT_EQ(BonusBench::Grid(tops.O()).substr(11 * 6), "JJ.../1JJJJ/");

    BonusBench piece;
    piece.O().preview.shown = {1, JunkBlock, 3};
    piece.O().detonatorPattern = 2;
    ASSERT_TRUE(piece.Launch(17, 1));
    EXPECT_EQ(piece.O().preview.shown, (std::array<BlockKind, 3>{JunkBlock, JunkBlock, JunkBlock}));
    // Turning the piece to junk also disarms the detonator that was set on it; pattern 0 is none.
    EXPECT_EQ(piece.O().detonatorPattern, 0);
}

TEST(CatalogueOwnGrid, LaserCheckerboardCutterAndJunkRemoval) {
    BonusBench laser;
    BonusBench::SetGrid(laser.L(), {"0...."});
    ASSERT_TRUE(laser.Launch(25, 3));
    EXPECT_EQ(BonusBench::Count(laser.L(), '*'), 0);
    EXPECT_EQ(laser.SoundCount(4, 2), 1);   // one row burned, then the bottom row was empty
    BonusBench three;
    BonusBench::SetGrid(three.L(), {"0....", "1....", "2....", "J...."});
    ASSERT_TRUE(three.Launch(25, 2));
    // Each burned row lets the grid sink by one. The J goes first, then the 2 that has dropped
    // into row 12, and the 0 and the 1 end two rows lower.
    EXPECT_EQ(BonusBench::Grid(three.L()).substr(11 * 6), "0..../1..../");

    BonusBench checker;
    BonusBench::SetGrid(checker.L(), {"J0J..", "1J2.."});
    ASSERT_TRUE(checker.Launch(25, 7));
    // Even cells (column x 13 + row): (0,12) and (2,12) go, (1,11) goes; gravity packs the rest.
    EXPECT_EQ(BonusBench::Count(checker.L(), '*'), 3);
    // Blocks taken by a bonus leave no chain step behind on the board.
    EXPECT_EQ(checker.L().chainStep, 0);

    BonusBench junk;
    BonusBench::SetGrid(junk.L(), {"J....", "0...."});
    ASSERT_TRUE(junk.Launch(28, 1));
    EXPECT_EQ(BonusBench::Grid(junk.L()).substr(11 * 6), "...../0..../");

    BonusBench turn;
    BonusBench::SetGrid(turn.L(), {"J.J.0"});
    ASSERT_TRUE(turn.Launch(27, 1));
    // Code 27 turns junk into bombs in place, whereas code 28 above takes the junk away. The
    // colour block is left alone.
    EXPECT_EQ(BonusBench::Grid(turn.L()).substr(12 * 6, 5), "B.B.0");

    BonusBench mix;
    BonusBench::SetGrid(mix.L(), {"0....", "1J...", "2B3.4"});
    ASSERT_TRUE(mix.Launch(25, 8));
    // Count with '*' takes in junk and bombs too: 1 + 2 + 4 = 7 blocks before the mix and after
    // it.
    EXPECT_EQ(BonusBench::Count(mix.L(), '*'), 7);
    for (int c = 0; c < 5; ++c)   // packed at the bottom
        for (int r = 1; r < kRows; ++r)
            if (mix.L().playfield.CellAt(c, r - 1)) {
                EXPECT_TRUE(mix.L().playfield.CellAt(c, r));
            }
}

// The bottom laser's beam and its fire burn along row 12 for as long as the grid sinks, through
// every row it burns, and both go when the action ends.
TEST(CatalogueOwnGrid, BottomLaserBurnsItsBeamUntilTheLastRow) {
    BonusBench bench;
    BonusBench::SetGrid(bench.L(), {"0....", "1....", "2...."});
    PlayerBoard& l = bench.L();
    // Started by hand like the swaps above, since the beam has to be watched frame by frame while
    // the action is running.
    SaveState(l);
    const BonusBehaviour action = Dispatch(l, 25, 2);
    l.behaviour = action;
    action(l);
    const auto burning = [&](BonusVisualKind kind) {
        return std::count_if(l.bonus.visuals.begin(), l.bonus.visuals.end(), [&](const BonusVisual& v) {
            return v.kind == kind && v.cell == CellIndex(0, kRows - 1);
        });
    };
    // 12 steps of 48 ms are 576 ms, or 36 frames of 16 ms, so 40 frames reach into the second row.
    // A count of exactly 1 catches both a beam dropped between rows and one added a second time.
    for (int frame = 0; frame < 40; ++frame) {   // past the first row (12 steps of 48 ms)
        ASSERT_EQ(burning(BonusVisualKind::RowLaser), 1) << frame;
        ASSERT_EQ(burning(BonusVisualKind::LineExplosion), 1) << frame;
        EXPECT_FALSE(VisualsRunning(l)) << "nothing waits for the burn";
        bench.match->Update(16);
    }
    bench.Run(3000);
    EXPECT_EQ(BonusBench::Grid(l).substr(12 * 6, 5), "0....");
    EXPECT_EQ(burning(BonusVisualKind::RowLaser), 0);
    EXPECT_EQ(burning(BonusVisualKind::LineExplosion), 0);
}

TEST(CatalogueOwnGrid, ColumnCutterDrawsOnlyBetweenEqualTallestColumns) {
    // In the first grid columns 1 and 3 are both three high, so one random draw settles the tie.
    // In the second, column 3 is only two high and column 1 wins without a draw.
    for (auto [rows, draws] : {std::pair{std::vector<std::string>{".1.2.", ".1.2.", "01234"}, 1},
                               {std::vector<std::string>{".1...", ".1.2.", "01234"}, 0}}) {
        BonusBench bench;
        BonusBench::SetGrid(bench.L(), rows);
        PlayerBoard& l = bench.L();
        SaveState(l);
        const BonusBehaviour action = Dispatch(l, 29, 1);
        l.behaviour = action;
        // The number of draws is part of the behaviour: one draw too many would shift every later
        // value of the same random sequence, and a match could no longer be played again the same.
        const std::uint64_t before = MatchRandom.draws;
        action(l);
        EXPECT_EQ(MatchRandom.draws - before, static_cast<std::uint64_t>(draws));
        const int column = l.bonus.action.list[0];
        EXPECT_TRUE(column == 1 || column == 3);
        bench.Run(3000);
        // The grids hold 9 and 8 blocks, and the cut column takes three of them in both cases.
        EXPECT_EQ(BonusBench::Count(l, '*'), draws == 1 ? 9 - 3 : 8 - 3);
        for (int r = 0; r < kRows; ++r) EXPECT_EQ(l.playfield.CellAt(column, r), nullptr);
    }
}

TEST(CatalogueDetonators, ArmAndLoadBombsIntoTheNextPiece) {
    struct Case {
        int code, p, pattern;
        std::array<bool, 3> bombs;
    };
    // The pattern follows from the code alone, while the strength decides the bombs: 31 at
    // strength 1 loads the bottom block, and at strength 2 the top one as well. Code 34 at
    // strength 2 arms pattern 4 without loading a bomb.
    for (const Case& c : {Case{31, 1, 1, {false, false, true}}, Case{31, 2, 1, {true, false, true}},
                          Case{32, 1, 2, {true, true, true}}, Case{33, 1, 3, {false, false, true}},
                          Case{34, 2, 4, {false, false, false}}}) {
        BonusBench bench;
        bench.L().preview.shown = {0, 1, 2};
        ASSERT_TRUE(bench.Launch(c.code, c.p));
        EXPECT_EQ(bench.L().detonatorPattern, c.pattern);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(bench.L().preview.shown[i] == BombBlock, c.bombs[i]) << c.code;
    }
}

TEST(CatalogueTimedEffects, TargetsDurationsAndRepeats) {
    struct Case {
        int code;
        bool onLauncher;
        std::uint32_t ms;
    };
    for (const Case& c : {Case{35, true, 48000}, Case{36, false, 48000}, Case{42, true, 36000}, Case{43, true, 12000},
                          Case{48, false, 48000}, Case{49, true, 48000}, Case{52, true, 24000}, Case{57, false, 36000}}) {
        SCOPED_TRACE(c.code);
        BonusBench bench;
        ASSERT_TRUE(bench.Launch(c.code, 1));
        PlayerBoard& target = c.onLauncher ? bench.L() : bench.O();
        EXPECT_EQ(target.effect, c.code);
        EXPECT_EQ(target.effectTimer.period, c.ms);
        EXPECT_EQ((c.onLauncher ? bench.O() : bench.L()).effect, 0);
        // The same effect is still running on its target, so the second launch is refused and does
        // not start it afresh.
        ASSERT_TRUE(bench.Launch(c.code, 1));
        EXPECT_EQ(bench.Refused(c.code), 1u);
    }
}

// Code 37 raises the opponent's threshold: three in a row stay, four go, and that first clearing
// pass ends the effect (sound 5 on the opponent's slot).
TEST(CatalogueTimedEffects, HighThresholdNeedsFourBlocksUntilTheFirstClearingPass) {
    BonusBench bench;
    ASSERT_TRUE(bench.Launch(37, 1));
    PlayerBoard& o = bench.O();
    EXPECT_EQ(o.effect, 37);
    // A line goes when it is longer than the threshold. At 3 a line of three stays and one of four
    // goes; at the usual 2, three are enough.
    EXPECT_EQ(o.lineThreshold, 3);
    // Runs one clearing pass from ResolveStart until the board would go back to play, with 400
    // frames as a guard against a pass that does not end. Then it parks the board in IdleState, so
    // that no piece comes into the grid between the two passes.
    auto resolve = [&] {
        o.boardPhase = 1;
        o.behaviour = &ResolveStart;
        for (int i = 0; i < 400 && o.behaviour != &PlayingState; ++i) bench.match->Update(16);
        o.behaviour = &IdleState;
    };
    BonusBench::SetGrid(o, {"000.."});
    resolve();
    EXPECT_EQ(BonusBench::Count(o, 'C'), 3) << "a line of three stays";
    // A pass that removes nothing does not use the effect up.
    EXPECT_EQ(o.effect, 37);
    BonusBench::SetGrid(o, {"0000."});
    resolve();
    EXPECT_EQ(BonusBench::Count(o, 'C'), 0) << "a line of four goes";
    EXPECT_EQ(o.effect, 0);
    EXPECT_EQ(o.lineThreshold, 2);
    EXPECT_EQ(bench.SoundCount(10, 5), 1);
}

// A duel launched while an older effect timer runs (here the launcher's shield) is not ended when
// that timer would have run out: the older effect ends as the duel starts.
TEST(CatalogueTimedEffects, ADuelOutlivesAnOlderEffectTimer) {
    BonusBench bench;
    ASSERT_TRUE(bench.Launch(51, 1));   // shield, 12 s
    ASSERT_TRUE(bench.L().hasEffectTimer);
    ASSERT_TRUE(bench.Launch(38, 1));   // points duel, at least 24 s
    EXPECT_FALSE(bench.L().hasEffectTimer);
    // 14 s lies past the shield's 12 s and well before the duel's 24 s, so a leftover shield timer
    // would have ended the duel by now.
    for (int i = 0; i < 14000 / 16; ++i) bench.match->Update(16);
    EXPECT_EQ(bench.L().effect, 38);
    EXPECT_EQ(bench.O().effect, 38);
}

TEST(CatalogueJunkBlast, DetonationsUnderEffect36TurnBlocksIntoJunk) {
    BonusBench bench;
    PlayerBoard& b = bench.L();
    BonusBench::SetGrid(b, {"0....", "1B2..", "34..."});
    // Effect 36 is put on the board directly, without a launch by the other side, and pattern 1
    // makes the bomb act along its row when the clearing pass starts.
    StartEffect(b, 36, 48000);
    b.detonatorPattern = 1;
    b.boardPhase = 1;
    b.behaviour = &ResolveStart;
    for (int i = 0; i < 400 && b.behaviour != &PlayingState; ++i) bench.match->Update(16);
    // The row through the bomb is junk (the bomb too); nothing was removed.
    EXPECT_EQ(BonusBench::Grid(b).substr(10 * 6), "0..../JJ.../34J../");
}

} // namespace
} // namespace z3::test
