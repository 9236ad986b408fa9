// Resolving a board after a lock: a detonation may spread, then clearing passes, each followed by
// the removal animations and gravity, until a pass finds nothing.
#include <algorithm>

#include "match/rules/board_behaviours.h"
#include "match/rules/board_effects.h"
#include "match/bonus/bonus_system.h"
#include "match/rules/clear_check.h"
#include "match/rules/detonation.h"
#include "match/rules/gravity.h"
#include "match/rules/level_progress.h"
#include "match/rules/match.h"

namespace z3 {

namespace {

void EndOfResolving(PlayerBoard& board);

// One pass of the chain. When it finds something, control goes through ResolveRemovalWait and
// ResolveGravity and comes back here; when it finds nothing, the chain is over.
void ClearPass(PlayerBoard& board) {
    const ClearResult r = ClearCheck(board, board.lineThreshold);
    if (!r.found) {
        EndOfResolving(board);
        return;
    }
    const bool afterDetonation = board.resolvingAfterDetonation;
    // ClearCheck has already used the threshold for this pass, so the effect lasts until the first
    // pass that clears something and ends there.
    if (board.effect == kEffectHighThreshold) {
        BoardSound(board, 5);
        EndEffect(board);
    }
    AddPoints(board, r.points);
    // The cap matters because EndOfResolving tests for exactly 3: a meter of 2 plus 4 points must
    // stop at 3, not 6. A duel leaves the meter as it is.
    if (!board.duel) board.bonusMeter = std::min(3, board.bonusMeter + r.points);
    AddBlocksToScore(board, r.blocksRemoved);
    ++board.chainStep;
    board.piecePoints += r.points;
    board.pieceFigures += r.figuresCounted;
    // Tested for equality so that it sounds once on reaching step 3, and once more at step 6 when
    // the chain began with a detonation.
    if (board.chainStep == 3 || (afterDetonation && board.chainStep == 6)) BoardSound(board, 13);
    if (r.figureFound) {
        BoardSound(board, 11);
    } else if (!afterDetonation || r.lineCounted) {
        // After a detonation, a pass that counted neither a figure nor a line plays neither of
        // these two sounds.
        BoardSound(board, 0);
    }
    board.behaviour = &ResolveRemovalWait;
}

void EndOfResolving(PlayerBoard& board) {
    const bool afterDetonation = board.resolvingAfterDetonation;
    board.resolvingAfterDetonation = false;
    // An inactive board stops here unless it has just finished a detonation. In that case it goes
    // through the duel and bonus steps below, and PlayingState makes it idle if it gets there.
    if (!board.active && !afterDetonation) {
        board.behaviour = &IdleState;
        return;
    }
    if (board.duel) {
        StartDuelSending(board);
        return;
    }
    // Emptied before the chooser starts, so the same full meter cannot open it twice. No behaviour
    // is set on this path: the hook or StartBonusChooser has to choose the next one.
    if (board.bonusMeter == 3) {
        board.bonusMeter = 0;
        board.boardPhase = 2;
        const MatchHooks& hooks = board.match->hooks;
        if (hooks.startBonusChooser) {
            hooks.startBonusChooser(hooks.user, board);
        } else {
            StartBonusChooser(board);
        }
        return;
    }
    board.boardPhase = 0;
    board.behaviour = &PlayingState;
}

// Starts a fall if anything hangs, otherwise ends the resolving. No further clear pass is needed
// then, since nothing has moved into a new place.
void GravityTest(PlayerBoard& board) {
    Playfield& field = board.playfield;
    if (!AnyMustFall(field)) {
        EndOfResolving(board);
        return;
    }
    field.gravityTimer.Reset(kGravityInterval);
    // Each fall starts from zero, so no part of a cell is carried over from an earlier one.
    field.gravitySlide = 0;
    board.behaviour = &ResolveGravity;
}

} // namespace

// First step after a lock. A detonator pattern of 1 to 4 goes off only if the field holds a bomb;
// without one the pattern is kept on the board and tried again at the next lock.
void ResolveStart(PlayerBoard& board) {
    Playfield& field = board.playfield;
    const int pattern = board.detonatorPattern;
    if (pattern >= 1 && pattern <= 4 && field.HasBomb()) {
        BoardSound(board, 1);
        field.ClearBombParts();
        field.detonationPattern = static_cast<std::uint32_t>(pattern);
        field.detonationRadius = 0;
        // Every bomb block becomes a starting cell of the spread. Cells are stored in one byte, so
        // kCells must not exceed 256.
        for (int cell = 0; cell < kCells; ++cell)
            if (const auto& b = field.cells[static_cast<std::size_t>(cell)]; b && b->kind == BombBlock)
                field.laserCells.push_back(static_cast<std::uint8_t>(cell));
        // The pattern now lives in the field, where ResolveSpread reads it. Clearing it here keeps
        // the next lock from detonating again.
        board.detonatorPattern = 0;
        board.detonatorDirections = {};
        board.detonationTimer.Reset(kDetonationTick);
        board.resolvingAfterDetonation = true;
        board.behaviour = &ResolveSpread;
    } else {
        if (!field.toppedOut) BoardSound(board, 7);
        board.resolvingAfterDetonation = false;
        ClearPass(board);
    }
    field.Update(board.Delta());
}

void ResolveSpread(PlayerBoard& board) {
    Playfield& field = board.playfield;
    board.detonationTimer.Advance(board.Delta());
    const std::uint32_t ticks = board.detonationTimer.Step();
    // The radius is kept in one byte, so the sum is capped first: 250 plus 10 ticks gives 255
    // instead of wrapping round to 4.
    field.detonationRadius = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, field.detonationRadius + ticks));
    // While Detonate returns true the board stays in this behaviour. Once it returns false, the
    // chain begins with a junk blast or a first clear pass.
    if (!Detonate(board, static_cast<int>(field.detonationPattern))) {
        if (board.effect == kEffectDetonatorVariant) StartJunkBlast(board);
        else ClearPass(board);
    }
    field.Update(board.Delta());
}

void ResolveRemovalWait(PlayerBoard& board) {
    Playfield& field = board.playfield;
    if (!field.AnyDying() && !field.AnyBombPartDying() && !field.AnyExplosionRunning()) {
        // Dead blocks must be gone before GravityTest, which looks for blocks left without
        // support.
        field.RemoveDeadBlocks();
        field.ClearBombParts();
        field.ClearExplosions();
        GravityTest(board);
    }
    field.Update(board.Delta());
}

void ResolveGravity(PlayerBoard& board) {
    Playfield& field = board.playfield;
    field.gravityTimer.Advance(board.Delta());
    field.gravitySlide += field.gravityTimer.RoundedSteps();
    bool falling = AnyMustFall(field);
    // Each full cell of slide becomes one real step down: two and a half cells move the blocks two
    // rows and leave half a cell to draw. What must fall is worked out again after every row,
    // because some blocks may have landed.
    while (falling && field.gravitySlide >= kCellSize) {
        MoveFallingDown(field);
        field.gravitySlide -= kCellSize;
        falling = AnyMustFall(field);
    }
    if (falling) {
        SlideFalling(field, static_cast<int>(field.gravitySlide));
    } else {
        // Any slide left over is dropped once everything has landed, so it cannot shift blocks in
        // the next fall.
        field.gravitySlide = 0;
        ClearPass(board);  // the next pass of the chain
    }
    field.Update(board.Delta());
}

} // namespace z3
