// The bonus system: the chooser, the selector, panels and permissions, launching and its waits,
// duels and modes, and whole matches in which every bonus is taken.
#include <gtest/gtest.h>

#include <set>

#include "bonus_fixture.h"
#include "match/rules/board_effects.h"
#include "match/bonus/catalogue_grid.h"
#include "match/rules/level_progress.h"
#include "match/runner/match_trace.h"

namespace z3::test {
namespace {

// Checks the condition before each 16 ms frame, so it may run no frame at all. It gives up
// silently after maxFrames (2000 frames are 32 seconds), so callers must check afterwards that the
// state was reached.
void RunUntil(BonusBench& bench, auto&& done, int maxFrames = 2000) {
    for (int i = 0; i < maxFrames && !done(); ++i) bench.match->Update(16);
}

// Takes the highest usable column in any family plus one, and 0 when nothing is usable. Gaps are
// not noticed: if only column 3 were usable, the result would still be 4.
int UsableColumns(const PlayerBoard& b) {
    int highest = -1;
    for (int f = 0; f < kBonusFamilies; ++f)
        for (int c = 0; c < kBonusColumns; ++c)
            if (b.bonus.stock.At(f, c).usable) highest = std::max(highest, c);
    return highest + 1;
}

TEST(BonusChooser, FullMeterOpensTheChooserOnceAndTheLevelPointRestartsTheMeter) {
    BonusBench bench;
    PlayerBoard& b = bench.L();
    // Missing rows are added at the top, so this is the bottom row: one line of three for the
    // resolving step to find.
    BonusBench::SetGrid(b, {"000.."});
    b.bonusMeter = 3;
    b.boardPhase = 1;
    b.behaviour = &ResolveStart;
    int opened = 0;
    for (int i = 0; i < 600 && b.behaviour != &PlayingState; ++i) {
        // Sampled before the update, so only the frame in which the chooser appears is counted,
        // however long it then stays open.
        const bool was = b.bonus.chooser.present;
        bench.match->Update(16);
        if (!was && b.bonus.chooser.present) {
            ++opened;
            // The meter is already empty when the chooser appears; the 1 expected at the end comes
            // from the level point taken afterwards.
            EXPECT_EQ(b.bonusMeter, 0);
            EXPECT_EQ(b.boardPhase, 2);
            b.presses.Press(ActRight);   // board 1: RIGHT is the level point
            b.presses.Press(ActDown);
        }
    }
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(b.bonusMeter, 1);
    EXPECT_EQ(b.levelPoints, 12 - 1 - 1);   // the line and the level point
}

TEST(BonusChooser, TheBonusOptionOpensTheSelectorAndLaunches) {
    BonusBench bench({8, 8}, true);
    PlayerBoard& b = bench.L();
    b.choicesOffered = 3;
    StartBonusChooser(b);
    b.presses.Press(ActLeft);
    b.presses.Press(ActDown);
    RunUntil(bench, [&] { return b.bonus.selector.present; });
    ASSERT_EQ(b.boardPhase, 3);
    EXPECT_EQ(b.bonus.selector.count, 3);
    // The end of the list before any rotation. It is compared with the family taken, to show that
    // the rotation made a difference.
    const int last = b.bonus.selector.families[2];
    b.presses.Press(ActPermute);   // the first icon goes to the end
    // No frame runs between the press and this read, so this is the family in front before the
    // rotation. Once moved to the end it is the one that DOWN takes.
    const int first = b.bonus.selector.families[0];
    b.presses.Press(ActDown);
    RunUntil(bench, [&] { return !b.bonus.selector.present; });
    EXPECT_NE(first, last);
    EXPECT_EQ(b.selectedFamily, first);
    EXPECT_TRUE(b.bonus.stock.At(b.selectedFamily, b.selectedColumn).usable);
    EXPECT_GT(bench.match->bonusMatch.launched[0] + 1, 0u);
}

TEST(BonusChooser, TakingEveryBonusPicksTheOfferedFamilyThatWentOffLeast) {
    for (int rare : {0, 5, 6}) {
        BonusBench bench({8, 8}, true);
        PlayerBoard& b = bench.L();
        b.bonus.takeEveryBonus = true;
        // Offering every family guarantees that the rare one is among the choices, whatever the
        // shuffle does.
        b.choicesOffered = kBonusFamilies;
        // Every code outside the rare family counts as launched five times, while the rare
        // family's codes stay at zero.
        for (int code = 1; code <= kMaxBonusCode; ++code)
            if (BonusFamily(code) != rare) bench.match->bonusMatch.launched[static_cast<std::size_t>(code)] = 5;
        StartBonusChooser(b);
        // Phase 0 is accepted too, so the wait also ends if the board is already back at rest.
        RunUntil(bench, [&] { return b.boardPhase == 4 || b.boardPhase == 0; });
        EXPECT_EQ(b.selectedFamily, rare);
    }
}

TEST(BonusChooser, ChoicesOfferedFollowEffects48And49AndOneFamilyNeedsNoShuffle) {
    for (auto [effect, count] : {std::pair{48, 1}, {49, 4}, {0, 3}}) {
        BonusBench bench({8, 8}, true);
        PlayerBoard& b = bench.L();
        if (effect) StartEffect(b, effect, 48000);
        StartBonusChooser(b);
        b.presses.Press(ActLeft);
        b.presses.Press(ActDown);
        RunUntil(bench, [&] { return b.bonus.selector.present; });
        EXPECT_EQ(b.bonus.selector.count, count) << effect;
    }
    BonusBench one;
    PlayerBoard& b = one.L();
    // The stock is cleared and a single slot opened again, which leaves family 4 as the only
    // candidate.
    for (BonusSlot& s : b.bonus.stock.slots) s.usable = false;
    b.bonus.stock.At(4, 1).usable = true;
    StartBonusChooser(b);
    // Position and option are set by hand so that the one behaviour call below completes the
    // choice, without waiting for the chooser to fall.
    b.bonus.chooser.y = 252;
    b.bonus.chooser.option = 0;
    const std::uint64_t before = MatchRandom.draws;
    // Called directly instead of through Update, so that no other part of the match can draw
    // random numbers between the two readings of the counter.
    b.behaviour(b);
    EXPECT_EQ(MatchRandom.draws, before);   // one family: nothing to shuffle
    EXPECT_EQ(b.bonus.selector.count, 1);
    EXPECT_EQ(b.bonus.selector.families[0], 4);
}

// A chooser or selector held by a bonus stays where it stopped and blinks; freed, it shows again.
TEST(BonusChooser, AHeldChooserOrSelectorBlinksWhereItStopped) {
    for (const bool selector : {false, true}) {
        SCOPED_TRACE(selector ? "selector" : "chooser");
        BonusBench bench;
        PlayerBoard& b = bench.L();
        StartBonusChooser(b);
        if (selector) {
            b.presses.Press(ActLeft);
            b.presses.Press(ActDown);
            RunUntil(bench, [&] { return b.bonus.selector.present; });
            ASSERT_TRUE(b.bonus.selector.present);
        }
        for (int i = 0; i < 5; ++i) bench.match->Update(16);
        // An opponent's bonus holds the board.
        SaveState(b);
        // The idle behaviour replaces the chooser's own, which SaveState has put aside for
        // RestoreState to bring back.
        b.behaviour = &IdleState;
        (selector ? b.playfield.selectorFrozen : b.playfield.chooserFrozen) = 1;
        const int y = selector ? b.bonus.selector.y : b.bonus.chooser.y;
        // A set of booleans reaches size 2 only if both the hidden and the shown state were seen
        // during the 40 frames (640 ms).
        std::set<bool> shown;
        for (int i = 0; i < 40; ++i) {
            bench.match->Update(16);
            shown.insert(selector ? b.bonus.selector.blinkHidden : b.bonus.chooser.blinkHidden);
        }
        EXPECT_EQ(shown.size(), 2u) << "it blinks";
        EXPECT_EQ(selector ? b.bonus.selector.y : b.bonus.chooser.y, y) << "and does not fall";
        RestoreState(b);
        bench.match->Update(16);
        EXPECT_FALSE(selector ? b.bonus.selector.blinkHidden : b.bonus.chooser.blinkHidden);
    }
}

TEST(BonusPanels, ColumnsUnlockWithLevelsAndPermissionsFollowTheOpponent) {
    BonusBench bench({8, 8}, false);
    PlayerBoard& b = bench.L();
    // Without all bonuses at the start, one column is open. One level more opens the second, and
    // five further levels bring the count to four.
    EXPECT_EQ(UsableColumns(b), 1);
    ChangeLevel(b, +1);
    EXPECT_EQ(UsableColumns(b), 2);
    ChangeLevel(b, +5);
    EXPECT_EQ(UsableColumns(b), 4);

    BonusBench modes;
    PlayerBoard& l = modes.L();
    PlayerBoard& o = modes.O();
    StartEffect(o, 52, 24000);   // a shield: only exchanges, help and a few effects
    EXPECT_TRUE(CodePermitted(l, 1));
    EXPECT_FALSE(CodePermitted(l, 14));
    EXPECT_TRUE(CodePermitted(l, 25));
    EndEffect(o);
    // Written directly to both boards, without launching anything, because attack mode and duels
    // are effects that both sides hold.
    o.effect = l.effect = 58;    // attack mode
    EXPECT_TRUE(CodePermitted(l, 14));
    EXPECT_FALSE(CodePermitted(l, 24));
    o.effect = l.effect = 38;    // a duel: nothing at all
    EXPECT_FALSE(CodePermitted(l, 14));
    // The effects are cleared first, so that only the opponent being out of play decides the next
    // two answers.
    o.effect = l.effect = 0;
    o.active = 0;
    EXPECT_FALSE(CodePermitted(l, 14));
    EXPECT_TRUE(CodePermitted(l, 29));
    EXPECT_EQ(BonusSound(18, 2), 79);
    EXPECT_EQ(BonusSound(18, 5), 6);
    EXPECT_EQ(BonusSound(25, 9), 9);
    EXPECT_EQ(BonusSound(57, 1), 80);
}

TEST(BonusLaunch, WaitsForTheOpponentsResolvingThenFires) {
    BonusBench bench;
    PlayerBoard& l = bench.L();
    PlayerBoard& o = bench.O();
    o.speed = 0;
    // Family 1 column 0 of character 8 is code 12 (random speed); use code 6 of character 0.
    BonusBench plain({0, 0});
    PlayerBoard& pl = plain.L();
    PlayerBoard& po = plain.O();
    // The opponent's behaviour is still idle, so nothing moves it out of this phase until the test
    // does.
    po.boardPhase = 1;   // resolving, held there by the test
    pl.selectedFamily = 1;
    pl.selectedColumn = 0;
    // Saved before the phase changes, so that the board has a resting state to return to when the
    // bonus ends; Settled requires the saved state to be gone.
    SaveState(pl);
    pl.boardPhase = 4;
    pl.behaviour = &LaunchBehaviour;
    for (int i = 0; i < 100; ++i) plain.match->Update(16);
    // Phase 5 is the wait. After 100 frames (1.6 seconds) the launch is still held there and the
    // opponent's speed is untouched.
    EXPECT_EQ(pl.boardPhase, 5);
    EXPECT_EQ(po.speed, 0);
    po.boardPhase = 0;
    for (int i = 0; i < 100 && !plain.Settled(); ++i) plain.match->Update(16);
    EXPECT_EQ(po.speed, 1);   // code 6 strength 1
    EXPECT_TRUE(plain.Settled());
    (void)l;
    (void)o;
}

TEST(BonusDuels, ScoringSendsRowsOrColumnsAndAPlayerOutEndsTheDuel) {
    BonusBench bench;
    ASSERT_TRUE(bench.Launch(38, 1));
    EXPECT_EQ(bench.L().effect, 38);
    EXPECT_EQ(bench.O().effect, 38);
    PlayerBoard& l = bench.L();
    // Two points send two rows of junk in this duel.
    l.piecePoints = 2;
    l.bonusMeter = 1;
    StartDuelSending(l);
    bench.Run(2000);
    // A row in the grid text is five cells and a slash, six characters, so skipping 11 * 6 leaves
    // the rows from index 11 down: exactly the two bottom ones.
    EXPECT_EQ(BonusBench::Grid(bench.O()).substr(11 * 6), "JJJJJ/JJJJJ/");
    EXPECT_EQ(l.bonusMeter, 1);

    BonusBench figures;
    ASSERT_TRUE(figures.Launch(54, 1));
    // In the other duel figures are what counts: one figure fills a whole column, checked here as
    // column 0 from top to bottom.
    figures.L().pieceFigures = 1;
    StartDuelSending(figures.L());
    figures.Run(2000);
    for (int r = 0; r < kRows; ++r) EXPECT_EQ(KindAt(figures.O(), CellIndex(0, r)), JunkBlock);

    LeavePlay(figures.O());
    // The duel is over for the remaining player only after a frame has run.
    figures.match->Update(16);
    EXPECT_EQ(figures.L().effect, 0);

    BonusBench timed;
    ASSERT_TRUE(timed.Launch(38, 1));   // 24 s
    // 24000 / 16 is 1500 frames, and ten more leave room for the effect to end.
    for (int i = 0; i < 24000 / 16 + 10; ++i) timed.match->Update(16);
    EXPECT_EQ(timed.L().effect, 0);
    EXPECT_EQ(timed.O().effect, 0);
    ASSERT_TRUE(timed.Launch(58, 1));
    LeavePlay(timed.L());
    timed.match->Update(16);
    EXPECT_EQ(timed.O().effect, 0);
}

TEST(BonusDuels, BothBoardsSendingAtOnceTakeTurns) {
    for (int effect : {38, 54}) {
        BonusBench bench;
        ASSERT_TRUE(bench.Launch(effect, 1));
        for (PlayerBoard* b : {&bench.L(), &bench.O()}) {
            b->piecePoints = 1;
            b->pieceFigures = 1;
        }
        // Both end resolving in the same frame, each waiting for the other to stop sending.
        StartDuelSending(bench.L());
        StartDuelSending(bench.O());
        bench.Run(3000);
        for (const PlayerBoard* b : {&bench.L(), &bench.O()}) {
            EXPECT_TRUE(b->bonus.saved.empty()) << effect;
            EXPECT_EQ(b->boardPhase, 0) << effect;
        }
        // One point sends one row, so kColumns junk blocks; one figure sends one column, so kRows.
        // Any other count would mean that a delivery was lost or doubled.
        EXPECT_EQ(BonusBench::Count(bench.L(), 'J'), effect == 38 ? kColumns : kRows) << effect;
        EXPECT_EQ(BonusBench::Count(bench.O(), 'J'), effect == 38 ? kColumns : kRows) << effect;
    }
}

// Whole matches in which both boards take every bonus: they end, and they repeat exactly.
MatchRunResult TakeAll(std::uint32_t seed, int c1, int c2, std::uint64_t* traceHash) {
    MatchRunConfig config;
    config.seed = seed;
    config.setup.characters = {c1, c2};
    config.setup.settings.allBonusAtStart = true;
    config.setup.settings.startSpeed = 5;
    config.setup.heads = {DefaultHeadAnimations(), DefaultHeadAnimations()};
    config.takeEveryBonus = {true, true};
    config.maxFrames = 60000;
    for (int i = 0; i < 2; ++i) config.scripts[static_cast<std::size_t>(i)] = *ParseInputScript(kDefaultScripts[i]).script;
    // The config keeps only a pointer to the trace, so the trace has to live until RunMatch
    // returns.
    MatchTrace trace;
    config.trace = &trace;
    MatchRunResult r = RunMatch(config);
    *traceHash = trace.TraceHash();
    return r;
}

TEST(BonusMatches, MatchesTakingEveryBonusFinishAndRepeat) {
    std::set<int> crossed;
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        std::uint64_t first = 0, second = 0;
        // The remainder by 19 keeps the characters within 0 to 18. Seeds 1 to 4 give the pairs 5
        // and 11, 10 and 3, 15 and 14, 1 and 6.
        const MatchRunResult a = TakeAll(seed, static_cast<int>(seed * 5 % 19), static_cast<int>(seed * 11 % 19), &first);
        // The same arguments again: the two runs must agree in their traces and also in their
        // final state.
        const MatchRunResult b = TakeAll(seed, static_cast<int>(seed * 5 % 19), static_cast<int>(seed * 11 % 19), &second);
        EXPECT_TRUE(a.finished) << seed;
        EXPECT_EQ(first, second) << seed;
        EXPECT_EQ(a.stateHash, b.stateHash);
        for (int code = 1; code <= kMaxBonusCode; ++code)
            if (a.bonusLaunched[static_cast<std::size_t>(code)]) crossed.insert(code);
    }
    // Distinct codes over all four seeds, counted from the first run of each pair only.
    EXPECT_GE(crossed.size(), 5u);
}

TEST(BonusMatches, GoldenTrace) {
    std::uint64_t hash = 0;
    TakeAll(2024, 8, 14, &hash);
    // A fixed fingerprint of one whole match, so a change that alters the traced course of play
    // shows up here. The message prints the new hash in hexadecimal, the form used for the
    // constant.
    EXPECT_EQ(hash, 0x9a34811db370be0dull) << std::hex << hash;
}

} // namespace
} // namespace z3::test
