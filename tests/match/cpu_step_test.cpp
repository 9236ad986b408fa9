#include <gtest/gtest.h>

#include <vector>

#include "cpu_harness.h"
#include "match/rules/board_behaviours.h"
#include "match/bonus/bonus_system.h"
#include "match/rules/state_hash.h"

namespace z3 {
namespace {

using test::CpuMatch;
using test::MatchFixture;

using Presses = std::array<std::uint8_t, 4>;
constexpr Presses kNone{};

// The presses that reached the computer's board (board 2), one entry per frame that had any,
// until the first piece has locked.
std::vector<Presses> FirstPieceActions(int character, const std::vector<std::string>& grid,
                                       std::array<BlockKind, 3> piece) {
    CpuMatch m({0, character}, {false, true});
    PlayerBoard& cpu = m.board(2);
    MatchFixture::Fill(cpu.playfield, grid);
    cpu.preview.Show(piece[0], piece[1], piece[2]);
    std::vector<Presses> ticks;
    bool spawned = false;
    m.beforeUpdate = [&](std::uint64_t) {
        if (cpu.presses.count != kNone) ticks.push_back(cpu.presses.count);
    };
    m.RunUntilStart();
    for (int frame = 0; frame < 5000; ++frame) {
        m.Frame();
        if (cpu.playfield.piece) spawned = true;
        if (spawned && !cpu.playfield.piece) break;
    }
    return ticks;
}

Presses P(std::initializer_list<Action> actions) {
    Presses p{};
    for (Action a : actions) p[a] = 1;
    return p;
}

// A vertical line waits in column 0: the piece needs two moves left and one PERMUTE.
const std::vector<std::string> kLineInColumn0 = {"1....", "1...."};

TEST(CpuStep, Brain12MovesAndPermutesInOneTickAndDropsAtOnce) {
    const auto ticks = FirstPieceActions(8, kLineInColumn0, {1, 2, 3});   // BRAIN 12
    const std::vector<Presses> expected = {P({ActLeft, ActPermute}), P({ActLeft}), P({ActDown})};
    EXPECT_EQ(ticks, expected);
}

TEST(CpuStep, Brain3FinishesItsPermutesBeforeMoving) {
    const auto ticks = FirstPieceActions(1, kLineInColumn0, {1, 2, 3});   // BRAIN 3
    const std::vector<Presses> expected = {P({ActPermute}), P({ActLeft}), P({ActLeft}), P({ActDown})};
    EXPECT_EQ(ticks, expected);
}

TEST(CpuStep, ThePlacedPieceClearsTheLine) {
    CpuMatch m({0, 8}, {false, true});
    PlayerBoard& cpu = m.board(2);
    MatchFixture::Fill(cpu.playfield, kLineInColumn0);
    cpu.preview.Show(1, 2, 3);
    m.RunUntilStart();
    for (int frame = 0; frame < 3000 && cpu.score == 0; ++frame) m.Frame();
    EXPECT_GT(cpu.score, 0u);
}

// Under the blind effect a block is looked at, and planned for, only once it is inside the grid.
struct BlindWatch {
    static inline int revealedOutside = 0, plannedBlind = 0, partialPlans = 0, fullySeen = 0;
    static void Step(void*, PlayerBoard& b) {
        const bool hadPiece = b.playfield.piece.has_value();
        std::array<std::uint8_t, 3> before{};
        if (hadPiece) before = b.playfield.piece->revealed;
        CpuStep(b);
        if (!hadPiece) return;
        const FallingPiece& piece = *b.playfield.piece;
        int shown = 0, inside = 0;
        for (int i = 0; i < 3; ++i) {
            const bool in = piece.y + i * kCellSize >= b.playfield.y;
            inside += in ? 1 : 0;
            shown += piece.revealed[static_cast<std::size_t>(i)] ? 1 : 0;
            if (!before[static_cast<std::size_t>(i)] && piece.revealed[static_cast<std::size_t>(i)] && !in) ++revealedOutside;
        }
        if (inside == 0 && !b.cpu.planNeeded) ++plannedBlind;
        if (shown > 0 && shown < 3 && !b.cpu.planNeeded) ++partialPlans;
        if (shown == 3) ++fullySeen;
    }
};

TEST(CpuStep, BlindPlansOnlyWithBlocksInsideTheGrid) {
    CpuMatch m({0, 8}, {false, true});
    PlayerBoard& cpu = m.board(2);
    cpu.effect = 57;
    m.match->hooks.cpuStep = &BlindWatch::Step;
    m.RunUntilStart();
    for (int frame = 0; frame < 4000 && BlindWatch::fullySeen == 0; ++frame) m.Frame();
    EXPECT_EQ(BlindWatch::revealedOutside, 0);
    EXPECT_EQ(BlindWatch::plannedBlind, 0);
    EXPECT_GT(BlindWatch::partialPlans, 0);   // it plans with the kinds it has seen
    EXPECT_GT(BlindWatch::fullySeen, 0);
    // Without the effect the whole piece is seen at once, above the grid.
    CpuMatch open({0, 8}, {false, true});
    open.RunUntilStart();
    open.Frame();
    open.Frame();
    ASSERT_TRUE(open.board(2).playfield.piece);
    EXPECT_EQ(open.board(2).playfield.piece->revealed, (std::array<std::uint8_t, 3>{1, 1, 1}));
}

// The computer acts only through its keys and never draws from the match generator: replaying
// the presses it made, with nobody planning, gives the same match frame for frame, the human's
// pieces included.
TEST(CpuStep, TheComputerChangesTheMatchOnlyThroughItsKeys) {
    constexpr int kFrames = 6000;
    std::vector<Presses> recorded(kFrames);
    std::vector<std::uint64_t> hashes(kFrames);
    std::vector<std::array<BlockKind, 3>> humanPieces;
    static std::uint64_t drawsInsideComputer = 0;
    drawsInsideComputer = 0;
    {
        CpuMatch a({0, 8}, {false, true}, MatchSettings{2, 3, true, false}, 21);
        static RandomGenerator* rng = nullptr;
        rng = &a.rng;
        a.match->hooks.cpuStep = [](void*, PlayerBoard& b) {
            const auto before = rng->draws;
            CpuStep(b);
            drawsInsideComputer += rng->draws - before;
        };
        a.match->hooks.cpuChooserStep = [](void*, PlayerBoard& b) {
            const auto before = rng->draws;
            CpuChooserStep(b);
            drawsInsideComputer += rng->draws - before;
        };
        a.match->hooks.cpuSelectorStep = [](void*, PlayerBoard& b) {
            const auto before = rng->draws;
            CpuSelectorStep(b);
            drawsInsideComputer += rng->draws - before;
        };
        a.beforeUpdate = [&](std::uint64_t frame) {
            if (frame < kFrames) recorded[frame] = a.board(2).presses.count;
        };
        for (int f = 0; f < kFrames && !a.match->matchOver; ++f) {
            a.Frame();
            hashes[static_cast<std::size_t>(f)] = HashMatchState(*a.match);
            if (humanPieces.empty() || humanPieces.back() != a.board(1).preview.Shown())
                humanPieces.push_back(a.board(1).preview.Shown());
        }
        EXPECT_GT(a.board(2).score, 0u);
    }
    EXPECT_EQ(drawsInsideComputer, 0u);

    CpuMatch b({0, 8}, {false, true}, MatchSettings{2, 3, true, false}, 21, /*install=*/false);
    // What planning anew does to the board itself: its pending presses are dropped.
    b.match->hooks.planAnew = [](void*, PlayerBoard& board) {
        if (board.isComputer) board.presses = ActionPresses{};
    };
    b.match->hooks.urgencyRank = [](void*, const PlayerBoard& board) { return UrgencyRank(Summarise(board)); };
    b.beforeUpdate = [&](std::uint64_t frame) {
        if (frame < kFrames) b.board(2).presses.count = recorded[frame];
    };
    std::vector<std::array<BlockKind, 3>> replayedPieces;
    for (int f = 0; f < kFrames && !b.match->matchOver; ++f) {
        b.Frame();
        ASSERT_EQ(HashMatchState(*b.match), hashes[static_cast<std::size_t>(f)]) << "frame " << f;
        if (replayedPieces.empty() || replayedPieces.back() != b.board(1).preview.Shown())
            replayedPieces.push_back(b.board(1).preview.Shown());
    }
    EXPECT_EQ(replayedPieces, humanPieces);
}

// With the level limit on, a computer one level below the limit takes the level point; one level
// lower it takes the bonus.
TEST(CpuChooser, LevelPointAtLevelNineWithTheLevelLimit) {
    struct Case { int level; bool bonus; };
    for (const Case c : {Case{9, false}, Case{8, true}}) {
        CpuMatch m({0, 8}, {false, true}, MatchSettings{2, 0, false, true});
        m.RunUntilStart();
        PlayerBoard& cpu = m.board(2);
        cpu.level = c.level;
        RefreshBonusPanels(*m.match);
        StartBonusChooser(cpu);
        bool selectorStarted = false;
        for (int f = 0; f < 2000 && cpu.boardPhase == 2; ++f) {
            m.Frame();
            selectorStarted = selectorStarted || cpu.boardPhase == 3;
        }
        EXPECT_EQ(selectorStarted, c.bonus) << "level " << c.level;
        EXPECT_EQ(cpu.levelPoints, c.bonus ? kLevelPointsPerLevel : kLevelPointsPerLevel - 1);
    }
}

TEST(CpuChooser, UrgentNeedOverridesTheLevelPoint) {
    CpuMatch m({0, 8}, {false, true}, MatchSettings{2, 0, true, true});
    m.RunUntilStart();
    PlayerBoard& cpu = m.board(2);
    cpu.level = 9;
    // The opponent is about to top out: an attack is urgent.
    MatchFixture::Fill(m.board(1).playfield, std::vector<std::string>(11, "JJJJJ"));
    RefreshBonusPanels(*m.match);
    EXPECT_TRUE(CpuTakesBonus(cpu));
}

// Whatever the situation, the selector's choice is a family the board can launch.
TEST(CpuSelector, NeverBringsDownAnUnusableFamily) {
    CpuMatch m({0, 0}, {false, true}, MatchSettings{2, 0, true, false});
    m.RunUntilStart();
    PlayerBoard& cpu = m.board(2);
    const std::vector<std::vector<std::string>> situations = {
        {}, std::vector<std::string>(11, "JJJJJ"),   // calm; own board nearly full
    };
    auto chosen = [&]() {
        cpu.cpu.stage = CpuPlan::Playing;
        CpuSelectorStep(cpu);
        const SelectorColumn& s = cpu.bonus.selector;
        const int index = (cpu.cpu.selectorPermutes + s.count - 1) % s.count;
        return s.families[static_cast<std::size_t>(index)];
    };
    for (int character = 0; character < kCharacters; ++character) {
        for (const auto& grid : situations) {
            cpu.character = character;
            MatchFixture::Fill(cpu.playfield, grid);
            RefreshBonusPanels(*m.match);
            SelectorColumn& s = cpu.bonus.selector;
            s.count = kBonusFamilies;
            for (int f = 0; f < kBonusFamilies; ++f) s.families[static_cast<std::size_t>(f)] = f;
            // Take away the family it likes best, again and again, until one is left.
            for (int round = 0; round < kBonusFamilies - 1; ++round) {
                const int family = chosen();
                bool anyUsable = false;
                for (int f = 0; f < kBonusFamilies; ++f)
                    for (int c = 0; c < kBonusColumns; ++c) anyUsable = anyUsable || cpu.bonus.stock.At(f, c).usable;
                if (!anyUsable) break;
                bool usable = false;
                for (int c = 0; c < kBonusColumns; ++c) usable = usable || cpu.bonus.stock.At(family, c).usable;
                ASSERT_TRUE(usable) << "character " << character << " family " << family;
                for (int c = 0; c < kBonusColumns; ++c) cpu.bonus.stock.At(family, c).usable = false;
            }
        }
    }
}

} // namespace
} // namespace z3
