/*
 * Creates, moves, rotates and locks the falling piece of a board. A piece is positioned in pixels,
 * and the movement tests convert that to grid columns and rows before looking at cells. Spawning
 * fills the board's piece slot and locking empties it after moving the blocks into the grid.
 * Except for the speed and drop calls, which check for a piece themselves, the functions working
 * on an existing piece need one to be there.
 */
#include "match/rules/piece_control.h"

#include <utility>

#include "core/random_generator.h"
#include "match/rules/match.h"

namespace z3 {

namespace {

int PieceColumn(const PlayerBoard& board) {
    return (board.playfield.piece->x - board.playfield.x) / kCellSize;
}

// Tests each row the piece touches, so a piece between two rows needs both of them free. Rows
// above the grid count as free, which allows sideways moves while entering.
bool ColumnFree(const PlayerBoard& board, int column) {
    if (column < 0 || column >= kColumns) return false;
    const PieceCellsResult cells = board.playfield.PieceCells();
    for (int row = cells.topRow; row <= cells.bottomRow; ++row) {
        if (row >= 0 && row < kRows && board.playfield.CellAt(column, row) != nullptr) return false;
    }
    return true;
}

bool Flashable(const Block& b) { return b.kind != JunkBlock && b.kind != BombBlock; }

} // namespace

void SpawnPiece(PlayerBoard& board, BlockKind top, BlockKind middle, BlockKind bottom, int speed) {
    Playfield& field = board.playfield;
    Match& match = *board.match;
    // A blocked special spawn column falls back to column 2, so the piece tops out below only if
    // column 2 is blocked as well.
    if (field.spawnColumn != 2 && field.CellAt(field.spawnColumn, 0) != nullptr) field.spawnColumn = 2;

    FallingPiece& piece = field.piece.emplace();
    piece.blocks[0] = Block::MakeNew(top, *match.rng, match.blockFrames);
    piece.blocks[1] = Block::MakeNew(middle, *match.rng, match.blockFrames);
    piece.blocks[2] = Block::MakeNew(bottom, *match.rng, match.blockFrames);
    piece.x = field.x + field.spawnColumn * kCellSize;
    piece.y = field.y - kPieceHeight;
    piece.fallTimer.Reset(FallInterval(board.GameLevel(), speed), true);
    piece.blinkTimer.Reset(kStoppedBlinkPeriod, true);
    piece.flashTimer.Reset(kFlashNormalPeriod, true);
    field.blinkWhenStopped = 1;

    if (field.spawnColumn == 2 && field.CellAt(2, 0) != nullptr) field.toppedOut = 1;
    // A special spawn column lasts for one piece.
    field.spawnColumn = 2;
}

bool CanMoveDown(const PlayerBoard& board) {
    const Playfield& field = board.playfield;
    // Pixel offset of the line just under the piece. At exactly kCellSize it gives row 1, so a
    // piece whose lower edge reaches the end of row 0 already tests the next row.
    const int below = field.piece->y - field.y + kPieceHeight;
    if (below < 0) return true;
    const int row = below / kCellSize;
    if (row > kRows - 1) return false;
    return field.CellAt(PieceColumn(board), row) == nullptr;
}

bool CanMoveLeft(const PlayerBoard& board) { return ColumnFree(board, PieceColumn(board) - 1); }
bool CanMoveRight(const PlayerBoard& board) { return ColumnFree(board, PieceColumn(board) + 1); }

int LockPiece(PlayerBoard& board) {
    Playfield& field = board.playfield;
    FallingPiece& piece = *field.piece;
    const int top = (piece.y - field.y) / kCellSize;
    // At -3 even the lowest block would be in row -1, so nothing can enter. At -1 the top block is
    // lost and the other two go to rows 0 and 1.
    if (top <= -3) {
        field.piece.reset();
        return 0;
    }
    const int column = PieceColumn(board);
    for (int i = 0; i < 3; ++i) {
        const int row = top + i;
        if (row < 0 || row >= kRows) continue;  // above the grid: the block is lost
        Block& b = piece.blocks[static_cast<std::size_t>(i)];
        b.RestoreLook();
        field.cells[Cell(column, row)] = std::move(b);
    }
    field.piece.reset();
    return 1;
}

void SetSpeed(PlayerBoard& board, int speed) {
    board.speed = speed;
    auto& piece = board.playfield.piece;
    // A dropping piece keeps its drop period; the new speed is still stored on the board.
    if (piece && !piece->dropping) {
        piece->fallTimer.period = FallInterval(board.GameLevel(), speed);
        // Time gathered under the old period must not count as steps under the new one.
        piece->fallTimer.accumulated = 0;
    }
}

void DropPiece(PlayerBoard& board) {
    auto& piece = board.playfield.piece;
    if (!piece || piece->dropping) return;
    piece->dropping = true;
    piece->fallTimer.period = kDropInterval;
    piece->fallTimer.multiplier = 1;
    piece->fallTimer.accumulated = 0;
    // Debt from a step rounded up at the old speed would otherwise hold back the start of the
    // drop.
    piece->fallTimer.delay = 0;
}

void RotatePiece(PlayerBoard& board) {
    FallingPiece& piece = *board.playfield.piece;
    std::swap(piece.blocks[0], piece.blocks[1]);  // middle, top, bottom
    std::swap(piece.blocks[1], piece.blocks[2]);  // middle, bottom, top
    // The revealed flags make the same two swaps, so each stays with its block.
    std::swap(piece.revealed[0], piece.revealed[1]);
    std::swap(piece.revealed[1], piece.revealed[2]);
    // Highlights are set again from the current phase, so the reordered blocks flash in step.
    if (piece.flashing) {
        for (Block& b : piece.blocks)
            if (Flashable(b)) b.highlight = piece.flashPhase == 1;
    }
}

void MakeUnstable(PlayerBoard& board) {
    FallingPiece& piece = *board.playfield.piece;
    // Clears any darkening left by the blink of a held piece.
    for (Block& b : piece.blocks) b.brightness = 0;
    piece.flashing = true;
    piece.flashPhase = 0;
    piece.flashTimer.Reset(kFlashNormalPeriod);
}

void MakeStable(PlayerBoard& board) {
    FallingPiece& piece = *board.playfield.piece;
    for (Block& b : piece.blocks) b.RestoreLook();
    piece.flashing = false;
    piece.flashPhase = 0;
}

void RedrawUnstableBottom(PlayerBoard& board) {
    Block& bottom = board.playfield.piece->blocks[2];
    // Returning before the draw means that a junk or bomb bottom keeps its kind and uses no random
    // number here.
    if (!Flashable(bottom)) return;
    RandomGenerator& rng = *board.match->rng;
    const BlockKind kind = static_cast<BlockKind>(rng.Next() % 5);
    bottom.SetKind(kind, rng, board.match->blockFrames);
}

void StepUnstableFlash(PlayerBoard& board, unsigned delta) {
    FallingPiece& piece = *board.playfield.piece;
    if (!piece.flashing) return;
    piece.flashTimer.Advance(delta);
    // The phase flips at most once per call, however long the frame was, and the next period
    // depends on the phase just entered.
    if (!piece.flashTimer.Expired()) return;
    piece.flashPhase ^= 1u;
    piece.flashTimer.period = piece.flashPhase == 1 ? kFlashLitPeriod : kFlashNormalPeriod;
    for (Block& b : piece.blocks)
        if (Flashable(b)) b.highlight = piece.flashPhase == 1;
}

} // namespace z3
