// The two-option chooser of a full meter: a level point (option 1) or a bonus (option 0).
#include <algorithm>

#include "core/random_generator.h"
#include "match/rules/board_behaviours.h"
#include "match/bonus/bonus_system.h"
#include "match/rules/head_reaction.h"
#include "match/rules/level_progress.h"
#include "match/rules/match.h"

namespace z3 {

namespace {

constexpr int kChooserStartY = 166;
constexpr int kChooserEndY = 251;   // 244 + 7
constexpr int kChooserX[2][2] = {{150, 165}, {489, 474}};   // [side][option]
constexpr int kSelectorX[2] = {150, 490};
constexpr int kSelectorEndY = 459;  // 452 + 7
constexpr std::uint32_t kPulseTickMs = 24;

// The phase number and the behaviour change together: 0 is playing, 2 the chooser, 3 the selector
// and 4 the launch.
void BackToPlaying(PlayerBoard& board) {
    board.boardPhase = 0;
    board.behaviour = &PlayingState;
}

// Falls one pixel per step at the board's fall interval, or 2 ms per pixel once dropped.
int FallSteps(MatchTimer& t, std::uint32_t delta) {
    t.Advance(delta);
    return static_cast<int>(t.Step());
}

// Copies the first `count` entries of choiceList, which TakeOption must have filled.
void StartSelector(PlayerBoard& board, int count) {
    SelectorColumn& s = board.bonus.selector;
    s = SelectorColumn{};
    s.present = true;
    s.count = count;
    for (int i = 0; i < count; ++i) s.families[static_cast<std::size_t>(i)] = board.choiceList[static_cast<std::size_t>(i)];
    s.x = kSelectorX[board.side];
    // Each further icon starts the column 14 pixels higher: 3 families start at 216, 7 at 160.
    s.y = 258 - 14 * count;
    s.fall.Reset(FallInterval(board.GameLevel(), board.speed));
    s.pulseTimer.Reset(kPulseTickMs);
    board.boardPhase = 3;
    board.behaviour = &SelectorBehaviour;
}

// Runs when the chooser lands. Each path sets the next behaviour: back to playing, or on to the
// selector.
void TakeOption(PlayerBoard& board, int option) {
    const bool duel = IsDuelEffect(board.effect);
    if (option == 1) {
        AddPoints(board, 1);
        // In a duel the points still count, but the meter stays as it is.
        if (!duel) board.bonusMeter = std::min(3, board.bonusMeter + 1);
        BackToPlaying(board);
        return;
    }
    if (duel) {
        RefusedReaction(board);
        BackToPlaying(board);
        return;
    }
    // The families that hold at least one usable slot, in order, shuffled, cut to the offer.
    board.choiceList.fill(-1);
    int n = 0;
    for (int family = 0; family < kBonusFamilies; ++family)
        for (int column = 0; column < kBonusColumns; ++column)
            if (board.bonus.stock.At(family, column).usable) {
                board.choiceList[static_cast<std::size_t>(n++)] = family;
                // One usable slot is enough; going on would list the family twice.
                break;
            }
    RandomGenerator& rng = *board.match->rng;
    // Two or more families cost ten draws each, so 5 take 50 from the match's generator. Changing
    // that number shifts every later draw of the match.
    ShuffleChoices(board.choiceList, n, [&] { return rng.Next(); });
    // A negative offer counts as 0. With 5 families and an offer of 3, entries 0..2 stay and the
    // rest become -1.
    const int kept = std::min(n, std::max(board.choicesOffered, 0));
    for (int i = kept; i < kBonusFamilies; ++i) board.choiceList[static_cast<std::size_t>(i)] = -1;
    if (kept == 0) {
        BackToPlaying(board);
        return;
    }
    StartSelector(board, kept);
}

// Picks a random usable column of the family and starts its launch. The duel effect and the usable
// slots are looked up at landing, not carried over from when the column was built.
void TakeFamily(PlayerBoard& board, int family) {
    if (IsDuelEffect(board.effect) || family < 0) {
        RefusedReaction(board);
        BackToPlaying(board);
        return;
    }
    std::array<int, kBonusColumns> columns{};
    int n = 0;
    for (int column = 0; column < kBonusColumns; ++column)
        if (board.bonus.stock.At(family, column).usable) columns[static_cast<std::size_t>(n++)] = column;
    if (n == 0) {
        RefusedReaction(board);
        BackToPlaying(board);
        return;
    }
    RandomGenerator& rng = *board.match->rng;
    ShuffleChoices(columns, n, [&] { return rng.Next(); });
    // This takes one more draw after the shuffle, even when a single column is usable and the
    // shuffle drew nothing.
    const int column = columns[rng.Next() % static_cast<std::uint32_t>(n)];
    board.selectedFamily = family;
    board.selectedColumn = column;
    // Launching comes back to playing when its state is restored.
    BackToPlaying(board);
    // The state must be saved before phase and behaviour are set to launching, or restoring it
    // would lead back into the launch.
    SaveState(board);
    board.boardPhase = 4;
    board.bonus.launch = LaunchState{};
    board.behaviour = &LaunchBehaviour;
}

// The take-every-bonus player turns the column until the family it takes is the one whose usable
// slots have gone off least often in this match, so that a long run of matches tries every code
// rather than whichever families the shuffles happen to favour.
void TakeLeastLaunched(const PlayerBoard& board, SelectorColumn& s) {
    const auto& launched = board.match->bonusMatch.launched;
    auto share = [&](int family) {
        std::uint64_t total = 0, slots = 0;
        for (int column = 0; column < kBonusColumns; ++column) {
            const BonusSlot& slot = board.bonus.stock.At(family, column);
            if (!slot.usable) continue;
            total += launched[static_cast<std::size_t>(slot.pair.code)];
            ++slots;
        }
        // The mean launches per usable slot, times 1000 to keep fractions in whole numbers: 1
        // launch over 3 slots gives 333, over 2 slots 500. A family without usable slots gets the
        // largest value and so loses to the others.
        return slots ? total * 1000 / slots : ~std::uint64_t{0};
    };
    // The search starts at the bottom and replaces only on a smaller share, so a tie goes to the
    // lowest icon. With 4 icons and best at 1, two turns take it to place 3; best at 3 needs none.
    int best = s.count - 1;
    for (int i = s.count - 1; i >= 0; --i)
        if (share(s.families[static_cast<std::size_t>(i)]) < share(s.families[static_cast<std::size_t>(best)])) best = i;
    // Each turn moves every icon one place up, so the chosen one reaches the bottom after this many.
    for (int turns = (best + 1) % std::max(s.count, 1); turns > 0; --turns)
        std::rotate(s.families.begin(), s.families.begin() + 1, s.families.begin() + s.count);
}

} // namespace

void StartBonusChooser(PlayerBoard& board) {
    ChooserSprite& c = board.bonus.chooser;
    c = ChooserSprite{};
    c.present = true;
    // Left alone, the chooser lands on the level point.
    c.option = 1;
    c.x = kChooserX[board.side][1];
    c.y = kChooserStartY;
    c.fall.Reset(FallInterval(board.GameLevel(), board.speed));
    // At speed 4 and level 3 this gives 12 - 2 - 3 = 7. The floor of 1 keeps a negative result
    // from wrapping in the unsigned cast.
    c.framePeriod = static_cast<std::uint32_t>(std::max(1, 12 - board.speed / 2 - board.GameLevel()));
    board.boardPhase = 2;
    board.behaviour = &ChooserBehaviour;
}

void ChooserBehaviour(PlayerBoard& board) {
    ChooserSprite& c = board.bonus.chooser;
    Playfield& field = board.playfield;
    const MatchHooks& hooks = board.match->hooks;
    // The hook runs before the presses are read, so whatever it presses counts in this same step.
    if (board.isComputer && hooks.cpuChooserStep) hooks.cpuChooserStep(hooks.user, board);
    if (board.bonus.takeEveryBonus && !c.dropping) {
        // The sides are mirrored: the bonus is option 0, reached with left on side 0 and right on
        // side 1.
        board.presses.Press(board.side == 0 ? ActLeft : ActRight);
        board.presses.Press(ActDown);
    }
    auto choose = [&](int option) {
        c.option = option;
        c.x = kChooserX[board.side][option];
    };
    if (board.presses.Pressed(ActLeft)) {
        choose(board.side == 0 ? 0 : 1);
        board.presses.Take(ActLeft);
    }
    if (board.presses.Pressed(ActRight)) {
        choose(board.side == 0 ? 1 : 0);
        board.presses.Take(ActRight);
    }
    if (board.presses.Pressed(ActDown)) {
        // A second press must not reset the timer of a drop already running; it is still taken
        // below.
        if (!c.dropping) {
            c.dropping = true;
            c.fall.Reset(kDropInterval);
        }
        board.presses.Take(ActDown);
    }
    c.y += FallSteps(c.fall, board.Delta());
    // The sprite lands once past the end: 251 still falls, 252 takes the option.
    if (c.y > kChooserEndY) {
        c.present = false;
        TakeOption(board, c.option);
    }
    field.Update(board.Delta());
}

void SelectorBehaviour(PlayerBoard& board) {
    SelectorColumn& s = board.bonus.selector;
    Playfield& field = board.playfield;
    const MatchHooks& hooks = board.match->hooks;
    if (board.isComputer && hooks.cpuSelectorStep) hooks.cpuSelectorStep(hooks.user, board);
    if (board.bonus.takeEveryBonus && !s.dropping) {
        while (board.presses.Pressed(ActPermute)) board.presses.Take(ActPermute);
        TakeLeastLaunched(board, s);
        board.presses.Press(ActDown);
    }
    if (board.presses.Pressed(ActPermute)) {
        // The top icon goes to the bottom and the others move up one place; unused entries beyond
        // count stay put.
        if (s.count > 1) std::rotate(s.families.begin(), s.families.begin() + 1, s.families.begin() + s.count);
        s.pulse = 0;
        board.presses.Take(ActPermute);
    }
    if (board.presses.Pressed(ActDown)) {
        if (!s.dropping) {
            s.dropping = true;
            s.fall.Reset(kDropInterval);
        }
        board.presses.Take(ActDown);
    }
    s.pulseTimer.Advance(board.Delta());
    for (std::uint32_t i = s.pulseTimer.Step(); i > 0; --i) {
        s.pulse += s.pulseStep;
        if (s.pulse >= 60 || s.pulse <= 0) s.pulseStep = -s.pulseStep;
    }
    s.y += FallSteps(s.fall, board.Delta());
    if (s.y > kSelectorEndY) {
        s.present = false;
        // The bottom icon is the one taken. An empty column passes -1, which TakeFamily refuses.
        TakeFamily(board, s.count > 0 ? s.families[static_cast<std::size_t>(s.count - 1)] : -1);
    }
    field.Update(board.Delta());
}

} // namespace z3
