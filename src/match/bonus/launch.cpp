// Launching the chosen bonus: wait for the opponent, flash the slot, then dispatch.
#include "match/rules/board_behaviours.h"
#include "match/rules/board_effects.h"
#include "match/bonus/bonus_system.h"
#include "match/rules/head_reaction.h"
#include "match/rules/match.h"

namespace z3 {

namespace {

constexpr std::uint32_t kLaunchFlashMs = 480;

enum LaunchStage : int { WaitBusyOpponent = 0, Flash, FlashWait, WaitResolving };

// Phase 4 is what LaunchBehaviour sets for its flash, so an opponent in the middle of its own
// launch counts as busy too.
bool Busy(const PlayerBoard& o) { return o.active && (o.boardPhase == 1 || o.boardPhase == 4); }

void Refuse(PlayerBoard& board) {
    RefusedReaction(board);
    RestoreState(board);
}

// boardPhase 5: each frame, once the opponent is free, the launch goes on where it waited.
void WaitForOpponent(PlayerBoard& board) {
    const PlayerBoard& o = *board.opponent;
    // Before the flash, phases 1 and 4 both hold the launch back; in later stages only phase 1
    // does.
    const bool free = board.bonus.launch.stage == WaitBusyOpponent ? !Busy(o) : !(o.active && o.boardPhase == 1);
    if (free) RestoreState(board);
    board.playfield.Update(board.Delta());
}

void Wait(PlayerBoard& board) {
    // Saved before phase and behaviour are overwritten, so that RestoreState can resume the
    // launch.
    SaveState(board);
    board.boardPhase = 5;
    board.behaviour = &WaitForOpponent;
}

} // namespace

// Runs once per frame and keeps its place in launch.stage, so a wait resumes at the stage that
// asked for it.
void LaunchBehaviour(PlayerBoard& board) {
    PlayerBoard& o = *board.opponent;
    LaunchState& launch = board.bonus.launch;
    const int family = board.selectedFamily, column = board.selectedColumn;
    const bool valid = family >= 0 && family < kBonusFamilies && column >= 0 && column < kBonusColumns;
    // An invalid selection, such as family -1, gives a null slot, which ends the launch in the
    // Flash stage.
    BonusSlot* slot = valid ? &board.bonus.stock.At(family, column) : nullptr;

    switch (launch.stage) {
    case WaitBusyOpponent:
        if (Busy(o) && !o.bonus.frozen) {
            Wait(board);
            break;
        }
        launch.stage = Flash;
        [[fallthrough]];
    case Flash:
        if (!slot || !slot->usable) {
            RestoreState(board);
            break;
        }
        slot->flashing = true;
        slot->flashMs = kLaunchFlashMs;
        board.boardPhase = 4;
        BoardSound(board, BonusSound(slot->pair.code, slot->pair.param));
        launch.stage = FlashWait;
        break;
    case FlashWait:
        // Waits for every flashing slot of the stock, not just the launched one.
        if (board.bonus.stock.AnyFlashing()) break;
        // Tested again after the flash: an unusable slot now gets the refused reaction, whereas
        // before the flash it just ended the launch.
        if (!slot->usable) {
            Refuse(board);
            break;
        }
        launch.stage = WaitResolving;
        [[fallthrough]];
    case WaitResolving: {
        if (o.active && o.boardPhase == 1) {
            Wait(board);
            break;
        }
        const int code = slot->pair.code, p = slot->pair.param;
        const BonusBehaviour action = Dispatch(board, code, p);
        BonusMatch& log = board.match->bonusMatch;
        if (!action) {
            ++log.refused[static_cast<std::size_t>(code)];
            Refuse(board);
            break;
        }
        ++log.launched[static_cast<std::size_t>(code)];
        // Set before the call, so a behaviour that the action installs itself is not overwritten.
        board.behaviour = action;
        action(board);   // the dispatch behaviour runs, and updates the playfield, in this frame
        // Skips the shared update below, which would advance the playfield a second time this
        // frame.
        return;
    }
    default:
        RestoreState(board);
        break;
    }
    board.playfield.Update(board.Delta());
}

} // namespace z3
