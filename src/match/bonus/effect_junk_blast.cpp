// Effect 36: a finished detonation does not remove what it reaches; from each bomb a blast
// advances one ring of cells per detonation tick and turns every block it reaches into junk.
#include <algorithm>
#include <cstdlib>

#include "match/rules/board_behaviours.h"
#include "match/rules/board_effects.h"
#include "match/bonus/bonus_system.h"
#include "match/bonus/catalogue_grid.h"
#include "match/rules/match.h"

namespace z3 {

namespace {

void JunkBlastBehaviour(PlayerBoard& board) {
    Playfield& f = board.playfield;
    BonusAction& a = board.bonus.action;
    a.timer.Advance(board.Delta());
    for (std::uint32_t ticks = a.timer.Step(); ticks > 0 && a.counter <= a.total; --ticks, ++a.counter)
        for (int cell = 0; cell < kCells; ++cell) {
            if (f.marks[static_cast<std::size_t>(cell)] != a.counter + 1) continue;
            const BlockKind k = KindAt(board, cell);
            if (k != EmptyKind && k != JunkBlock) Transform(board, cell, JunkBlock);
        }
    if (a.counter > a.total && !VisualsRunning(board)) {
        f.marks.fill(0);
        BoardSound(board, 83);
        // The clear check follows, through an empty gravity step.
        f.gravitySlide = 0;
        f.gravityTimer.Reset(kGravityInterval);
        board.behaviour = &ResolveGravity;
    }
    f.Update(board.Delta());
}

} // namespace

void StartJunkBlast(PlayerBoard& board) {
    Playfield& f = board.playfield;
    BonusAction& a = board.bonus.action;
    a = BonusAction{};
    a.code = 36;
    // The ring of each cell of the blast area, counted from the nearest bomb (mark = ring + 1).
    f.marks.fill(0);
    int farthest = 0;
    for (int cell = 0; cell < kCells; ++cell) {
        if (!f.bombCells[static_cast<std::size_t>(cell)].present) continue;
        const int c = cell / kRows, r = cell % kRows;
        int best = kRows;
        for (int bomb = 0; bomb < kCells; ++bomb) {
            if (KindAt(board, bomb) != BombBlock) continue;
            best = std::min(best, std::max(std::abs(bomb / kRows - c), std::abs(bomb % kRows - r)));
        }
        f.marks[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(best + 1);
        farthest = std::max(farthest, best);
    }
    f.ClearBombParts();
    a.total = farthest;
    a.timer.Reset(kDetonationTick);
    a.timer.accumulated = kDetonationTick;   // the bombs themselves turn at once
    board.behaviour = &JunkBlastBehaviour;
}

} // namespace z3
