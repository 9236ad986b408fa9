/*
 * Follows a bomb blast from its spreading arms to the cleared grid, then two effects that alter
 * the falling piece. The first test calls the detonation directly on a bare grid; the others set
 * up a board's state by hand and let match updates carry it on. Board 2 loses its behaviour there,
 * so that its own play does not mix into the recorded sounds or the draw count.
 */
#include <gtest/gtest.h>

#include "match/rules/board_behaviours.h"
#include "match/rules/detonation.h"
#include "match/rules/piece_control.h"
#include "match_fixture.h"

namespace z3 {
namespace {

using test::MatchFixture;

TEST(DetonateTest, ArmsGrowWithTheRadiusUntilTheyReachTheEdges) {
    struct Case {
        int pattern, radius;
        int area;
        bool spreading;
    };
    // Radius 1 covers just the bomb's own cell. At full reach pattern 3 covers 17 cells, which is
    // 5 + 13 - 1: the totals of patterns 1 and 2 with the bomb's cell counted once.
    const Case cases[] = {
        {1, 1, 1, true},  {1, 3, 5, false},  {2, 3, 5, true},
        {2, 7, 13, false}, {3, 7, 17, false}, {4, 7, 41, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pattern " << c.pattern << " radius " << c.radius);
        MatchFixture f;
        Playfield& p = f.board().playfield;
        // Column 2, row 6 is the middle of the 5 by 13 grid, so opposite arms have equal room.
        p.cells[CellIndex(2, 6)] = Block{BombBlock};
        p.detonationRadius = static_cast<std::uint8_t>(c.radius);
        EXPECT_EQ(Detonate(f.board(), c.pattern), c.spreading);
        int area = 0;
        for (const BombCell& b : p.bombCells) area += b.present;
        EXPECT_EQ(area, c.area);
    }
}

TEST(DetonateTest, ArmedDetonatorBlastsThenTheBlastIsCleared) {
    MatchFixture f;
    std::vector<int> sounds;
    f.match->hooks.user = &sounds;
    // The lambda captures nothing, so the list of sounds reaches it through hooks.user. It ignores
    // the board number.
    f.match->hooks.playEffect = [](void* u, int, int effect) { static_cast<std::vector<int>*>(u)->push_back(effect); };
    f.RunUntilStart();
    PlayerBoard& b = f.board();
    f.board(2).behaviour = nullptr;
    MatchFixture::Fill(b.playfield, {"J0B1J"});
    // The armed pattern, the phase and the behaviour are set together to enter the resolve step
    // without waiting for a piece to lock.
    b.detonatorPattern = 1;
    b.boardPhase = 1;
    b.behaviour = &ResolveStart;
    // The detonator fires from the bomb's cell: its lasers last as long as the blast shows.
    f.match->Update(16);
    EXPECT_EQ(b.playfield.laserCells, (std::vector<std::uint8_t>{static_cast<std::uint8_t>(CellIndex(2, 12))}));
    int laserFrames = 0;
    // The phase leaves 1 when resolving is over; the limit of 500 frames keeps a stuck blast from
    // hanging the test.
    for (int i = 0; i < 500 && b.boardPhase == 1; ++i) {
        f.match->Update(16);
        laserFrames += !b.playfield.laserCells.empty();
    }
    EXPECT_GT(laserFrames, 3) << "the arms spread for a few ticks";
    EXPECT_TRUE(b.playfield.laserCells.empty()) << "gone with the blast";
    EXPECT_EQ(b.boardPhase, 0);
    EXPECT_EQ(b.detonatorPattern, 0);
    for (int c = 0; c < kColumns; ++c) EXPECT_EQ(b.playfield.CellAt(c, 12), nullptr) << c;
    EXPECT_EQ(b.score, 5u);       // five blocks at one point each
    EXPECT_EQ(b.piecePoints, 0);  // a blast scores no line
    EXPECT_EQ(sounds, (std::vector<int>{1}));  // the detonation; no clearing sound without a line
}

TEST(EffectPiecesTest, RandomSpeedAndUnstablePieces) {
    MatchFixture f;
    f.RunUntilStart();
    PlayerBoard& b = f.board();
    f.board(2).behaviour = nullptr;
    b.effect = 50;
    b.speed = 4;
    f.match->Update(16);
    EXPECT_NE(b.speed, 4);
    EXPECT_EQ(b.playfield.piece->fallTimer.period, FallInterval(0, b.speed));

    // The old piece has to go first: the changed preview and effect 45 are seen on the piece that
    // the next update spawns.
    b.playfield.piece.reset();
    b.effect = 45;
    b.preview.Show(0, 1, 2);
    f.match->Update(16);
    FallingPiece& piece = *b.playfield.piece;
    EXPECT_TRUE(piece.flashing);
    f.Run(600, 10);  // 600 ms normal, then lit
    f.match->Update(10);
    EXPECT_TRUE(piece.blocks[0].highlight);

    // The piece holds kinds 0, 1, 2 here. The permute moves 1 and 2 up one place, and instead of 0
    // coming round to the bottom a new kind is drawn. The count is taken just before, so that
    // earlier draws stay out of it.
    const std::uint64_t draws = f.rng.draws;
    b.presses.Press(ActPermute);
    f.match->Update(1);
    EXPECT_EQ(piece.blocks[0].kind, 1);
    EXPECT_EQ(piece.blocks[1].kind, 2);
    EXPECT_GE(f.rng.draws - draws, 2u);  // the new bottom kind and its first frame

    b.effect = 0;  // the effect ended: the piece is stable again
    f.match->Update(1);
    EXPECT_FALSE(piece.flashing);
    EXPECT_FALSE(piece.blocks[0].highlight);
}

} // namespace
} // namespace z3
