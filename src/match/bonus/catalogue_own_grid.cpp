// The bonuses that help the launcher's own grid: the bottom laser, the checkerboard, the mixes,
// junk turned into colours or bombs or removed, the column cutter and junk sunk to the bottom.
#include <algorithm>
#include <vector>

#include "core/random_generator.h"
#include "match/rules/board_behaviours.h"
#include "match/rules/board_effects.h"
#include "match/bonus/bonus_system.h"
#include "match/bonus/catalogue_actions.h"
#include "match/bonus/catalogue_grid.h"
#include "match/rules/head_reaction.h"
#include "match/rules/match.h"

namespace z3 {

namespace {

// These bonuses change the launcher's own board and leave the opponent alone. A launch function
// refuses when the grid offers nothing to work on; otherwise it edits the grid or starts removals,
// then installs one of four per-frame behaviours. Two of these do the work step by step, the
// laser's sinking and the column cutter, and two only wait, for dying blocks or for visuals. All
// four end by restoring the saved state, and after a removal the board is then sent on to resolve
// again.
constexpr std::uint32_t kCutterMs = 25;
constexpr std::uint32_t kMixMs = 720;

bool BottomRowEmpty(const PlayerBoard& l) {
    for (int c = 0; c < kColumns; ++c)
        if (KindAt(l, CellIndex(c, kRows - 1)) != EmptyKind) return false;
    return true;
}

// Slides the whole grid down by pixels, and at one full cell turns the offset into a real shift of
// one row, which pushes the bottom row out. It repeats for up to stored rows and stops early once
// the bottom row is empty.
void LaserSink(PlayerBoard& l) {
    BonusAction& a = l.bonus.action;
    Playfield& f = l.playfield;
    // Reset only if the period differs; resetting in each frame would throw away the time gathered
    // so far and the grid might never move.
    if (a.timer.period != kSlideStepMs) a.timer.Reset(kSlideStepMs);
    a.timer.Advance(l.Delta());
    // Two pixels per step, capped at one cell so that the drawn offset never exceeds the single
    // row shifted below.
    a.pixels = std::min(kCellSize, a.pixels + 2 * static_cast<int>(a.timer.Step()));
    f.offsetY.fill(static_cast<std::int8_t>(a.pixels));
    if (a.pixels >= kCellSize) {
        for (int c = 0; c < kColumns; ++c) {
            // Goes from the bottom up, so each block is copied down before its own cell is
            // overwritten. In the other direction the top block would be carried down the whole
            // column.
            for (int r = kRows - 1; r > 0; --r)
                f.cells[Cell(c, r)] = std::move(f.cells[Cell(c, r - 1)]);
            // Moving from an optional leaves it engaged, so the top cell has to be emptied
            // explicitly.
            f.cells[Cell(c, 0)].reset();
        }
        BoardSound(l, 2);
        a.pixels = 0;
        f.offsetY.fill(0);
        if (++a.counter >= a.stored || BottomRowEmpty(l)) {
            // The laser visuals were added with a duration of 0 and burn until removed, so they
            // are taken away here.
            std::erase_if(l.bonus.visuals, [](const BonusVisual& v) { return BurnsUntilRemoved(v.kind); });
            RestoreState(l);
        }
    }
    f.Update(l.Delta());
}

// Blocks removed by the launcher's bonus: once they are gone the board resolves again.
void RemovalThenResolve(PlayerBoard& l) {
    Playfield& f = l.playfield;
    if (!f.AnyDying()) {
        // Restoring comes first because it puts back the saved behaviour, which would otherwise
        // replace the resolve step set below. The chain starts again from 0.
        RestoreState(l);
        l.chainStep = 0;
        l.boardPhase = 1;
        l.behaviour = &ResolveRemovalWait;
    }
    f.Update(l.Delta());
}

void AfterVisuals(PlayerBoard& l) {
    if (!VisualsRunning(l)) {
        l.playfield.cellPositioningOff = 0;
        // The grid may have changed beneath a falling piece, so the piece is checked against the
        // new blocks before play resumes.
        TakeBackPieceIfReached(l);
        RestoreState(l);
    }
    l.playfield.Update(l.Delta());
}

// Removes one block per 25 ms step, from the bottom of the chosen column upwards, leaving those
// above in place. With stored at 2 and columns of 4 and 3 blocks, it takes 7 steps, about 175 ms.
void CutterSteps(PlayerBoard& l) {
    BonusAction& a = l.bonus.action;
    Playfield& f = l.playfield;
    a.timer.Advance(l.Delta());
    for (std::uint32_t steps = a.timer.Step(); steps > 0; --steps) {
        // The lowest block left in the column goes.
        int row = kRows - 1;
        while (row >= 0 && !f.CellAt(a.list[0], row)) --row;
        if (row >= 0) {
            f.cells[Cell(a.list[0], row)].reset();
            AddVisual(l, BonusVisualKind::Flash, CellIndex(a.list[0], row), kCutterMs * 4);
        }
        bool columnEmpty = true;
        for (int r = 0; r < kRows; ++r) columnEmpty = columnEmpty && !f.CellAt(a.list[0], r);
        if (!columnEmpty) continue;
        // Reached only when a column has been emptied. Testing for an empty grid here means
        // TallestColumn is asked only while blocks remain.
        if (++a.counter >= a.stored || CountBlocks(l) == 0) {
            RestoreState(l);
            // Steps still owed are dropped, because the action is over once the state is restored.
            break;
        }
        // The next tallest column; ties are drawn.
        a.list[0] = TallestColumn(l);
        BoardSound(l, 83);
    }
    f.Update(l.Delta());
}

} // namespace

void BottomLaser(PlayerBoard& l) {
    if (BottomRowEmpty(l)) return RefuseBonus(l);
    l.bonus.action.counter = 0;
    l.bonus.action.timer.Reset(kSlideStepMs);
    AddVisual(l, BonusVisualKind::RowLaser, CellIndex(0, kRows - 1), 0);
    AddVisual(l, BonusVisualKind::LineExplosion, CellIndex(0, kRows - 1), 0);
    l.behaviour = &LaserSink;
    l.playfield.Update(l.Delta());
}

void Checkerboard(PlayerBoard& l) {
    Playfield& f = l.playfield;
    bool any = false;
    // Cells are numbered column by column, so even numbers take alternate rows, and the pattern
    // shifts from column to column when kRows is odd. Removal starts during the search, which is
    // fine for the refusal below: it happens only if no block was touched.
    for (int cell = 0; cell < kCells; cell += 2)
        if (auto& b = f.cells[static_cast<std::size_t>(cell)]) {
            b->StartRemoval(RemovalStyle::Normal);
            any = true;
        }
    if (!any) return RefuseBonus(l);
    l.behaviour = &RemovalThenResolve;
    f.Update(l.Delta());
}

void Mix(PlayerBoard& l) {
    Playfield& f = l.playfield;
    const int total = CountBlocks(l);
    if (total == 0) return RefuseBonus(l);
    const int mix = static_cast<int>(Draw(l) % 3);
    std::array<int, kColumns> height{};
    std::vector<std::optional<Block>> blocks;
    std::vector<int> from;   // where each block was: its flight starts there
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r)
            if (auto& b = f.cells[Cell(c, r)]) {
                ++height[static_cast<std::size_t>(c)];
                blocks.push_back(std::move(b));
                from.push_back(CellIndex(c, r));
                // The moved-from optional still counts as filled, so it is reset; otherwise cells
                // that receive no block would keep an emptied one.
                b.reset();
            }
    // An unbiased-order shuffle from the end down, where both lists are swapped alike so that
    // from[i] still tells where blocks[i] stood.
    for (int i = static_cast<int>(blocks.size()) - 1; i > 0; --i) {
        const std::size_t j = Draw(l) % static_cast<std::uint32_t>(i + 1);
        std::swap(blocks[static_cast<std::size_t>(i)], blocks[j]);
        std::swap(from[static_cast<std::size_t>(i)], from[j]);
    }
    // Mix 0 keeps every column's height, mix 1 levels the columns, mix 2 mirrors the heights.
    std::array<int, kColumns> target = height;
    if (mix == 1) {
        // The remainder goes to the first columns: 17 blocks over 5 columns would give 4, 4, 3, 3,
        // 3.
        for (int c = 0; c < kColumns; ++c) target[static_cast<std::size_t>(c)] = total / kColumns + (c < total % kColumns ? 1 : 0);
    } else if (mix == 2) {
        std::reverse(target.begin(), target.end());
    }
    // In each mix the target heights add up to total, so this index uses every block exactly once.
    // Columns are filled from the bottom, which also closes any gaps.
    std::size_t next = 0;
    for (int c = 0; c < kColumns; ++c)
        for (int k = 0; k < target[static_cast<std::size_t>(c)]; ++k) {
            const int cell = CellIndex(c, kRows - 1 - k);
            BonusVisual& flight = AddVisual(l, BonusVisualKind::Flight, cell, kMixMs);
            flight.from = from[next];
            flight.mixFlash = true;
            f.cells[static_cast<std::size_t>(cell)] = std::move(blocks[next++]);
        }
    AddVisual(l, BonusVisualKind::Vortex, 0, kMixMs);
    if (mix == 2) {
        BoardSound(l, 83);
    } else {
        BoardSound(l, 1);
        BoardSound(l, 12);
    }
    f.cellPositioningOff = 1;
    l.behaviour = &AfterVisuals;
    f.Update(l.Delta());
}

void JunkToColours(PlayerBoard& l) {
    const int n = MarkCells(l, [](BlockKind k) { return k == JunkBlock; });
    if (n == 0) return RefuseBonus(l);
    // Code 27 turns the junk into bombs; other codes draw a separate random colour for each block.
    const bool toBombs = l.bonus.action.code == 27;
    for (int cell = NthMarked(l, 0); cell >= 0; cell = NthMarked(l, 0)) {
        l.playfield.marks[static_cast<std::size_t>(cell)] = 2;
        Transform(l, cell, toBombs ? BombBlock : static_cast<BlockKind>(Draw(l) % kColourCount));
    }
    l.behaviour = &AfterVisuals;
    l.playfield.Update(l.Delta());
}

void RemoveJunk(PlayerBoard& l) {
    bool any = false;
    for (auto& b : l.playfield.cells)
        if (b && b->kind == JunkBlock) {
            b->StartRemoval(RemovalStyle::Normal);
            any = true;
        }
    if (!any) return RefuseBonus(l);
    l.behaviour = &RemovalThenResolve;
    l.playfield.Update(l.Delta());
}

void ColumnCutter(PlayerBoard& l) {
    if (CountBlocks(l) == 0) return RefuseBonus(l);
    Playfield& f = l.playfield;
    BonusAction& a = l.bonus.action;
    // list[0] holds the column being cut. The refusal above means the tallest column has at least
    // one block.
    a.list[0] = TallestColumn(l);
    a.counter = 0;
    a.timer.Reset(kCutterMs);
    BoardSound(l, 83);
    l.behaviour = &CutterSteps;
    f.Update(l.Delta());
}

void JunkToBottom(PlayerBoard& l) {
    const int junk = CountKind(l, JunkBlock);
    // A grid with no junk or only junk has nothing to reorder.
    if (junk == 0 || junk == CountBlocks(l)) return RefuseBonus(l);
    SortJunkInColumns(l, /*junkOnTop=*/false);
    l.behaviour = &AfterVisuals;
    l.playfield.Update(l.Delta());
}

} // namespace z3
