/*
 * Takes matches through their start and their ways of ending, and checks the final score, head
 * moods and key sources beside them. The end tests run to the start signal, put one or both boards
 * out of play, then measure the time until the match is over. How long that takes depends on
 * whether one board is still playing and, if both are out, on whether they won.
 */
#include <gtest/gtest.h>

#include "match/rules/board_behaviours.h"
#include "match/rules/board_effects.h"
#include "match/rules/final_score.h"
#include "match/rules/head_reaction.h"
#include "match/rules/level_progress.h"
#include "match/rules/source_keys.h"
#include "match_fixture.h"

namespace z3 {
namespace {

using test::MatchFixture;

TEST(StartTest, BoardsWaitForPlayThenStartTogether) {
    MatchFixture f;
    // The press has to survive the whole start delay, as no piece exists yet to take it.
    f.board(1).presses.Press(ActLeft);  // latched before the start: acts on the first piece
    std::uint32_t ms = 0;
    while (!f.match->startSignal) {
        f.match->Update(10);
        ms += 10;
        ASSERT_FALSE(f.board(1).playfield.piece.has_value());
        ASSERT_FALSE(f.board(2).playfield.piece.has_value());
    }
    // 5800 ms of delay, 94 steps of depth, 80 steps of fading (about 7.5 s).
    EXPECT_NEAR(ms, 5800 + 940 + 800, 30);
    f.match->Update(10);
    ASSERT_TRUE(f.board(1).playfield.piece.has_value());
    ASSERT_TRUE(f.board(2).playfield.piece.has_value());
    // Pieces appear in column 2, as board 2 shows; the latched press has already moved board 1's
    // piece to column 1.
    EXPECT_EQ(f.board(1).playfield.piece->x, kBoardX[0] + 1 * kCellSize);
    EXPECT_EQ(f.board(2).playfield.piece->x, kBoardX[1] + 2 * kCellSize);
}

// Plays frames of 10 ms until the match is over; returns the time it took.
std::uint32_t RunToEnd(MatchFixture& f) {
    std::uint32_t ms = 0;
    // The cap of one minute turns a match that never ends into a failed time check instead of an
    // endless loop.
    while (!f.match->matchOver && ms < 60000) {
        f.match->Update(10);
        ms += 10;
    }
    return ms;
}

// Blocks the spawn cell, column 2 of the top row, after removing the current piece. The board goes
// out on the next update, when it has to bring in a new piece, so callers must still run a frame.
void TopOut(MatchFixture& f, int board) {
    Playfield& p = f.board(board).playfield;
    p.piece.reset();
    p.cells[CellIndex(2, 0)] = Block{JunkBlock};
}

TEST(EndTest, TopOutGivesTheOpponentTheWinAfterTheCount) {
    MatchFixture f;
    f.RunUntilStart();
    TopOut(f, 1);
    f.match->Update(10);
    EXPECT_EQ(f.board(1).active, 0u);
    EXPECT_EQ(f.board(1).head.playingKind, kHeadRefused);
    const std::uint32_t ms = RunToEnd(f);
    EXPECT_NEAR(ms, 4500, 30);  // the full "3", "2", "1"
    EXPECT_EQ(f.board(1).won, 0u);
    EXPECT_EQ(f.board(2).won, 1u);
    EXPECT_EQ(f.board(2).active, 0u);
    EXPECT_EQ(f.board(2).behaviour, &IdleState);
    EXPECT_EQ(f.board(1).playfield.boardBackground.blendMode, 3);
}

TEST(EndTest, LevelLimitWinStandsWhileTheOpponentPlaysOn) {
    MatchSettings s;
    s.levelLimit = true;
    MatchFixture f(s);
    f.RunUntilStart();
    // One level short of the limit, so that the 12 points are enough to reach it.
    f.board(1).level = MAX_LEVEL - 1;
    AddPoints(f.board(1), 12);
    f.match->Update(10);
    // Reaching the limit does not stop the other board at once. It plays on during the count, and
    // is later stopped with won still 0, unlike the survivor of a top out.
    EXPECT_EQ(f.board(2).active, 1u);
    RunToEnd(f);
    EXPECT_EQ(f.board(1).won, 1u);
    EXPECT_EQ(f.board(2).won, 0u);  // stopped without winning
    EXPECT_EQ(f.board(1).playfield.boardBackground.blendMode, 2);
}

TEST(EndTest, BothOutDuringTheCountMeansNoWinner) {
    MatchFixture f;
    f.RunUntilStart();
    TopOut(f, 1);
    f.Run(1000);
    // Takes board 2 out by hand 1000 ms into the count of 4500 ms. The count still runs its
    // remaining 3500 ms, and the win that board 2 would have had is lost.
    LeavePlay(f.board(2));
    f.board(2).behaviour = &IdleState;
    const std::uint32_t ms = RunToEnd(f);
    EXPECT_NEAR(ms, 3500 + 2000, 40);  // the rest of the count, then 2 s
    EXPECT_EQ(f.board(1).won, 0u);
    EXPECT_EQ(f.board(2).won, 0u);
}

TEST(EndTest, BothOutInOneFrameStillEnds) {
    struct Case {
        bool won;
        std::uint32_t wait;
    };
    // With no board left to play on there is no count and no banner, just a wait, which is a
    // second longer when the boards have won.
    for (const Case c : {Case{false, 2000}, Case{true, 3000}}) {
        MatchFixture f;
        f.RunUntilStart();
        for (int b = 1; b <= 2; ++b) {
            // Set before LeavePlay, so that the result is already in place when the board goes
            // out.
            f.board(b).won = c.won;
            LeavePlay(f.board(b));
            f.board(b).behaviour = &IdleState;
        }
        EXPECT_NEAR(RunToEnd(f), c.wait, 20);
        EXPECT_FALSE(f.board(1).playfield.endBanner.started);
    }
}

TEST(FinalScoreTest, LowerLevelsEarnMore) {
    // The values fit one and a half times the score plus an amount for each level below 10. Here
    // 15'000 + 6 x 150 = 15'900; in the next line level 10 adds nothing and 15'001.5 is rounded
    // down. The last case would pass 120'000'000 and is held at eight digits.
    EXPECT_EQ(FinalScore(10'000, 4, 0), 15'900u);
    EXPECT_EQ(FinalScore(10'001, 10, 3), 15'001u);
    EXPECT_EQ(FinalScore(0, 0, 2), 7'500u);
    EXPECT_EQ(FinalScore(80'000'000, 0, 4), 99'999'999u);
}

TEST(HeadTest, MoodFollowsWhoIsStillPlaying) {
    MatchFixture f;
    EXPECT_EQ(ChooseMood(f.board(1)), 4);  // neutral rank without the computer's evaluation
    f.board(2).active = 0;
    EXPECT_EQ(ChooseMood(f.board(1)), 5);
    EXPECT_EQ(ChooseMood(f.board(2)), 3);
    // Both boards play again here, so the change from mood 4 to 3 comes from the rank alone.
    f.match->hooks.urgencyRank = [](void*, const PlayerBoard&) { return 4; };
    f.board(2).active = 1;
    EXPECT_EQ(ChooseMood(f.board(1)), 3);
}

TEST(HeadTest, HappyReactionsAlternate) {
    MatchFixture f;
    std::vector<int> kinds;
    for (int i = 0; i < 3; ++i) {
        HappyReaction(f.board());
        kinds.push_back(f.board().head.playingKind);
    }
    EXPECT_EQ(kinds, (std::vector<int>{1, 5, 1}));
}

TEST(SourceKeysTest, EachRoleFeedsTheRightBoards) {
    const PlayerKeys p1{10, 11, 12, 13, 0}, p2{20, 21, 22, 23, 0};
    struct Case {
        NetRole role;
        std::array<bool, 2> human;
        KeyCode left1, left2;
        std::array<bool, 2> computer;
    };
    // Without a network role, a board with no human gets its own computer key set, 110 or 200. In
    // a network match the local player's keys are p1 on either side: the host steers board 1, the
    // client board 2, and the other board's key stays 0.
    const Case cases[] = {
        {NetRole::None, {true, true}, 10, 20, {false, false}},
        {NetRole::None, {true, false}, 10, 200, {false, true}},
        {NetRole::None, {false, false}, 110, 200, {true, true}},
        {NetRole::Host, {true, true}, 10, 0, {false, false}},
        {NetRole::Client, {true, true}, 0, 10, {false, false}},
    };
    for (const Case& c : cases) {
        const BoardSources s = ChooseSourceKeys(c.role, c.human, p1, p2);
        EXPECT_EQ(s.keys[0].left, c.left1);
        EXPECT_EQ(s.keys[1].left, c.left2);
        EXPECT_EQ(s.computer, c.computer);
    }
}

} // namespace
} // namespace z3
