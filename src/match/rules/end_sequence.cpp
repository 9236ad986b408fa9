/*
 * Runs the countdown that follows when one board leaves play while the other goes on. The banner
 * and the background start on the same condition and count alike, but only the background decides
 * the result, through FinishCount. It either ends the match at once or, if the opponent has left
 * meanwhile, after a short wait.
 */
#include "match/rules/end_sequence.h"

#include "match/rules/board_behaviours.h"
#include "match/rules/board_effects.h"
#include "match/rules/match.h"

namespace z3 {

namespace {

constexpr std::uint32_t kEndTick = 10;

// A board out of play while its opponent still plays starts its count, once.
bool ShouldStart(const EndCount& e, const PlayerBoard& board) {
    // The opponent must still be active, so two boards that are both out start no count here;
    // Match::CheckBothOut ends that match.
    return !e.started && !board.match->matchOver && !board.active && board.opponent && board.opponent->active;
}

void Start(EndCount& e) {
    e.started = true;
    e.visible = true;
    e.step = 0;
    e.ticks = 0;
    e.level = 0;
    e.timer.Reset(kEndTick);
}

void PlayTwice(const PlayerBoard& board, int effect) {
    const MatchHooks& hooks = board.match->hooks;
    // The same slot is passed twice, which keeps the sound on this board's own side.
    const int slot = board.playerNumber == 1 ? 4 : 10;
    if (hooks.playEffectTwice) hooks.playEffectTwice(hooks.user, slot, slot, effect);
}

void UpdateBanner(EndBanner& banner, PlayerBoard& board, std::uint32_t delta) {
    if (ShouldStart(banner, board)) {
        Start(banner);
        banner.text = '3';
        PlayTwice(board, 16);
        return;
    }
    if (!banner.started || banner.finished) return;
    banner.timer.Advance(delta);
    // A long frame can hold several ticks. Taking them one by one keeps each change of digit and
    // its sound, and the loop stops as soon as the count is finished.
    for (std::uint32_t n = banner.timer.Step(); n > 0 && !banner.finished; --n) {
        ++banner.ticks;
        // Opacity rises within a step: tick 75 of 150 gives 50.
        banner.level = banner.ticks * 100 / kEndStepTicks;
        if (banner.ticks < kEndStepTicks) continue;
        banner.ticks = 0;
        ++banner.step;
        if (banner.step == kEndSteps) {
            banner.visible = false;
            banner.finished = true;
        } else {
            banner.text = static_cast<char>('3' - banner.step);
            banner.level = 0;
            PlayTwice(board, 16 - banner.step);  // 15 with "2", 14 with "1"
        }
    }
}

void FinishCount(BoardBackground& bg, PlayerBoard& board) {
    PlayerBoard& opponent = *board.opponent;
    Match& match = *board.match;
    if (opponent.active) {
        // The board still playing wins unless the one that left had already won, for example by
        // reaching the level limit.
        if (!board.won) opponent.won = 1;
        LeavePlay(opponent);
        opponent.behaviour = &IdleState;
        match.matchOver = 1;
        return;
    }
    // The opponent left during the count: a short wait before the match ends.
    bg.waiting = true;
    bg.waitTimer.Reset(board.won || opponent.won ? 3000 : 2000);
}

void UpdateBackground(BoardBackground& bg, PlayerBoard& board, std::uint32_t delta) {
    if (ShouldStart(bg, board)) {
        Start(bg);
        bg.blendMode = board.won ? 2 : 3;
        return;
    }
    // This must come before the test of finished: the wait begins only once the count is finished,
    // so the return below would keep it from ever running out.
    if (bg.waiting) {
        bg.waitTimer.Advance(delta);
        if (bg.waitTimer.Expired()) {
            bg.waiting = false;
            board.match->matchOver = 1;
        }
        return;
    }
    if (!bg.started || bg.finished) return;
    bg.timer.Advance(delta);
    for (std::uint32_t n = bg.timer.Step(); n > 0 && !bg.finished; --n) {
        ++bg.ticks;
        bg.level = bg.ticks * 160 / kEndStepTicks;
        if (bg.ticks < kEndStepTicks) continue;
        bg.ticks = 0;
        bg.level = 0;
        // Three steps of 150 ticks of 10 ms make 4.5 seconds before the result is settled.
        if (++bg.step == kEndSteps) {
            bg.visible = false;
            bg.finished = true;
            FinishCount(bg, board);
        }
    }
}

} // namespace

void UpdateEndObjects(PlayerBoard& board, std::uint32_t delta) {
    UpdateBanner(board.playfield.endBanner, board, delta);
    UpdateBackground(board.playfield.boardBackground, board, delta);
}

} // namespace z3
