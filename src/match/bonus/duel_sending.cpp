// While a duel runs, what a piece scores is sent to the opponent instead of filling the meter:
// a junk row per point in a points duel, a junk column per figure in a figures duel.
#include "match/rules/board_behaviours.h"
#include "match/rules/board_effects.h"
#include "match/bonus/bonus_system.h"
#include "match/bonus/catalogue_actions.h"
#include "match/bonus/catalogue_grid.h"
#include "match/rules/match.h"

namespace z3 {

namespace {

enum SendStage : int { WaitOpponent = 0, Sending };

constexpr std::array<std::uint8_t, 5> kJunkRow = {2, 2, 2, 2, 2};

void DuelSendBehaviour(PlayerBoard& board);

// Both boards can end resolving together and wait to send to each other: board 1 sends first
// (holding the other with its wait saved), otherwise neither would ever move again.
bool FirstOfTwoWaiting(const PlayerBoard& board, const PlayerBoard& o) {
    return board.side == 0 && o.bonus.launch.stage == WaitOpponent;
}

void StartNext(PlayerBoard& board, PlayerBoard& o) {
    BonusAction& a = board.bonus.action;
    if (board.bonus.launch.figures) BuildSideColumn(o, a, 2, board.side == 0);
    else BuildRisingRow(o, a, kJunkRow);
    BoardSound(o, 2);
}

void DuelSendBehaviour(PlayerBoard& board) {
    PlayerBoard& o = *board.opponent;
    LaunchState& send = board.bonus.launch;
    BonusAction& a = board.bonus.action;
    if (send.stage == WaitOpponent) {
        if (!o.active) {
            RestoreState(board);
        } else if (o.boardPhase != 1 && (o.behaviour != &DuelSendBehaviour || FirstOfTwoWaiting(board, o))) {
            SaveState(o);
            o.boardPhase = 5;
            o.behaviour = &HeldStill;
            o.playfield.fallStop = o.playfield.chooserFrozen = o.playfield.selectorFrozen = 1;
            a = BonusAction{};
            a.other = &o;
            send.stage = Sending;
            StartNext(board, o);
        }
    } else {
        const bool done = send.figures ? SlideColumn(o, a, board.Delta(), kDuelSlideStepMs)
                                       : SlideRow(o, a, board.Delta(), kDuelSlideStepMs);
        if (done) {
            if (send.figures) CommitSideColumn(o, a);
            else CommitRisingRow(o, a);
            if (--send.amount > 0) {
                StartNext(board, o);
            } else {
                RestoreState(board);
                RestoreState(o);
            }
        }
    }
    board.playfield.Update(board.Delta());
}

} // namespace

void StartDuelSending(PlayerBoard& board) {
    board.boardPhase = 0;
    board.behaviour = &PlayingState;
    PlayerBoard& o = *board.opponent;
    const bool figures = board.effect >= 54 && board.effect <= 56;
    const int amount = figures ? board.pieceFigures : board.piecePoints;
    if (!o.active || amount <= 0) return;
    SaveState(board);
    board.bonus.launch = LaunchState{};
    board.bonus.launch.amount = amount;
    board.bonus.launch.figures = figures;
    board.boardPhase = 4;
    board.behaviour = &DuelSendBehaviour;
}

int DuelBehaviourId(BonusBehaviour behaviour) { return behaviour == &DuelSendBehaviour ? 1 : 0; }

} // namespace z3
