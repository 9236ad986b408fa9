/*
 * Checks which blocks a match grid gives up, first as a scan of a drawn picture, then on a whole
 * board. The two case tables share one test body, which compares three totals from ScanClears:
 * points, removed cells and figures. The later tests fill a fixture's board and call ClearCheck,
 * then read what it left behind in block states, figure pictures, random draws and bomb parts. One
 * test drives the match itself, because the wait for explosions unfolds over many updates.
 */
#include <gtest/gtest.h>

#include "match/rules/board_behaviours.h"
#include "match/rules/clear_check.h"
#include "match_fixture.h"

namespace z3 {
namespace {

using test::GridOf;

// A run must be longer than threshold to clear: with 2, three blocks go; with 3, it takes four.
// Points adds figure points and lines together, while removed counts cells, so a cell shared by
// two runs counts once: the L shape removes 3 + 3 - 1 = 5.
struct ClearCase {
    const char* name;
    std::vector<std::string> picture;
    int threshold;
    int points;
    int removed;
    int figures;
};

// Counts the non-zero entries and does not add them up, so a figure id above 1 in the figure grid
// still counts as one figure.
int Count(const std::array<std::uint8_t, kCells>& a) {
    int n = 0;
    for (auto v : a) n += v != 0;
    return n;
}

class ScanClearsTest : public ::testing::TestWithParam<ClearCase> {};

TEST_P(ScanClearsTest, FindsWhatTheRulesClear) {
    const ClearCase& c = GetParam();
    const ClearScan scan = ScanClears(GridOf(c.picture), c.threshold);
    // The sum also catches a shape scored twice. Five 3s in a row must give the figure's 3 points
    // alone; a line counted on top would make 4.
    EXPECT_EQ(scan.figurePoints + scan.lines, c.points);
    EXPECT_EQ(Count(scan.removal), c.removed);
    EXPECT_EQ(Count(scan.figureGrid), c.figures);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScanClearsTest,
    ::testing::Values(
        ClearCase{"Row", {"000.."}, 2, 1, 3, 0},
        ClearCase{"Column", {"0....", "0....", "0...."}, 2, 1, 3, 0},
        ClearCase{"DownRight", {"0....", ".0...", "..0.."}, 2, 1, 3, 0},
        ClearCase{"DownLeft", {"....0", "...0.", "..0.."}, 2, 1, 3, 0},
        ClearCase{"FourInARowCountsOnce", {"1111."}, 2, 1, 4, 0},
        ClearCase{"FiveInAColumnCountsOnce", {"2....", "2....", "2....", "2....", "2...."}, 2, 1, 5, 0},
        ClearCase{"LShapeIsOneLine", {"0....", "0....", "000.."}, 2, 1, 5, 0},
        ClearCase{"TShapeCrossingCountsFirstOnly", {"000..", ".0...", ".0..."}, 2, 1, 5, 0},
        ClearCase{"TwoSeparateLines", {"000..", "....1", "....1", "....1"}, 2, 2, 6, 0},
        ClearCase{"TwoDoesNotClear", {"00...", "0...."}, 2, 0, 0, 0},
        ClearCase{"JunkAndBombsNeverClear", {"JJJ..", "BBB.B", "J...B", "J...B"}, 2, 0, 0, 0},
        ClearCase{"JunkBreaksARun", {"00J00"}, 2, 0, 0, 0},
        ClearCase{"ThresholdThreeNeedsFour", {"000.."}, 3, 0, 0, 0},
        ClearCase{"ThresholdThreeFour", {"0000."}, 3, 1, 4, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The shapes as drawn in the figure table, each alone on the grid.
INSTANTIATE_TEST_SUITE_P(
    Figures, ScanClearsTest,
    ::testing::Values(
        ClearCase{"Infini", {".0.0.", "0.0.0", ".0.0."}, 2, 7, 7, 1},
        ClearCase{"Croix", {".0...", "000..", ".0..."}, 2, 6, 5, 1},
        ClearCase{"X", {"0.0..", ".0...", "0.0.."}, 2, 5, 5, 1},
        ClearCase{"FlecheDroite", {"0....", ".0...", "..0..", ".0...", "0...."}, 2, 4, 5, 1},
        ClearCase{"FlecheGauche", {"..0..", ".0...", "0....", ".0...", "..0.."}, 2, 4, 5, 1},
        ClearCase{"FlecheHaut", {"..0..", ".0.0.", "0...0"}, 2, 4, 5, 1},
        ClearCase{"FlecheBas", {"0...0", ".0.0.", "..0.."}, 2, 4, 5, 1},
        ClearCase{"MoinsNotALine", {"33333"}, 2, 3, 5, 1},
        ClearCase{"DiamantKeepsItsMiddle", {".0...", "010..", ".0..."}, 2, 2, 4, 1},
        ClearCase{"DiamantWithEmptyMiddle", {".0...", "0.0..", ".0..."}, 2, 2, 4, 1},
        ClearCase{"FullDiamondIsACroix", {".0...", "000..", ".0..."}, 2, 6, 5, 1},
        ClearCase{"FigureIgnoresThreshold", {".0...", "000..", ".0..."}, 3, 6, 5, 1},
        ClearCase{"OverlappingFigureEarnsNothing", {".0...", "000..", ".000.", "..0.."}, 2, 6, 8, 1},
        ClearCase{"JunkFigureNeverMatches", {".J...", "JJJ..", ".J..."}, 2, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The four picture rows land on grid rows 9 to 12. Five CROIX blocks and three line blocks go, 8
// in all, and the 1 at (0, 9) survives.
TEST(ClearCheckTest, MarksFigureBlocksStartsAnimationsAndBursts) {
    test::MatchFixture f;
    PlayerBoard& board = f.board();
    // A CROIX of 2s centred at (1, 10) and a line of 4s under it.
    test::MatchFixture::Fill(board.playfield, {"12...", "222..", ".2...", "444.."});
    // Taken after the set-up, so that the difference covers ClearCheck alone: 5 x 13 + 3 x 17 =
    // 116 draws.
    const std::uint64_t drawsBefore = f.rng.draws;
    const ClearResult r = ClearCheck(board, 2);

    EXPECT_TRUE(r.found);
    EXPECT_TRUE(r.figureFound);
    EXPECT_TRUE(r.lineCounted);
    EXPECT_EQ(r.points, 6 + 1);
    EXPECT_EQ(r.figuresCounted, 1);
    EXPECT_EQ(r.blocksRemoved, 8u);
    const Playfield& p = board.playfield;
    // A figure's blocks lose their colour to FigureMark, while the blocks of a plain line keep
    // their kind, as the 4 below shows.
    EXPECT_EQ(p.CellAt(1, 10)->kind, FigureMark);
    EXPECT_EQ(p.CellAt(1, 10)->state, BlockState::Dying);
    EXPECT_EQ(p.CellAt(1, 10)->removal, RemovalStyle::Figure);
    EXPECT_EQ(p.CellAt(0, 12)->kind, 4);
    EXPECT_EQ(p.CellAt(0, 12)->removal, RemovalStyle::Normal);
    EXPECT_EQ(p.CellAt(0, 9)->state, BlockState::Normal);  // the other colour stays
    ASSERT_EQ(p.figurePictures.size(), 1u);
    EXPECT_EQ(p.figurePictures[0].figureId, 1);
    EXPECT_EQ(p.figurePictures[0].cell, CellIndex(0, 9));  // top-left of its bounding box
    // One figure burst (1 + 2 x 6 draws) per figure block and one arena-0 burst (1 + 2 x 8) per
    // plain block: the draw count is part of the match's draw sequence.
    EXPECT_EQ(f.rng.draws - drawsBefore, 5u * 13u + 3u * 17u);
}

// Updates single blocks directly and never the board, so nothing takes a dead block out of the
// grid while its time is measured. The bottom row of 1s supplies the plain block, and the DIAMANT
// of 0s above it the figure block.
TEST(ClearCheckTest, RemovalAnimationsEndInDeadBlocks) {
    test::MatchFixture f;
    PlayerBoard& board = f.board();
    test::MatchFixture::Fill(board.playfield, {".0...", "0.0..", ".0...", "111.."});
    ClearCheck(board, 2);
    int ms = 0;
    while (board.playfield.CellAt(0, 12)->state != BlockState::Dead) {
        board.playfield.CellAt(0, 12)->Update(12);
        ms += 12;
    }
    EXPECT_EQ(ms, 50 * 12);  // 25 ticks of brightening, 25 of fading
    ms = 0;
    // The top of the DIAMANT, fed 10 ms at a time: 102 updates make 1020 ms, against 600 ms for
    // the plain block.
    while (board.playfield.CellAt(1, 9)->state != BlockState::Dead) {
        board.playfield.CellAt(1, 9)->Update(10);
        ms += 10;
    }
    EXPECT_EQ(ms, (34 + 34 + 34) * 10);  // a figure's blocks glow longer
}

// A cleared line leaves an explosion over each of its cells, and the removal wait of resolving
// lasts until the explosions have run, not only until the blocks have faded.
TEST(ClearCheckTest, RemovalWaitsForTheExplosionsOfTheLine) {
    test::MatchFixture f;
    f.match->startSignal = 1;
    PlayerBoard& board = f.board();
    test::MatchFixture::Fill(board.playfield, {"000.."});
    // Puts the board straight into resolving, with no piece to drop first; the single Update that
    // follows must already start the clear.
    board.boardPhase = 1;
    board.behaviour = &ResolveStart;
    f.match->Update(10);
    // Stops the test here if no explosion started, since the wait measured below would then mean
    // nothing.
    ASSERT_TRUE(board.playfield.explosions[Cell(1, 12)].running);
    int ms = 0, deadAt = -1;
    // The cell empties when the removal is carried out. The 5000 ms limit ends the loop if that
    // never happens.
    while (board.playfield.CellAt(0, 12) && ms < 5000) {
        // Keeps the first moment at which no block is dying any more, while the block still
        // occupies its cell. The gap between deadAt and the final ms is the extra wait for the
        // explosions.
        if (deadAt < 0 && !board.playfield.AnyDying()) deadAt = ms;
        f.match->Update(10);
        ms += 10;
    }
    EXPECT_GE(deadAt, 0);
    EXPECT_GT(ms, deadAt) << "the dead blocks wait for the explosions";
    EXPECT_GE(ms, static_cast<int>(kExplosionFrames * kExplosionFrameMs));
    EXPECT_FALSE(board.playfield.AnyExplosionRunning());
}

// Junk, a lone colour and a bomb block form no line or figure, so whatever is removed here is due
// to the bomb parts laid over them.
TEST(ClearCheckTest, BombPartsTakeAnyBlockUnderThem) {
    test::MatchFixture f;
    PlayerBoard& board = f.board();
    test::MatchFixture::Fill(board.playfield, {"J1B.."});
    for (int c = 0; c < 3; ++c) board.playfield.bombCells[Cell(c, 12)].present = true;
    const ClearResult r = ClearCheck(board, 2);
    EXPECT_TRUE(r.found);
    // Blocks taken by bomb parts set found but earn nothing: no line is counted and no points are
    // given.
    EXPECT_FALSE(r.lineCounted);
    EXPECT_EQ(r.points, 0);
    EXPECT_EQ(r.blocksRemoved, 3u);
    EXPECT_TRUE(board.playfield.bombCells[Cell(0, 12)].dying);
}

} // namespace
} // namespace z3
