/*
 * Checks what a board does after a piece has locked and how points turn into levels. The
 * ResolveTest cases fill a grid from text rows, let Resolve run the match until the board leaves
 * phase 1, then read the grid and counters. The LevelTest cases skip the grid and call AddPoints
 * or ChangeLevel on a board directly.
 */
#include <gtest/gtest.h>

#include "match/rules/board_behaviours.h"
#include "match/rules/level_progress.h"
#include "match_fixture.h"

namespace z3 {
namespace {

using test::MatchFixture;

// Resolves the first board's grid as after a lock, until it plays again.
void Resolve(MatchFixture& f) {
    PlayerBoard& b = f.board();
    b.playfield.piece.reset();
    b.boardPhase = 1;
    b.behaviour = &ResolveStart;
    f.board(2).behaviour = nullptr;
    // The resolve may end in phase 0 or 2. The cap of 1000 updates makes one that never ends fail
    // the later checks instead of hanging the run.
    for (int i = 0; i < 1000 && b.boardPhase == 1; ++i) f.match->Update(16);
}

// A vertical line of 0s whose removal drops a 1 into a row of 1s: two passes.
const std::vector<std::string> kChain = {".1...", ".0...", ".0...", "101.."};

TEST(ResolveTest, ChainPassesEachCountAndScoreByGameLevel) {
    const std::uint32_t perBlock[] = {1, 2, 5, 10, 20};
    for (int level = 0; level < 5; ++level) {
        SCOPED_TRACE(level);
        MatchSettings s;
        s.gameLevel = level;
        MatchFixture f(s);
        f.RunUntilStart();
        MatchFixture::Fill(f.board().playfield, kChain);
        Resolve(f);
        PlayerBoard& b = f.board();
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kRows; ++r) EXPECT_EQ(b.playfield.CellAt(c, r), nullptr);
        // Three 0s and then three 1s go, six blocks in all, so level 2 gives 6 * 5 = 30.
        EXPECT_EQ(b.score, 6 * perBlock[level]);
        EXPECT_EQ(b.chainStep, 2);
        EXPECT_EQ(b.piecePoints, 2);
        EXPECT_EQ(b.levelPoints, 10);
        EXPECT_EQ(b.bonusMeter, 2);
        EXPECT_EQ(b.boardPhase, 0);
        EXPECT_EQ(b.behaviour, &PlayingState);
    }
}

TEST(ResolveTest, GravityPacksEveryColumn) {
    MatchFixture f;
    f.RunUntilStart();
    // The 1s of column 4 clear; then every column packs down, junk included.
    MatchFixture::Fill(f.board().playfield, {"0...4", "....3", "1.J.1", "..2.1", "....1", "2.3.."});
    // The 4 and 3 in column 4 lie above the three 1s, which have a gap under them, so both fall
    // four rows: from 7 and 8 to 11 and 12.
    Resolve(f);
    const Playfield& p = f.board().playfield;
    EXPECT_EQ(p.CellAt(4, 12)->kind, 3);
    EXPECT_EQ(p.CellAt(4, 11)->kind, 4);
    EXPECT_EQ(p.CellAt(0, 12)->kind, 2);
    EXPECT_EQ(p.CellAt(0, 11)->kind, 1);
    EXPECT_EQ(p.CellAt(0, 10)->kind, 0);
    EXPECT_EQ(p.CellAt(2, 12)->kind, 3);
    EXPECT_EQ(p.CellAt(2, 11)->kind, 2);
    EXPECT_EQ(p.CellAt(2, 10)->kind, JunkBlock);
}

TEST(ResolveTest, FullMeterOpensTheChooserOnce) {
    struct Hook {
        static void Chooser(void* user, PlayerBoard& b) {
            ++*static_cast<int*>(user);
            EXPECT_EQ(b.boardPhase, 2);
        }
    };
    MatchFixture f;
    int opened = 0;
    f.match->hooks.user = &opened;
    f.match->hooks.startBonusChooser = &Hook::Chooser;
    f.RunUntilStart();
    // The chain adds 2, as the first test shows, which from here is enough to fill the meter.
    f.board().bonusMeter = 2;
    MatchFixture::Fill(f.board().playfield, kChain);
    Resolve(f);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(f.board().bonusMeter, 0);
    EXPECT_EQ(f.board().boardPhase, 2);
}

TEST(LevelTest, PointsRaiseLevelAndSpeed) {
    struct Case {
        std::vector<int> passes;
        int level, levelPoints, speed;
    };
    // 12 - 7 leaves 5; a line and a CROIX in the next pass make -2: one level-up, 10 left.
    const Case cases[] = {
        {{7}, 0, 5, 0},
        {{7, 1 + 6}, 1, 10, 1},
        {{12}, 1, 12, 1},
        {{30}, 2, 6, 2},
    };
    for (const Case& c : cases) {
        MatchFixture f;
        // One call can raise several levels: 30 points take 12 to -18, and adding 12 twice gives
        // two levels with 6 left. Landing on exactly 0 also counts as a level-up.
        for (int p : c.passes) AddPoints(f.board(), p);
        EXPECT_EQ(f.board().level, c.level);
        EXPECT_EQ(f.board().levelPoints, c.levelPoints);
        EXPECT_EQ(f.board().speed, c.speed);
        EXPECT_EQ(f.board().unlockedColumns, 1 + c.level);
    }
}

TEST(LevelTest, SpeedAndColumnsStopAtTheirLimits) {
    MatchSettings s;
    s.startSpeed = 9;
    s.allBonusAtStart = true;
    MatchFixture f(s);
    AddPoints(f.board(), 12 * 12);
    EXPECT_EQ(f.board().level, MAX_LEVEL);
    EXPECT_EQ(f.board().speed, 9);
    EXPECT_EQ(f.board().unlockedColumns, 4);
    EXPECT_EQ(f.board().active, 1u);  // without the level limit nobody wins by level
    // A drop larger than the level stops at 0, and the unlocked columns go down to none.
    ChangeLevel(f.board(), -20);
    EXPECT_EQ(f.board().level, 0);
    EXPECT_EQ(f.board().unlockedColumns, 0);
}

TEST(LevelTest, LevelLimitWinsAndLeavesPlay) {
    MatchSettings s;
    s.levelLimit = true;
    MatchFixture f(s);
    f.board().level = MAX_LEVEL - 1;
    // These 12 points use up a new board's whole countdown, which gives the one level still
    // lacking.
    AddPoints(f.board(), 12);
    EXPECT_EQ(f.board().won, 1u);
    EXPECT_EQ(f.board().active, 0u);
    EXPECT_EQ(f.board().head.playingKind, 1);  // the happy reaction
}

} // namespace
} // namespace z3
