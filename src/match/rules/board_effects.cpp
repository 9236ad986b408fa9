/*
 * Keeps at most one timed effect on a board and reports changes through the match's hooks, which
 * may be null. StartEffect ends a running effect before setting its own, StepEffectTimer advances
 * the clock and ends the effect when its time is up, and LeavePlay clears what is left when a
 * board drops out.
 */
#include "match/rules/board_effects.h"

#include "match/bonus/bonus_system.h"
#include "match/rules/match.h"
#include "match/rules/piece_draw.h"

namespace z3 {

void RefreshPanels(PlayerBoard& board) {
    RefreshBonusPanels(*board.match);
    const MatchHooks& hooks = board.match->hooks;
    if (hooks.refreshPanels) hooks.refreshPanels(hooks.user, board);
}

void BoardSound(const PlayerBoard& board, int effect) {
    if (effect == 0xFFFF) return;
    const MatchHooks& hooks = board.match->hooks;
    if (hooks.playEffect) hooks.playEffect(hooks.user, board.playerNumber == 1 ? 4 : 10, effect);
}

void EndEffect(PlayerBoard& board) {
    board.hasEffectTimer = false;
    board.effect = 0;
    board.effectProgress = 0;
    RefreshPanels(board);
    board.lineThreshold = 2;
    board.choicesOffered = 3;
    DrawPending(board);  // the piece after next is redrawn without the effect
}

void StartEffect(PlayerBoard& board, int effect, std::uint32_t durationMs) {
    // Ending the old effect first resets its panels and pending piece before the new id is set.
    if (board.hasEffectTimer) EndEffect(board);
    board.hasEffectTimer = true;
    board.effectTimer.Reset(durationMs);
    board.effect = effect;
    board.effectProgress = 0;
    board.lineThreshold = 2;
    board.choicesOffered = effect == 49 ? 4 : effect == 48 ? 1 : 3;
    RefreshPanels(board);
    switch (effect) {
    case 35: case 36: case 41: case 42: case 43: case 46: case 47:
        DrawPending(board);  // the effect shows from the piece after next
        break;
    default:
        break;
    }
}

void StepEffectTimer(PlayerBoard& board, std::uint32_t delta) {
    if (!board.hasEffectTimer) return;
    MatchTimer& t = board.effectTimer;
    t.Advance(delta);
    const std::uint32_t period = t.period == 0 ? 1 : t.period;
    // Percent of the period, widened to 64 bits so the multiplication cannot overflow: 1500 of
    // 6000 gives 25. A period of 0 divides by 1 and ends the effect in this same call.
    board.effectProgress = static_cast<int>(std::uint64_t{t.accumulated} * 100 / period);
    if (t.accumulated >= t.period) EndEffect(board);
}

void LeavePlay(PlayerBoard& board) {
    board.active = 0;
    // Must run before the board's own EndEffect, which zeroes the effect id tested here.
    if (IsTwoBoardEffect(board.effect) && board.opponent) EndEffect(*board.opponent);
    if (board.hasEffectTimer) EndEffect(board);
    // Also covers an effect id that is set without a timer.
    EndEffect(board);
    RefreshPanels(board);
}

} // namespace z3
