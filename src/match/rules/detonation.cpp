/*
 * Works out which cells the bombs on the grid reach and stores the result in the playfield's
 * bombCells. Detonate first collects the arms of all bombs in a local area and only then picks
 * frames, because a quarter's frame depends on neighbours that a bomb found later in the scan may
 * still mark.
 */
#include "match/rules/detonation.h"

#include <array>

#include "match/rules/match.h"

namespace z3 {

namespace {

// Each quarter picks its frame from which of its three neighbours toward its corner are in the
// area, so that the area is drawn as one blast.
std::uint8_t QuarterFrame(const std::array<std::uint8_t, kCells>& area, int c, int r, int qx, int qy) {
    // Cells beyond the grid count as outside the area, so a blast gets a closed edge at the
    // border.
    auto in = [&](int cc, int rr) { return InGrid(cc, rr) && area[Cell(cc, rr)]; };
    // Bit 1 is the horizontal neighbour, 2 the vertical, 4 the diagonal: both sides marked but not
    // the diagonal gives 3.
    return static_cast<std::uint8_t>((in(c + qx, r) ? 1 : 0) | (in(c, r + qy) ? 2 : 0) | (in(c + qx, r + qy) ? 4 : 0));
}

} // namespace

bool Detonate(PlayerBoard& board, int pattern) {
    Playfield& field = board.playfield;
    // The radius includes the bomb's own cell: 3 gives arms of two cells, while 0 and 1 mark the
    // bomb alone.
    const int reach = field.detonationRadius > 0 ? field.detonationRadius - 1 : 0;
    std::array<std::uint8_t, kCells> area{};
    auto mark = [&](int c, int r) {
        if (InGrid(c, r)) area[Cell(c, r)] = 1;
    };
    const bool rows = pattern == 1 || pattern == 3 || pattern == 4;
    const bool columns = pattern == 2 || pattern == 3 || pattern == 4;
    bool spreading = false;
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            const Block* b = field.CellAt(c, r);
            if (!b || b->kind != BombBlock) continue;
            mark(c, r);
            for (int d = 1; d <= reach; ++d) {
                if (rows) { mark(c - d, r); mark(c + d, r); }
                if (columns) { mark(c, r - d); mark(c, r + d); }
                if (pattern == 4) {
                    mark(c - 1, r - d); mark(c - 1, r + d);
                    mark(c + 1, r - d); mark(c + 1, r + d);
                }
            }
            // With a reach of 1 a bomb in column 2 covers columns 1 to 3 and still spreads; with 2
            // it covers 0 to 4 and no longer does.
            if (rows && (c - reach > 0 || c + reach < kColumns - 1)) spreading = true;
            if (columns && (r - reach > 0 || r + reach < kRows - 1)) spreading = true;
        }
    }
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            BombCell& cell = field.bombCells[Cell(c, r)];
            // Resetting the cells outside the area removes what an earlier, different blast left
            // there.
            if (!area[Cell(c, r)]) {
                cell = BombCell{};
                continue;
            }
            cell.present = true;
            cell.quarterFrame = {QuarterFrame(area, c, r, -1, -1), QuarterFrame(area, c, r, 1, -1),
                                 QuarterFrame(area, c, r, -1, 1), QuarterFrame(area, c, r, 1, 1)};
        }
    }
    return spreading;
}

} // namespace z3
