// The dispatch of the bonus catalogue and the bonuses that act at once: speeds, levels, reversal,
// detonators and the timed effects and two-board modes.
#include <algorithm>

#include "core/random_generator.h"
#include "match/rules/board_effects.h"
#include "match/bonus/bonus_system.h"
#include "match/bonus/catalogue_actions.h"
#include "match/bonus/catalogue_grid.h"
#include "match/rules/head_reaction.h"
#include "match/rules/level_progress.h"
#include "match/rules/match.h"
#include "match/rules/piece_control.h"

namespace z3 {

namespace {

// Serves both as the life of the bomb icons and as the period of the timer in ArmDetonator, so the
// blocks turn into bombs when the icons run out.
constexpr std::uint32_t kBombIconFlightMs = 400;

// Several codes share one behaviour, which reads the code again from the launcher's action to tell
// them apart. Only code 25 also needs the parameter here. Codes outside 1 to 59 give null.
BonusBehaviour ActionFor(int code, int p) {
    switch (code) {
    case 1: return &ExchangeGrids;
    case 2: return &ExchangeSpeeds;
    case 3: return &Reversal;
    case 4: case 5: return &ExchangeKind;
    case 6: return &SpeedUp;
    case 7: return &Swaps;
    case 8: return &Freeze;
    case 9: return &LevelDown;
    case 10: return &Inversion;
    case 11: return &JunkOnTop;
    case 12: return &RandomSpeed;
    case 13: case 20: return &SideColumn;
    case 14: case 15: case 16: case 19: case 21: case 22: return &RisingRows;
    case 17: return &JunkPiece;
    case 18: return &JunkConversions;
    case 23: return &Roulette;
    case 24: return &SlowDown;
    case 25: return p == 7 ? &Checkerboard : p == 8 ? &Mix : &BottomLaser;
    case 26: case 27: return &JunkToColours;
    case 28: return &RemoveJunk;
    case 29: return &ColumnCutter;
    case 30: return &JunkToBottom;
    case 31: case 32: case 33: case 34: return &ArmDetonator;
    default: return code >= 35 && code <= 59 ? &TimedEffect : nullptr;
    }
}

// Which blocks of the next piece (top, middle, bottom) a detonator turns into bombs.
std::array<bool, 3> BombLoad(int code, int p) {
    // Pairs that match none of these rows load no bombs, and ArmDetonator then finishes at once.
    // Code 31 with parameter 2, for example, loads the top and bottom blocks and leaves the middle
    // one.
    if ((code == 32 || code == 34) && p == 1) return {true, true, true};
    if ((code == 31 || code == 33) && p == 1) return {false, false, true};
    if (code == 31 && p == 2) return {true, false, true};
    return {false, false, false};
}

// Runs as the launcher's behaviour on every update after ArmDetonator has installed it. Until the
// timer is full it only advances the playfield; then RestoreState ends it by giving the board its
// saved behaviour back. The action's code is read again after that restore, so RestoreState has to
// leave the action alone.
void LoadBombs(PlayerBoard& l) {
    BonusAction& a = l.bonus.action;
    a.timer.Advance(l.Delta());
    if (a.timer.accumulated >= a.timer.period) {
        const auto load = BombLoad(a.code, a.param);
        for (std::size_t i = 0; i < 3; ++i)
            if (load[i]) l.preview.shown[i] = BombBlock;
        RestoreState(l);
        l.detonatorPattern = a.code - 30;   // armed after the restore, which gives back the old one
    }
    l.playfield.Update(l.Delta());
}

} // namespace

BonusBehaviour Dispatch(PlayerBoard& l, int code, int p) {
    // The pair is checked before anything is written, so a rejected one returns null and leaves
    // the previous action as it was.
    const std::optional<int> stored = DispatchParameter(code, p);
    if (!stored) return nullptr;
    BonusAction& a = l.bonus.action;
    // Starting from a blank action clears the stage, counters, pixels and timer that an earlier
    // bonus left behind.
    a = BonusAction{};
    a.code = code;
    a.param = p;
    a.stored = *stored;
    a.other = l.opponent;
    return ActionFor(code, p);
}

void RefuseBonus(PlayerBoard& l) {
    // The clamp keeps the index inside the table whatever code the action holds.
    ++l.match->bonusMatch.refused[static_cast<std::size_t>(std::clamp(l.bonus.action.code, 0, kMaxBonusCode))];
    RefusedReaction(l);
    RestoreState(l);
    l.playfield.Update(l.Delta());
}

// Neither this nor HeldStill has an end condition: the board stays here until the running action
// restores it.
void WaitWhileActing(PlayerBoard& l) { l.playfield.Update(l.Delta()); }
void HeldStill(PlayerBoard& board) { board.playfield.Update(board.Delta()); }

void ExchangeSpeeds(PlayerBoard& l) {
    PlayerBoard& o = *l.opponent;
    // Equal speeds leave nothing to exchange, so the bonus is refused.
    if (l.speed == o.speed) return RefuseBonus(l);
    // The reaction is chosen while both speeds still hold their old values. With the launcher at 3
    // and the opponent at 7, the launcher is about to become faster and shows the refused
    // reaction.
    if (l.speed < o.speed) RefusedReaction(l);
    else HappyReaction(l);
    // Both new speeds are worked out before either is set; otherwise the second would read a speed
    // already changed. From 3 and 7 this gives ls = 7 and os = 3.
    const int ls = std::clamp(o.speed, 0, 9), os = std::clamp(l.speed, 0, 9);
    if (ls != l.speed) SetSpeed(l, ls);
    if (os != o.speed) SetSpeed(o, os);
    BoardSound(o, 82);
    RestoreState(l);
    l.playfield.Update(l.Delta());
}

// Turns the opponent's own panel against it: a usable slot is picked at random and the opponent is
// put into the launch phase with it, while the launcher goes straight back to its game.
void Reversal(PlayerBoard& l) {
    PlayerBoard& o = *l.opponent;
    std::array<int, 3> families{};
    int n = 0;
    // Family 0 is left out. The break enters a family once however many usable columns it has, so
    // the draw is between families, not between slots.
    for (int family = 1; family <= 3; ++family)
        for (int column = 0; column < kBonusColumns; ++column)
            if (o.bonus.stock.At(family, column).usable) {
                families[static_cast<std::size_t>(n++)] = family;
                break;
            }
    // With no usable slot there is nothing to launch, and returning here also keeps the modulo
    // below from dividing by zero.
    if (n == 0) {
        HappyReaction(l);
        RestoreState(l);
        l.playfield.Update(l.Delta());
        return;
    }
    // The shuffle and the pick both take numbers from the match's generator, so changing either
    // shifts every later draw.
    ShuffleChoices(families, n, [&] { return Draw(l); });
    const int family = families[Draw(l) % static_cast<std::uint32_t>(n)];
    std::array<int, kBonusColumns> columns{};
    int m = 0;
    // The chosen family was listed because it has a usable column, so m is at least 1.
    for (int column = 0; column < kBonusColumns; ++column)
        if (o.bonus.stock.At(family, column).usable) columns[static_cast<std::size_t>(m++)] = column;
    ShuffleChoices(columns, m, [&] { return Draw(l); });
    o.selectedFamily = family;
    o.selectedColumn = columns[Draw(l) % static_cast<std::uint32_t>(m)];
    // Saved before the phase, behaviour and stops below are overwritten, so that a later restore
    // can return the opponent to what it was doing.
    SaveState(o);
    o.boardPhase = 4;
    o.bonus.launch = LaunchState{};
    o.behaviour = &LaunchBehaviour;
    o.playfield.fallStop = o.playfield.chooserFrozen = o.playfield.selectorFrozen = 1;
    PlayHeadAnimation(l, kHeadRefused);
    RestoreState(l);
    l.playfield.Update(l.Delta());
}

void SpeedUp(PlayerBoard& l) {
    PlayerBoard& o = *l.opponent;
    // Speed stops at 9: from 8 with a stored 3 the result is 9, and from 9 nothing changes and the
    // bonus is refused.
    const int s = std::min(9, o.speed + l.bonus.action.stored);
    if (s == o.speed) return RefuseBonus(l);
    SetSpeed(o, s);
    BoardSound(l, 6);
    HappyReaction(l);
    RestoreState(l);
    l.playfield.Update(l.Delta());
}

void LevelDown(PlayerBoard& l) {
    PlayerBoard& o = *l.opponent;
    const int before = o.level;
    ChangeLevel(o, -l.bonus.action.stored);
    // Whether ChangeLevel had any effect is read from the level itself; an unchanged level counts
    // as a refusal.
    if (o.level == before) return RefuseBonus(l);
    BoardSound(l, 78);
    HappyReaction(l);
    RestoreState(l);
    l.playfield.Update(l.Delta());
}

void RandomSpeed(PlayerBoard& l) {
    PlayerBoard& o = *l.opponent;
    const int old = o.speed;
    int s;
    // Draws again while the value equals the old speed, so the speed always changes and the number
    // of draws used varies.
    do s = static_cast<int>(Draw(l) % 10); while (s == old);
    SetSpeed(o, s);
    if (s < old) {
        BoardSound(l, 5);
        RefusedReaction(l);
    } else {
        BoardSound(l, 6);
        HappyReaction(l);
    }
    RestoreState(l);
    l.playfield.Update(l.Delta());
}

void SlowDown(PlayerBoard& l) {
    // The floor is 0: from 2 with a stored 5 the speed becomes 0, and a launcher already at 0 is
    // refused.
    const int s = std::max(0, l.speed - l.bonus.action.stored);
    if (s == l.speed) return RefuseBonus(l);
    SetSpeed(l, s);
    BoardSound(l, 5);
    RestoreState(l);
    l.playfield.Update(l.Delta());
}

void ArmDetonator(PlayerBoard& l) {
    BonusAction& a = l.bonus.action;
    // Codes 31 to 34 become patterns 1 to 4.
    l.detonatorPattern = a.code - 30;
    // Code 31 sets only the first flag, 32 only the second, 33 the first two and 34 all three.
    l.detonatorDirections = {a.code != 32, a.code != 31, a.code == 34};
    BoardSound(l, 9);
    const auto load = BombLoad(a.code, a.param);
    if (!load[0] && !load[1] && !load[2]) {
        RestoreState(l);
        l.detonatorPattern = a.code - 30;
        l.playfield.Update(l.Delta());
        return;
    }
    for (int i = 0; i < 3; ++i)
        if (load[static_cast<std::size_t>(i)]) AddVisual(l, BonusVisualKind::BombIcon, i, kBombIconFlightMs);
    a.timer.Reset(kBombIconFlightMs);
    // From the next update LoadBombs takes over; the saved state stays on the stack until it
    // restores it.
    l.behaviour = &LoadBombs;
    l.playfield.Update(l.Delta());
}

void TimedEffect(PlayerBoard& l) {
    PlayerBoard& o = *l.opponent;
    const int code = l.bonus.action.code;
    const bool both = IsTwoBoardEffect(code);
    // These are the codes that AlreadyRunning in the panels checks on the launcher's own board.
    // The two lists must agree, or a panel would offer a slot that is refused here.
    const bool onLauncher = code == 35 || code == 42 || code == 43 || code == 44 || code == 49 || (code >= 51 && code <= 53);
    PlayerBoard& target = onLauncher ? l : o;
    // A two-board mode is refused if either board already runs it, a one-board effect only if its
    // target does.
    if (both ? (l.effect == code || o.effect == code) : target.effect == code) return RefuseBonus(l);

    if (both) {
        BoardSound(l, IsDuelEffect(code) ? 3 : 6);
        // The two-board modes run without an effect timer: an older one (a shield, say) must
        // not run on and end the mode on both boards when it expires.
        for (PlayerBoard* b : {&l, &o}) {
            if (b->hasEffectTimer) EndEffect(*b);
            // Both boards enter the mode on equal terms, which also undoes a threshold of 3 left
            // by the high threshold effect.
            b->lineThreshold = 2;
            b->choicesOffered = 3;
            b->effect = code;
        }
        RefreshPanels(l);
        StartModeClock(*l.match, code, l.bonus.action.stored);
    } else {
        switch (code) {
        case 35: case 42: case 43: case 49: BoardSound(l, 6); break;
        case 57: HappyReaction(l); BoardSound(l, 84); break;
        default: HappyReaction(l); break;
        }
        StartEffect(target, code, EffectDuration(code));
        if (code == kEffectHighThreshold) target.lineThreshold = 3;   // lines need four blocks
    }
    // The effect is already in place and runs on its own, so the launcher's turn ends in the same
    // update.
    RestoreState(l);
    l.playfield.Update(l.Delta());
}

} // namespace z3
