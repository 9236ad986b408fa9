// The playing state of a board: a piece is spawned, steered by the four action keys, and falls
// until it locks; then the board resolves.
#include "core/random_generator.h"
#include "match/rules/board_behaviours.h"
#include "match/rules/board_effects.h"
#include "match/rules/head_reaction.h"
#include "match/rules/match.h"
#include "match/rules/piece_control.h"
#include "match/rules/piece_draw.h"

namespace z3 {

namespace {

// Runs after a spawn, after a refused move and after a flashing piece is turned. It is not limited
// to computer boards, so the hook also gets boards that a person plays.
void PlanAnew(PlayerBoard& board) {
    const MatchHooks& hooks = board.match->hooks;
    if (hooks.planAnew) hooks.planAnew(hooks.user, board);
}

// A computer's move that was refused: its character shows it (not in a network match, where the
// other machine could not know), and it plans again.
void RefusedMove(PlayerBoard& board) {
    if (board.isComputer && !board.match->network) RefusedReaction(board);
    PlanAnew(board);
}

// Handles at most one press per call. The press is taken whether the piece moved or not, so a
// refused move is not tried again next frame; having no piece counts as refused too.
void Move(PlayerBoard& board, Action action) {
    if (!board.presses.Pressed(action)) return;
    const bool left = action == ActLeft;
    auto& piece = board.playfield.piece;
    if (piece && (left ? CanMoveLeft(board) : CanMoveRight(board))) {
        piece->x += left ? -kCellSize : kCellSize;
        const MatchHooks& hooks = board.match->hooks;
        // Only a move that succeeded is mirrored; a refused one leaves the opponent alone.
        if (board.effect == kEffectMirrorMoves && hooks.tapSourceKey && board.opponent)
            hooks.tapSourceKey(hooks.user, *board.opponent, action);
    } else {
        RefusedMove(board);
    }
    board.presses.Take(action);
}

void Spawn(PlayerBoard& board) {
    if (board.presses.Pressed(ActDown)) board.presses.Take(ActDown);  // a stale drop is lost
    const auto& kinds = board.preview.Shown();
    SpawnPiece(board, kinds[0], kinds[1], kinds[2], board.speed);
    if (board.effect == kEffectRandomSpeed) {
        int s;
        // Draws until the speed differs from the current one: at speed 4, every 4 is thrown away
        // and another of 0 to 9 is drawn. The number of draws varies, and HashMatchState includes
        // the generator's draw count, so these must come from the match generator.
        do s = static_cast<int>(board.match->rng->Next() % 10); while (s == board.speed);
        SetSpeed(board, s);
    }
    if (board.effect == kEffectUnstable) MakeUnstable(board);
    // Arms the preview cycle for this piece. PlayingState runs it once, when the piece enters the
    // field or, failing that, when it has locked.
    board.pieceEntered = 0;
    PlanAnew(board);
}

} // namespace

// Goes straight into PlayingState once the signal is set, so the first piece spawns in that same
// frame.
void AwaitStart(PlayerBoard& board) {
    if (!board.match->startSignal) return;
    board.behaviour = &PlayingState;
    PlayingState(board);
}

void IdleState(PlayerBoard& board) { board.playfield.Update(board.Delta()); }

void PlayingState(PlayerBoard& board) {
    Playfield& field = board.playfield;
    // Tested before anything else, so a board that has gone inactive neither spawns nor reads
    // keys. Its field is next updated by IdleState.
    if (!board.active) {
        board.behaviour = &IdleState;
        return;
    }
    if (!field.piece) Spawn(board);

    // Tested after Spawn, so a field that is topped out by then leaves its waiting presses
    // untouched.
    if (!field.toppedOut) {
        if (field.piece && field.piece->flashing && board.effect != kEffectUnstable) MakeStable(board);
        Move(board, ActLeft);
        Move(board, ActRight);
        if (board.presses.Pressed(ActPermute)) {
            if (field.piece) {
                FallingPiece& p = *field.piece;
                // Has to be tested before RotatePiece, as it looks at the first block and at the
                // flashing state from before the turn. Junk and bomb pieces, and pieces still
                // above the field, add no burst.
                if (p.flashing && p.y >= field.y && p.blocks[0].kind != JunkBlock && p.blocks[0].kind != BombBlock)
                    ++field.flashBursts;
                RotatePiece(board);
                if (p.flashing) {
                    RedrawUnstableBottom(board);
                    PlanAnew(board);
                }
            }
            board.presses.Take(ActPermute);
        }
        if (board.presses.Pressed(ActDown)) {
            DropPiece(board);
            board.presses.Take(ActDown);
        }
    }

    const MatchHooks& hooks = board.match->hooks;
    // Comes after the action keys have been handled, so a press that results from this step is
    // acted on in a later frame at the earliest.
    if (hooks.cpuStep && board.isComputer) hooks.cpuStep(hooks.user, board);

    field.Update(board.Delta());

    // After the update, a piece that is still here is still falling. No piece means that it locked
    // or that the field topped out, which the rest of the function tells apart.
    if (field.piece) {
        if (!board.pieceEntered && field.piece->y >= field.y) {
            RunPreviewCycle(board);
            board.pieceEntered = 1;
        }
        return;
    }
    if (field.toppedOut) {
        LeavePlay(board);
        board.behaviour = &IdleState;
        RefusedReaction(board);
        BoardSound(board, 75);
        return;
    }
    // A piece can lock within a single update without ever being seen inside the field above. The
    // preview still has to move on once for it, or the next spawn would show the same kinds again.
    if (!board.pieceEntered) {
        RunPreviewCycle(board);
        board.pieceEntered = 1;
    }
    board.chainStep = 0;
    board.piecePoints = 0;
    board.pieceFigures = 0;
    // Fixed at the lock for the whole resolving, because ClearPass and EndOfResolving read this
    // flag and not the effect.
    board.duel = IsDuelEffect(board.effect) ? 1 : 0;
    board.boardPhase = 1;
    // Effect 36 resolves in a variant of its own, which the bonus catalogue supplies.
    board.behaviour = &ResolveStart;
}

// Gives a behaviour a number that does not depend on code addresses: its place in the table
// counted from 1, 0 for null, 99 for one not listed. HashBoard feeds it to the state hash, so
// changing the table's order changes the hashes.
int BehaviourId(BoardBehaviour behaviour) {
    static constexpr BoardBehaviour kKnown[] = {&AwaitStart,   &PlayingState,       &IdleState,     &ResolveStart,
                                                &ResolveSpread, &ResolveRemovalWait, &ResolveGravity};
    for (int i = 0; i < static_cast<int>(std::size(kKnown)); ++i)
        if (kKnown[i] == behaviour) return i + 1;
    return behaviour ? 99 : 0;
}

} // namespace z3
