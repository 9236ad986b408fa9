/*
 * Holds one board's grid, its falling piece and the effects tied to cells, and advances them once
 * per frame. The piece moves or is held first, then blocks, explosions and bomb parts age, and
 * sprite positions are worked out from the result. A landing piece is handed to the grid and its
 * slot emptied, so the slot must be checked again after a fall. Init has to run before updates,
 * which reach the board through the owner pointer.
 */
#include "match/rules/playfield.h"

#include <algorithm>

#include "match/rules/head_reaction.h"
#include "match/rules/match.h"
#include "match/rules/piece_control.h"

namespace z3 {

namespace {

constexpr std::uint32_t kFigurePictureMs = 1000;
constexpr std::uint32_t kFrozenBlinkMs = 150;

// The piece stands in the column and the order of kinds the computer planned (kinds it has not
// seen yet count as planned).
bool AtPlannedPlace(const PlayerBoard& board) {
    const FallingPiece& p = *board.playfield.piece;
    const CpuPlan& plan = board.cpu;
    if ((p.x - board.playfield.x) / kCellSize != plan.targetColumn) return false;
    for (std::size_t i = 0; i < 3; ++i)
        if (plan.targetKinds[i] != kUnknownKind && plan.targetKinds[i] != p.blocks[i].kind) return false;
    return true;
}

// A chooser or selector held by a bonus blinks where it stopped; freed, it shows again.
void BlinkWhileFrozen(bool present, std::uint32_t frozen, bool& hidden, MatchTimer& blink, std::uint32_t delta) {
    if (!present || !frozen) {
        hidden = false;
        blink.Reset(kFrozenBlinkMs);
        return;
    }
    blink.Advance(delta);
    // Only an odd number of elapsed periods changes visibility: three periods toggle it once, two
    // leave it as it was.
    if (blink.Step() & 1u) hidden = !hidden;
}

} // namespace

void Playfield::Init(PlayerBoard& board, int side) {
    owner = &board;
    playerNumber = board.playerNumber;
    x = kBoardX[side];
    y = kBoardY;
    endBanner = EndBanner{};
    boardBackground = BoardBackground{};
    // Set after the assignments above, which would otherwise overwrite the flag with its default.
    endBanner.timer.skipNext = true;
    boardBackground.timer.skipNext = true;
}

// Rebuilds the stored grid from the cells and returns a reference to it, so the next call
// overwrites what an earlier caller still holds.
const ColourGrid& Playfield::TakeColourGrid() {
    for (int i = 0; i < kCells; ++i) {
        const auto& cell = cells[static_cast<std::size_t>(i)];
        colourGrid[static_cast<std::size_t>(i)] = cell ? cell->kind : EmptyKind;
    }
    return colourGrid;
}

PieceCellsResult Playfield::PieceCells() const {
    const int dy = piece->y - y;
    // The bottom row is taken from the piece's last pixel. Without the -1, a piece aligned to the
    // grid would also claim the row below it.
    return {(piece->x - x) / kCellSize, dy / kCellSize, (dy + kPieceHeight - 1) / kCellSize};
}

Block* Playfield::CellAt(int column, int row) {
    if (!InGrid(column, row)) return nullptr;
    auto& cell = cells[Cell(column, row)];
    return cell ? &*cell : nullptr;
}

const Block* Playfield::CellAt(int column, int row) const {
    return const_cast<Playfield*>(this)->CellAt(column, row);
}

void Playfield::RemoveDeadBlocks() {
    for (auto& cell : cells)
        if (cell && cell->state == BlockState::Dead) cell.reset();
}

bool Playfield::AnyDying() const {
    return std::any_of(cells.begin(), cells.end(),
                       [](const auto& c) { return c && c->state == BlockState::Dying; });
}

// Parts that have finished fading no longer count, although they stay present until the bomb parts
// are cleared.
bool Playfield::AnyBombPartDying() const {
    return std::any_of(bombCells.begin(), bombCells.end(),
                       [](const BombCell& b) { return b.present && b.dying && !b.dead; });
}

bool Playfield::HasBomb() const {
    return std::any_of(cells.begin(), cells.end(), [](const auto& c) { return c && c->kind == BombBlock; });
}

void Playfield::ClearBombParts() {
    for (BombCell& b : bombCells) b = BombCell{};
    laserCells.clear();
}

bool Playfield::AnyExplosionRunning() const {
    return std::any_of(explosions.begin(), explosions.end(), [](const CellExplosion& e) { return e.running; });
}

void Playfield::ClearExplosions() { explosions.fill(CellExplosion{}); }

// A cell outside the grid is ignored, and an explosion already running there starts again from its
// first frame.
void Playfield::StartExplosion(int cell) {
    if (cell < 0 || cell >= kCells) return;
    explosions[static_cast<std::size_t>(cell)] = CellExplosion{true, 0};
}

void Playfield::Update(std::uint32_t delta) {
    BoardBonus& bonus = owner->bonus;
    BlinkWhileFrozen(bonus.chooser.present, chooserFrozen, bonus.chooser.blinkHidden, bonus.chooser.blink, delta);
    BlinkWhileFrozen(bonus.selector.present, selectorFrozen, bonus.selector.blinkHidden, bonus.selector.blink, delta);
    // Runs before the cell loop, so blocks that lock in this frame get their update there as part
    // of the grid.
    UpdatePiece(delta);

    for (auto& cell : cells)
        if (cell) cell->Update(delta);
    for (CellExplosion& e : explosions) {
        if (!e.running) continue;
        e.elapsedMs += delta;
        // 16 frames of 40 ms make 640 ms.
        if (e.elapsedMs >= kExplosionFrames * kExplosionFrameMs) e.running = false;
    }
    for (BombCell& b : bombCells) {
        if (!b.present || !b.dying || b.dead) continue;
        b.timer.Advance(delta);
        for (std::uint32_t n = b.timer.Step(); n > 0 && !b.dead; --n) {
            // From 100 in steps of 4, a part is gone after 25 timer steps. The loop stops there
            // even if more steps are due.
            b.opacity = std::max(0, b.opacity - 4);
            if (b.opacity == 0) b.dead = true;
        }
    }

    // Comes after the piece and cell updates, so the positions match this frame's state.
    if (!cellPositioningOff) PlaceCellObjects();

    particles.Update(delta);
    for (FigurePicture& f : figurePictures) f.shownMs += delta;
    std::erase_if(figurePictures, [](const FigurePicture& f) { return f.shownMs >= kFigurePictureMs; });
    UpdateEndObjects(*owner, delta);

    // Offsets hold for one update. Whatever shifts the cells must write them again before the next
    // one, even while positioning is off.
    offsetX.fill(0);
    offsetY.fill(0);
}

void Playfield::UpdatePiece(std::uint32_t delta) {
    if (!piece) return;
    if (owner->boardPhase == 0 && fallStop == 0) {
        Fall(delta);
    } else {
        HoldPiece(delta);
    }
    // Fall may have locked the piece and emptied the slot.
    if (!piece) return;
    StepUnstableFlash(*owner, delta);
    piece->frozen = pieceFrozenFlag != 0;
    piece->hidden = pieceHiddenFlag != 0;
    for (Block& b : piece->blocks) b.Update(delta);
}

void Playfield::Fall(std::uint32_t delta) {
    FallingPiece& p = *piece;
    p.fallTimer.Advance(delta);
    // A piece that was held may have stopped in its dark phase, so its brightness is restored once
    // it falls again.
    if (p.blinking) {
        for (Block& b : p.blocks) b.brightness = 0;
        p.blinking = false;
        p.blinkPhase = 0;
    }
    const std::uint32_t steps = p.fallTimer.RoundedSteps();
    for (std::uint32_t i = 0; i < steps; ++i) {
        // Moving one pixel at a time with a test before each keeps a long frame or a fast drop
        // from carrying the piece through a filled cell.
        if (!CanMoveDown(*owner)) break;
        ++p.y;
    }
    // Tested again after the move, so a piece locks in the same frame in which it lands.
    if (!CanMoveDown(*owner)) {
        // The piece rests: it locks at once, with no sliding. A computer whose piece lands away
        // from its plan shows it (not in a network match, where the other machine plans alike
        // but its head must not make a draw this one does not).
        if (owner->isComputer && !owner->match->network && !AtPlannedPlace(*owner)) RefusedReaction(*owner);
        // Locking destroys the piece that p refers to, so p must not be used after this. A result
        // of 0 means that no block reached the grid.
        if (LockPiece(*owner) == 0) toppedOut = 1;
    }
}

void Playfield::HoldPiece(std::uint32_t delta) {
    FallingPiece& p = *piece;
    p.fallTimer.Advance(delta);
    // The timer still advances, which uses up a pending skip or debt, but the time is discarded so
    // that the piece does not jump when it is released.
    p.fallTimer.accumulated = 0;
    if (!blinkWhenStopped) return;
    p.blinkTimer.Advance(delta);
    const std::uint32_t ticks = p.blinkTimer.Step();
    if (ticks == 0) return;
    p.blinking = true;
    // An even number of ticks brings the blink back to the same phase, so only the lowest bit
    // matters.
    p.blinkPhase ^= ticks & 1u;
    for (Block& b : p.blocks) b.brightness = p.blinkPhase ? -200 : 0;
}

void Playfield::PlaceCellObjects() {
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            const auto i = Cell(c, r);
            if (!cells[i]) continue;
            cells[i]->x = x + c * kCellSize + offsetX[i];
            cells[i]->y = y + r * kCellSize + offsetY[i];
        }
    }
    if (piece) {
        for (int i = 0; i < 3; ++i) {
            Block& b = piece->blocks[static_cast<std::size_t>(i)];
            // dx and dy shift the blocks' drawn position alone. Column and landing tests use the
            // piece's own x and y, so the shift cannot affect them.
            b.x = piece->x + piece->dx;
            b.y = piece->y + piece->dy + i * kCellSize;
        }
    }
}

} // namespace z3
