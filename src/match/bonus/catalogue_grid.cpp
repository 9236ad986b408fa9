/*
 * Supplies the grid operations that the bonus actions are built from: counting and marking cells,
 * replacing and sorting blocks, and pushing in new rows or columns. A push goes in three steps
 * that share one BonusAction: a build function chooses the new blocks, a slide function is called
 * on each update until it returns true, and a commit function moves the cells. Random choices draw
 * from the match's single generator, so the order of the draws decides the outcome. Operations
 * that put blocks where a piece is falling also have to deal with that piece.
 */
#include "match/bonus/catalogue_grid.h"

#include <algorithm>
#include <vector>

#include "core/random_generator.h"
#include "match/rules/board_effects.h"
#include "match/rules/match.h"

namespace z3 {

RandomGenerator& Rng(PlayerBoard& board) { return *board.match->rng; }
// Both boards draw from the same generator, so an extra call for one board changes what the other
// gets next.
std::uint32_t Draw(PlayerBoard& board) { return board.match->rng->Next(); }

std::array<std::uint8_t, kCells>& MarksOf(PlayerBoard& board) { return board.playfield.marks; }

BlockKind KindAt(const PlayerBoard& board, int cell) {
    const auto& c = board.playfield.cells[static_cast<std::size_t>(cell)];
    return c ? c->kind : EmptyKind;
}

int CountKind(const PlayerBoard& board, BlockKind kind) {
    int n = 0;
    for (int cell = 0; cell < kCells; ++cell) n += KindAt(board, cell) == kind ? 1 : 0;
    return n;
}

int CountBlocks(const PlayerBoard& board) {
    int n = 0;
    for (const auto& c : board.playfield.cells) n += c ? 1 : 0;
    return n;
}

// The count drops at each marked cell: with n = 1 the first marked cell lowers it to 0 and the
// second is returned. Marks other than 1 are passed over.
int NthMarked(const PlayerBoard& board, int n) {
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            const int cell = CellIndex(column, row);
            if (board.playfield.marks[static_cast<std::size_t>(cell)] != 1) continue;
            if (n-- == 0) return cell;
        }
    return -1;
}

void Transform(PlayerBoard& board, int cell, BlockKind kind) {
    // Read before the cell is overwritten, because the flash needs the old kind to fade it out.
    const BlockKind previous = KindAt(board, cell);
    board.playfield.cells[static_cast<std::size_t>(cell)] = Block::MakeNew(kind, Rng(board), board.match->blockFrames);
    AddVisual(board, BonusVisualKind::Flash, cell, kTransformMs).previous = previous;
}

BonusVisual& AddVisual(PlayerBoard& board, BonusVisualKind kind, int cell, std::uint32_t lifeMs, int spin) {
    // The life is stored twice: UpdateVisuals counts one copy down and the other keeps the full
    // length. Use the returned reference at once, since adding or erasing visuals may move the
    // element.
    return board.bonus.visuals.emplace_back(BonusVisual{kind, cell, spin, lifeMs, lifeMs});
}

bool VisualsRunning(const PlayerBoard& board) {
    // Visuals that burn until removed don't run out by themselves, so counting them would keep a
    // waiting action from ending.
    return std::any_of(board.bonus.visuals.begin(), board.bonus.visuals.end(), [](const BonusVisual& v) {
        return !BurnsUntilRemoved(v.kind) && v.lifeMs > 0;
    });
}

void SortJunkInColumns(PlayerBoard& board, bool junkOnTop) {
    Playfield& f = board.playfield;
    for (int c = 0; c < kColumns; ++c) {
        // Each block with the row it leaves, where its flight starts.
        std::vector<std::pair<std::optional<Block>, int>> others, junkBlocks;
        for (int r = 0; r < kRows; ++r) {
            auto& cell = f.cells[Cell(c, r)];
            if (!cell) continue;
            (cell->kind == JunkBlock ? junkBlocks : others).emplace_back(std::move(cell), r);
            // Moving out of an optional leaves it engaged, so the cell must be emptied explicitly
            // or a moved-from block would stay in the grid.
            cell.reset();
        }
        // Both groups are laid through this one row counter, from the bottom up, so the second
        // group continues where the first stopped. Together they hold no more blocks than the
        // column had, so the row can't pass the top.
        int r = kRows - 1;
        auto lay = [&](std::pair<std::optional<Block>, int>& block, bool flies) {
            f.cells[Cell(c, r)] = std::move(block.first);
            if (flies) AddVisual(board, BonusVisualKind::Flight, CellIndex(c, r), kFlightMs).from = CellIndex(c, block.second);
            --r;
        };
        // The blocks were collected from the top down, so laying from the bottom up has to take
        // them in reverse to keep their order.
        auto layOthers = [&](bool flies) { for (auto it = others.rbegin(); it != others.rend(); ++it) lay(*it, flies); };
        auto layJunk = [&](bool flies) { for (auto& j : junkBlocks) lay(j, flies); };
        // Take a column that reads red, junk, blue from the top. With junkOnTop it becomes junk,
        // red, blue and the junk flies; otherwise it becomes red, blue, junk and the two colours
        // fly.
        if (junkOnTop) {
            layOthers(false);
            layJunk(true);
        } else {
            layJunk(false);
            layOthers(true);
        }
    }
}

int TallestColumn(PlayerBoard& board) {
    std::array<int, kColumns> height{};
    // Height is the number of blocks, not the highest occupied row, so gaps in a column don't
    // count.
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) height[static_cast<std::size_t>(c)] += board.playfield.CellAt(c, r) ? 1 : 0;
    const int tallest = *std::max_element(height.begin(), height.end());
    std::array<int, kColumns> ties{};
    int n = 0;
    for (int c = 0; c < kColumns; ++c)
        if (height[static_cast<std::size_t>(c)] == tallest) ties[static_cast<std::size_t>(n++)] = c;
    // A single tallest column uses no draw.
    return n > 1 ? ties[Draw(board) % static_cast<std::uint32_t>(n)] : ties[0];
}

void TakeBackPiece(PlayerBoard& board, int spawnColumn) {
    Playfield& f = board.playfield;
    if (!f.piece) return;
    // Only a piece that has entered the grid gives its kinds back to the preview. They are read
    // before the reset below, which destroys the blocks they come from.
    if (board.pieceEntered) {
        const auto& b = f.piece->blocks;
        board.preview.Replace(b[0].kind, b[1].kind, b[2].kind);
        board.pieceEntered = 0;
    }
    f.spawnColumn = std::clamp(spawnColumn, 0, kColumns - 1);
    f.piece.reset();
}

bool PieceOverlapsBlocks(const PlayerBoard& board) {
    const Playfield& f = board.playfield;
    if (!f.piece) return false;
    const PieceCellsResult pc = f.PieceCells();
    // A piece may stick out above the grid, so only its rows inside the grid are compared.
    for (int row = std::max(pc.topRow, 0); row <= std::min(pc.bottomRow, kRows - 1); ++row)
        if (f.CellAt(pc.column, row)) return true;
    return false;
}

void TakeBackPieceIfReached(PlayerBoard& board) {
    if (PieceOverlapsBlocks(board)) TakeBackPiece(board, 2);
}

namespace {

BlockKind BottomKind(const PlayerBoard& board, int column) {
    // Columns beyond either edge count as empty, which lets BuildRisingRow ask for both neighbours
    // without testing for the border.
    if (column < 0 || column >= kColumns) return EmptyKind;
    return KindAt(board, CellIndex(column, kRows - 1));
}

} // namespace

void BuildRisingRow(PlayerBoard& target, BonusAction& a, const std::array<std::uint8_t, 5>& pattern) {
    for (int c = 0; c < kColumns; ++c) {
        const std::uint8_t p = pattern[static_cast<std::size_t>(c)];
        if (p == 0) {
            a.row[static_cast<std::size_t>(c)] = EmptyKind;
            continue;
        }
        if (p == 2) {
            a.row[static_cast<std::size_t>(c)] = JunkBlock;
            continue;
        }
        const BlockKind left = c > 0 ? a.row[static_cast<std::size_t>(c - 1)] : EmptyKind;
        // A column that gets no new block is not raised, so its present bottom block ends up
        // beside the new one; a raised column shows its new block there instead.
        const BlockKind avoidLeft = left != EmptyKind ? left : BottomKind(target, c - 1);
        // The column's present bottom block will lie directly above the new one.
        const BlockKind avoidOwn = BottomKind(target, c);
        // If the right column also gets a block, that block is chosen on the next pass and avoids
        // this one through its own left test.
        const bool nothingRight = c == kColumns - 1 || pattern[static_cast<std::size_t>(c + 1)] == 0;
        const BlockKind avoidRight = nothingRight ? BottomKind(target, c + 1) : EmptyKind;
        BlockKind k;
        // Up to three kinds are ruled out, so the loop needs at least four colours to be sure of
        // ending.
        do k = static_cast<BlockKind>(Draw(target) % kColourCount);
        while (k == avoidLeft || k == avoidOwn || k == avoidRight);
        a.row[static_cast<std::size_t>(c)] = k;
    }
    a.pixels = 0;
}

void CommitRisingRow(PlayerBoard& target, BonusAction& a) {
    Playfield& f = target.playfield;
    for (int c = 0; c < kColumns; ++c) {
        const BlockKind k = a.row[static_cast<std::size_t>(c)];
        // Columns with nothing in the new row keep their blocks where they are.
        if (k == EmptyKind) continue;
        // The top block is pushed out.
        for (int r = 0; r < kRows - 1; ++r)
            f.cells[Cell(c, r)] = std::move(f.cells[Cell(c, r + 1)]);
        f.cells[Cell(c, kRows - 1)] = Block::MakeNew(k, Rng(target), target.match->blockFrames);
    }
    // The piece goes up with the grid where the blocks reach it.
    if (f.piece) {
        while (PieceOverlapsBlocks(target) && f.piece->y > f.y - 2 * kPieceHeight) f.piece->y -= kCellSize;
        // A piece lifted above the top edge no longer counts as entered, and its kinds go back to
        // the preview.
        if (target.pieceEntered && f.piece->y < f.y) {
            const auto& b = f.piece->blocks;
            target.preview.Replace(b[0].kind, b[1].kind, b[2].kind);
            target.pieceEntered = 0;
        }
        // Once the whole piece is above the grid it is dropped, and its column is kept for the
        // next spawn.
        if (f.piece->y <= f.y - kPieceHeight) {
            f.spawnColumn = f.PieceCells().column;
            f.piece.reset();
        }
    }
    a.pixels = 0;
}

void BuildSideColumn(PlayerBoard& target, BonusAction& a, int sidePattern, bool fromLeft) {
    a.fromLeft = fromLeft;
    const int adjacent = fromLeft ? 0 : kColumns - 1;
    for (int r = 0; r < kRows; ++r) {
        if (SidePatternCell(sidePattern, r) == 2) {
            a.column[static_cast<std::size_t>(r)] = JunkBlock;
            continue;
        }
        const BlockKind above = r > 0 ? a.column[static_cast<std::size_t>(r - 1)] : EmptyKind;
        // The edge column on the entry side moves inwards by one, so its blocks become the direct
        // neighbours of the new ones.
        const BlockKind beside = KindAt(target, CellIndex(adjacent, r));
        BlockKind k;
        do k = static_cast<BlockKind>(Draw(target) % kColourCount);
        while (k == above || k == beside);
        a.column[static_cast<std::size_t>(r)] = k;
    }
    a.pixels = 0;
}

void CommitSideColumn(PlayerBoard& target, BonusAction& a) {
    Playfield& f = target.playfield;
    auto at = [&](int c, int r) -> std::optional<Block>& { return f.cells[Cell(c, r)]; };
    for (int r = 0; r < kRows; ++r) {
        if (a.fromLeft) {
            // Copying starts at the far side so that each cell is read before it is overwritten;
            // the block in the far column is pushed out.
            for (int c = kColumns - 1; c > 0; --c) at(c, r) = std::move(at(c - 1, r));
            at(0, r) = Block::MakeNew(a.column[static_cast<std::size_t>(r)], Rng(target), target.match->blockFrames);
        } else {
            for (int c = 0; c < kColumns - 1; ++c) at(c, r) = std::move(at(c + 1, r));
            at(kColumns - 1, r) = Block::MakeNew(a.column[static_cast<std::size_t>(r)], Rng(target), target.match->blockFrames);
        }
    }
    // Checked after all rows have moved, since any of them may have pushed a block into the
    // falling piece.
    TakeBackPieceIfReached(target);
    a.pixels = 0;
}

namespace {

int Slide(BonusAction& a, std::uint32_t delta, std::uint32_t stepMs) {
    // A fresh action or a changed step length restarts the timer; later calls with the same step
    // keep the time left over from the last one.
    if (a.timer.period != stepMs) a.timer.Reset(stepMs);
    a.timer.Advance(delta);
    // At 2 pixels a step the 24 pixels take 12 steps, which is 576 ms with 48 ms steps and 288 ms
    // with 24 ms steps. The cap stops a long delta from sliding past one cell.
    a.pixels = std::min(kCellSize, a.pixels + 2 * static_cast<int>(a.timer.Step()));
    return a.pixels;
}

} // namespace

bool SlideRow(PlayerBoard& target, BonusAction& a, std::uint32_t delta, std::uint32_t stepMs) {
    const int px = Slide(a, delta, stepMs);
    target.playfield.offsetY.fill(static_cast<std::int8_t>(-px));
    // True only reports that the slide is complete; the cells stay where they are until
    // CommitRisingRow moves them.
    return px >= kCellSize;
}

bool SlideColumn(PlayerBoard& target, BonusAction& a, std::uint32_t delta, std::uint32_t stepMs) {
    const int px = Slide(a, delta, stepMs);
    // A column entering from the left shifts the grid to the right, hence the positive offset.
    target.playfield.offsetX.fill(static_cast<std::int8_t>(a.fromLeft ? px : -px));
    return px >= kCellSize;
}

} // namespace z3
