#include <gtest/gtest.h>

#include <vector>

#include "cpu_harness.h"
#include "match/rules/board_behaviours.h"
#include "match/rules/board_effects.h"
#include "match/rules/head_reaction.h"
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

// The computer acts only through its keys and never draws from the match generator itself; a
// computer match is a function of its two seeds: played twice, it gives the same trace.
TEST(CpuStep, AComputerMatchPlaysTheSameTwiceWithoutDrawingFromTheMatchGenerator) {
    constexpr int kFrames = 6000;
    static std::uint64_t drawsInsideComputer = 0;
    static RandomGenerator* rng = nullptr;
    auto play = [](bool count) {
        std::vector<std::uint64_t> hashes;
        CpuMatch m({0, 8}, {true, true}, MatchSettings{2, 3, true, false}, 21);
        if (count) {
            rng = &m.rng;
            m.match->hooks.cpuStep = [](void*, PlayerBoard& b) {
                const auto before = rng->draws;
                CpuStep(b);
                drawsInsideComputer += rng->draws - before;
            };
            m.match->hooks.cpuChooserStep = [](void*, PlayerBoard& b) {
                const auto before = rng->draws;
                CpuChooserStep(b);
                drawsInsideComputer += rng->draws - before;
            };
            m.match->hooks.cpuSelectorStep = [](void*, PlayerBoard& b) {
                const auto before = rng->draws;
                CpuSelectorStep(b);
                drawsInsideComputer += rng->draws - before;
            };
        }
        for (int f = 0; f < kFrames && !m.match->matchOver; ++f) {
            m.Frame();
            hashes.push_back(HashMatchState(*m.match));
        }
        EXPECT_GT(m.board(1).score + m.board(2).score, 0u);
        return hashes;
    };
    drawsInsideComputer = 0;
    const auto first = play(true);
    EXPECT_EQ(drawsInsideComputer, 0u);
    EXPECT_EQ(play(false), first);
}

// A computer piece that locks away from the column or the order of kinds it planned shows the
// refused reaction (one draw for the animation), except in a network match.
TEST(CpuStep, APieceLockedAwayFromThePlanShowsTheRefusedReaction) {
    struct Case {
        int plannedColumn;
        std::array<BlockKind, 3> plannedKinds;
        bool network;
        bool refused;
    };
    const Case cases[] = {
        {0, {1, 2, 3}, false, true},                    // another column
        {2, {3, 2, 1}, false, true},                    // another order
        {2, {1, 2, 3}, false, false},                   // as planned
        {2, {kUnknownKind, 2, kUnknownKind}, false, false},   // unseen kinds count as planned
        {0, {1, 2, 3}, true, false},                    // network match
    };
    for (const Case& c : cases) {
        MatchFixture f;
        f.match->network = c.network;
        PlayerBoard& b = f.board(1);
        b.isComputer = true;
        b.preview.Show(1, 2, 3);
        f.RunUntilStart();
        b.head.controller.period = 1000000;   // no mood reaction meanwhile
        f.match->Update(10);
        ASSERT_TRUE(b.playfield.piece);
        b.presses.Press(ActDown);
        b.cpu.targetColumn = c.plannedColumn;
        b.cpu.targetKinds = c.plannedKinds;
        const std::uint32_t before = b.head.plays;
        for (int i = 0; i < 4000 && b.boardPhase == 0; ++i) f.match->Update(10);
        ASSERT_EQ(b.boardPhase, 1) << "the piece has locked";
        EXPECT_EQ(b.head.plays - before, c.refused ? 1u : 0u) << c.plannedColumn << " network " << c.network;
        if (c.refused) {
            EXPECT_EQ(b.head.playingKind, kHeadRefused);
        }
    }
}

// While effect 44 runs, each move of the board is tapped on the opponent's source key of the same
// direction, which reaches the opponent's board through the key mapping a frame later.
TEST(CpuStep, MirrorEffectTapsTheOpponentsSourceKeys) {
    CpuMatch m({0, 0}, {false, false});
    m.board(1).sourceKeys = {30, 31, 32, 33};
    m.board(2).sourceKeys = {40, 41, 42, 43};
    for (KeyCode k : {30, 31, 32, 33, 40, 41, 42, 43}) m.input.SetLatched(static_cast<KeyCode>(k), true);
    m.RunUntilStart();
    while (!m.board(1).playfield.piece || !m.board(2).playfield.piece) m.Frame();
    StartEffect(m.board(1), 44, 48000);
    auto column = [&](int n) {
        const Playfield& f = m.board(n).playfield;
        return (f.piece->x - f.x) / kCellSize;
    };
    m.board(1).presses.Press(ActLeft);
    m.Frame();
    EXPECT_EQ(column(1), 1);
    EXPECT_EQ(column(2), 2) << "the tap goes through the key mapping as a player's press";
    for (int i = 0; i < 3; ++i) m.Frame();
    EXPECT_EQ(column(2), 1);
    m.board(2).presses.Press(ActRight);
    for (int i = 0; i < 4; ++i) m.Frame();
    EXPECT_EQ(column(2), 2);
    EXPECT_EQ(column(1), 1) << "the opponent's own moves are not mirrored";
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
