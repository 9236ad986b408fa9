/*
 * Drives single boards of a match, frame by frame, and checks how pieces are timed, spawned,
 * moved, locked and drawn. Most cases set up the grid by hand, feed presses into the board's press
 * counts and call the match's Update with a chosen number of milliseconds, then read the playfield
 * back. Short updates of 0 or 1 ms let a press or a lock act with hardly any fall mixed in. The
 * timer cases need no match, and the drawing cases work on the preview alone. Blocks appear in a
 * piece as indices 0 to 2, from top to bottom.
 */
#include <gtest/gtest.h>

#include "match/rules/board_behaviours.h"
#include "match/rules/match_timer.h"
#include "match/rules/piece_control.h"
#include "match/rules/piece_draw.h"
#include "match_fixture.h"

namespace z3 {
namespace {

using test::MatchFixture;

// A fixture whose first board is in play with a chosen grid and nothing spawned yet.
struct PlayingBoard : MatchFixture {
    // The fixture has to reach the start first: the lines after it undo what that run left behind,
    // so a different order would hand the test a used grid or a piece already falling.
    explicit PlayingBoard(MatchSettings s = {}) : MatchFixture(s) {
        RunUntilStart();
        // Back to no piece, on an empty grid, with the first board alone in play.
        b().playfield.piece.reset();
        Fill(b().playfield, {});
        board(2).behaviour = nullptr;
    }
    PlayerBoard& b() { return board(1); }
    int PieceRow() const { return (match->Board(1).playfield.piece->y - kBoardY) / kCellSize; }
    // Measured from the first board's left edge, so it is meaningless for the second board. Both
    // helpers read through the optional piece and need one to be present.
    int PieceColumn() const { return (match->Board(1).playfield.piece->x - kBoardX[0]) / kCellSize; }
};

TEST(MatchTimerTest, RoundedStepsCarryTheirDebt) {
    // 7 ms per pixel at 16-ms frames: 16/7 = 2.29 rounds to 2, and time taken early is paid back.
    MatchTimer t;
    t.Reset(7);
    std::vector<std::uint32_t> steps;
    for (int i = 0; i < 4; ++i) {
        t.Advance(16);
        steps.push_back(t.RoundedSteps());
    }
    EXPECT_EQ(steps, (std::vector<std::uint32_t>{2, 3, 2, 2}));
    // Starts from the 9 steps already taken above, so the loop's 696 frames complete 700, worth
    // 1600 pixels.
    std::uint32_t total = 9;
    for (int i = 0; i < 696; ++i) {
        t.Advance(16);
        total += t.RoundedSteps();
    }
    EXPECT_NEAR(total, 700 * 16 / 7, 1);  // no drift over time
}

// The first 50 ms are dropped entirely. Then 20 ms is too little for a step, 40 ms gives one and
// leaves 10, and 10 + 50 = 60 gives two.
TEST(MatchTimerTest, SkipSwallowsTheFirstFrame) {
    MatchTimer t;
    t.Reset(30, true);
    std::vector<std::uint32_t> steps;
    for (std::uint32_t d : {50u, 20u, 20u, 50u}) {
        t.Advance(d);
        steps.push_back(t.Step());
    }
    EXPECT_EQ(steps, (std::vector<std::uint32_t>{0, 0, 1, 2}));
}

TEST(FallTest, NightmareTopSpeedMovesTwoPixelsPerFrame) {
    MatchSettings s;
    s.gameLevel = 4;
    s.startSpeed = 9;
    PlayingBoard f(s);
    f.b().playfield.piece.reset();
    f.match->Update(16);  // spawn; the new piece's timer skips this frame
    const int y0 = f.b().playfield.piece->y;
    // A new piece begins wholly above the grid, its lower edge on the grid's top.
    EXPECT_EQ(y0, kBoardY - kPieceHeight);
    EXPECT_EQ(f.b().playfield.piece->fallTimer.period, 7u);
    f.match->Update(16);
    EXPECT_EQ(f.b().playfield.piece->y - y0, 2);
}

// Only the top cell of the chosen column decides. A blocked column other than 2 falls back to 2,
// and the player tops out when column 2 itself is wanted and blocked; a blocked column 2 does not
// matter while another free one is chosen.
TEST(SpawnTest, SpawnColumnAndTopOut) {
    struct Case {
        const char* name;
        std::vector<std::string> grid;
        int spawnColumn;
        int expectColumn;
        bool toppedOut;
    };
    const Case cases[] = {
        {"EmptyGrid", {}, 2, 2, false},
        {"Column2Blocked", {"..J.."}, 2, 2, true},  // a one-row picture fills row 12 only
        {"OtherColumnBlockedFallsBackTo2", {}, 3, 2, false},
        {"OtherColumnFree", {}, 4, 4, false},
        {"OtherColumnFreeDespiteColumn2", {}, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayingBoard f;
        Playfield& p = f.b().playfield;
        // The case's name picks the cell to block, so a renamed case must be renamed here too or
        // its top row stays empty.
        if (std::string(c.name) == "Column2Blocked") {
            p.cells[CellIndex(2, 0)] = Block{};
        } else if (std::string(c.name) == "OtherColumnBlockedFallsBackTo2") {
            p.cells[CellIndex(3, 0)] = Block{};
        } else if (std::string(c.name) == "OtherColumnFreeDespiteColumn2") {
            p.cells[CellIndex(2, 0)] = Block{};
        }
        p.spawnColumn = c.spawnColumn;
        SpawnPiece(f.b(), 0, 1, 2, 0);
        EXPECT_EQ(f.PieceColumn(), c.expectColumn);
        EXPECT_EQ(p.toppedOut != 0, c.toppedOut);
        EXPECT_EQ(p.spawnColumn, 2);  // a changed spawn column lasts one piece
    }
}

// With the stack's top at row 2 the piece rests on rows -1 to 1, so two blocks fit in the grid;
// with the top at row 1 only one does. Neither ends the player at the moment of locking.
TEST(LockTest, PieceRestingHighLosesOnlyTheBlocksAboveTheGrid) {
    struct Case {
        int stackTop;      // first occupied row of column 2 (13 = empty column)
        int blocksLocked;
        bool out;
    };
    for (const Case c : {Case{13, 3, false}, Case{2, 2, false}, Case{1, 1, false}}) {
        SCOPED_TRACE(c.stackTop);
        PlayingBoard f;
        Playfield& p = f.b().playfield;
        for (int r = c.stackTop; r < kRows; ++r) p.cells[CellIndex(2, r)] = Block{JunkBlock};
        int before = 0;
        for (auto& cell : p.cells) before += cell.has_value();
        f.b().preview.Show(0, 1, 2);
        f.match->Update(16);             // the spawn takes any waiting DOWN: drop after it
        f.b().presses.Press(ActDown);
        // Stops on the very frame the piece locks, before resolving can change the cell count. The
        // limit of 2000 frames keeps a piece that never lands from hanging the test.
        for (int i = 0; i < 2000 && f.b().boardPhase == 0 && f.b().active; ++i) f.match->Update(16);
        int after = 0;
        for (auto& cell : p.cells) after += cell.has_value();
        EXPECT_EQ(after - before, c.blocksLocked);
        EXPECT_EQ(f.b().active == 0, c.out);
        EXPECT_EQ(f.b().boardPhase, 1);
    }
}

TEST(LockTest, FullColumnTwoEndsThePlayer) {
    PlayingBoard f;
    Playfield& p = f.b().playfield;
    for (int r = 0; r < kRows; ++r) p.cells[CellIndex(2, r)] = Block{JunkBlock};
    f.match->Update(16);
    EXPECT_EQ(p.toppedOut, 1u);
    EXPECT_EQ(f.b().active, 0u);
    EXPECT_EQ(f.b().behaviour, &IdleState);
    EXPECT_FALSE(p.piece.has_value());
}

TEST(MoveTest, WallsAndStacksLimitSidewaysMoves) {
    PlayingBoard f;
    Playfield& p = f.b().playfield;
    f.match->Update(16);  // spawn
    ASSERT_TRUE(p.piece);
    // Two presses reach column 0 from the spawn column 2; the other two meet the wall and must be
    // used up rather than wait.
    for (int i = 0; i < 4; ++i) f.b().presses.Press(ActLeft);
    for (int i = 0; i < 4; ++i) f.match->Update(1);
    EXPECT_EQ(f.PieceColumn(), 0);  // the wall holds it; the extra presses are taken
    EXPECT_EQ(f.b().presses.count[ActLeft], 0);

    for (int i = 0; i < 6; ++i) f.b().presses.Press(ActRight);
    for (int i = 0; i < 6; ++i) f.match->Update(1);
    EXPECT_EQ(f.PieceColumn(), 4);

    // Bring the piece into rows 4..6, then stack column 3 at row 6 only: between rows a move
    // needs every row the piece touches free.
    p.piece->y = p.y + 4 * kCellSize;
    p.cells[CellIndex(3, 6)] = Block{JunkBlock};
    EXPECT_FALSE(CanMoveLeft(f.b()));
    // Now the piece covers rows 7 to 9, just under the block in row 6.
    p.piece->y = p.y + 7 * kCellSize;
    EXPECT_TRUE(CanMoveLeft(f.b()));
    p.piece->y = p.y + 7 * kCellSize - 1;  // between rows: it touches rows 6..9
    EXPECT_FALSE(CanMoveLeft(f.b()));
}

TEST(MoveTest, PermuteRotatesUpwardsAndDropIsFinal) {
    PlayingBoard f;
    f.b().preview.Show(0, 1, 2);
    f.match->Update(16);
    // This refers into the playfield's optional, so it holds only while the same piece is falling;
    // the updates below must not be long enough to land it.
    FallingPiece& piece = *f.b().playfield.piece;
    f.b().presses.Press(ActPermute);
    f.match->Update(1);
    EXPECT_EQ(piece.blocks[0].kind, 1);
    EXPECT_EQ(piece.blocks[1].kind, 2);
    EXPECT_EQ(piece.blocks[2].kind, 0);

    f.b().presses.Press(ActDown);
    f.match->Update(1);
    EXPECT_TRUE(piece.dropping);
    EXPECT_EQ(piece.fallTimer.period, kDropInterval);
    SetSpeed(f.b(), 9);  // a level up no longer changes a dropping piece
    EXPECT_EQ(piece.fallTimer.period, kDropInterval);
    EXPECT_EQ(f.b().speed, 9);
}

// No time passes, so no fall step is due, yet the landing check must still run and lock the piece.
TEST(MoveTest, ZeroDeltaStillLocksARestingPiece) {
    PlayingBoard f;
    Playfield& p = f.b().playfield;
    f.match->Update(16);
    p.piece->y = p.y + 10 * kCellSize;  // bottom block in row 12
    f.match->Update(0);
    EXPECT_FALSE(p.piece.has_value());
    EXPECT_EQ(f.b().boardPhase, 1);
    EXPECT_NE(p.CellAt(2, 12), nullptr);
}

TEST(MoveTest, PressesDuringResolvingActOnTheNextPieceExceptDown) {
    PlayingBoard f;
    Playfield& p = f.b().playfield;
    f.match->Update(16);
    p.piece->y = p.y + 10 * kCellSize;
    f.match->Update(0);  // locks; the board resolves from the next frame
    ASSERT_EQ(f.b().boardPhase, 1);
    f.b().presses.Press(ActLeft);
    f.b().presses.Press(ActDown);
    // Presses made while no piece exists stay counted, so the left press moves the next piece from
    // column 2 to 1. The down press is cleared at the spawn, otherwise the new piece would drop at
    // once.
    for (int i = 0; i < 100 && f.b().boardPhase != 0; ++i) f.match->Update(16);
    f.match->Update(16);  // the next piece comes in the following frame
    ASSERT_TRUE(p.piece.has_value());
    EXPECT_EQ(f.PieceColumn(), 1);
    EXPECT_FALSE(p.piece->dropping);
    EXPECT_EQ(f.b().presses.count[ActDown], 0);
}

// Kinds below 5 are the ordinary ones. Each check must hold for every one of 600 draws, since a
// single lucky draw would prove little.
TEST(PieceDrawTest, EffectsShapeTheNextPieces) {
    struct Case {
        int effect;
        bool (*check)(const std::array<BlockKind, 3>&);
    };
    const Case cases[] = {
        {0, [](const auto& k) { return k[0] < 5 && k[1] < 5 && k[2] < 5; }},
        {43, [](const auto& k) { return k[0] == k[1] && k[1] == k[2] && k[0] < 5; }},
        {42, [](const auto& k) { return k[1] == k[2] && k[0] < 5 && k[1] < 5; }},
        {47, [](const auto& k) { return k[0] != k[1] && k[1] != k[2] && k[0] != k[2]; }},
        {46, [](const auto& k) { return k[2] == JunkBlock && k[0] < 5 && k[1] < 5; }},
        {35, [](const auto& k) { return k[0] != JunkBlock && k[1] != JunkBlock && k[2] != JunkBlock; }},
        {41, [](const auto& k) { return k[0] != BombBlock && k[1] != BombBlock && k[2] != BombBlock; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        MatchFixture f;
        f.board().effect = c.effect;
        int special = 0;
        for (int i = 0; i < 600; ++i) {
            DrawPending(f.board());
            const auto& k = f.board().preview.pending;
            EXPECT_TRUE(c.check(k));
            for (BlockKind b : k) special += b == JunkBlock || b == BombBlock;
        }
        // Effect 35 rules out junk and 41 rules out bombs, so the count holds just the other
        // special kind: 600 draws of 3 blocks make 1800, and a sixth of that is 300.
        if (c.effect == 35 || c.effect == 41) {
            EXPECT_NEAR(special, 300, 60);  // about one in six
        }
    }
}

TEST(PieceDrawTest, PreviewShowsTheNextPieceAndDecidesTheOneAfter) {
    MatchFixture f;
    PlayerBoard& b = f.board();
    const auto pending = b.preview.pending;
    RunPreviewCycle(b);
    EXPECT_EQ(b.preview.shown, pending);
    // Replacing the shown piece pushes it back to pending instead of losing it, so pending again
    // equals the copy taken before the cycle.
    b.preview.Replace(6, 6, 6);
    EXPECT_EQ(b.preview.pending, pending);
    EXPECT_EQ(b.preview.shown, (std::array<BlockKind, 3>{6, 6, 6}));
}

} // namespace
} // namespace z3
