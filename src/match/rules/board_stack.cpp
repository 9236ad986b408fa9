// The stack of saved board states: a board that a bonus holds, or that waits for its opponent,
// goes back to exactly where it was, even when it was held while it was itself waiting.
#include "match/rules/board_effects.h"
#include "match/bonus/bonus_system.h"
#include "match/rules/match.h"

namespace z3 {

void SaveState(PlayerBoard& board) {
    const Playfield& f = board.playfield;
    SavedBoardState s;
    s.frozen = board.bonus.frozen;
    s.active = board.active;
    s.effect = board.effect;
    s.boardPhase = board.boardPhase;
    s.selectedFamily = board.selectedFamily;
    s.selectedColumn = board.selectedColumn;
    s.detonatorPattern = board.detonatorPattern;
    s.fallStop = f.fallStop;
    s.fallElapsed = f.piece ? f.piece->fallTimer.accumulated : 0;
    s.gravitySlide = f.gravitySlide;
    s.gravityTimer = f.gravityTimer;
    s.chooserFrozen = f.chooserFrozen;
    s.selectorFrozen = f.selectorFrozen;
    s.behaviour = board.behaviour;
    board.bonus.saved.push_back(s);
}

void RestoreState(PlayerBoard& board) {
    BoardBonus& bonus = board.bonus;
    Playfield& f = board.playfield;
    if (!bonus.saved.empty()) {
        const SavedBoardState s = bonus.saved.back();
        bonus.saved.pop_back();
        bonus.frozen = s.frozen;
        // A board never comes back into play by a restore.
        board.active = board.active && s.active;
        // The effect id is not taken back: effects start and end on their own timers while a
        // board is held, and an old id would revive an ended effect without its timer.
        board.boardPhase = s.boardPhase;
        board.selectedFamily = s.selectedFamily;
        board.selectedColumn = s.selectedColumn;
        board.detonatorPattern = s.detonatorPattern;
        f.fallStop = s.fallStop;
        if (f.piece) f.piece->fallTimer.accumulated = s.fallElapsed;
        f.gravitySlide = s.gravitySlide;
        f.gravityTimer = s.gravityTimer;
        f.chooserFrozen = s.chooserFrozen;
        f.selectorFrozen = s.selectorFrozen;
        board.behaviour = s.behaviour;
    }
    f.blinkWhenStopped = 1;
    f.cellPositioningOff = 0;
    RefreshPanels(board);
    board.presses = ActionPresses{};
    const MatchHooks& hooks = board.match->hooks;
    if (hooks.planAnew) hooks.planAnew(hooks.user, board);
}

void HoldOpponent(PlayerBoard& opponent, BonusBehaviour action, PlayerBoard& launcher) {
    SaveState(opponent);
    opponent.boardPhase = 4;
    opponent.behaviour = action;
    opponent.bonus.action = BonusAction{};
    opponent.bonus.action.other = &launcher;
    Playfield& f = opponent.playfield;
    f.fallStop = 1;
    f.chooserFrozen = 1;
    f.selectorFrozen = 1;
}

} // namespace z3
