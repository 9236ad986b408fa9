/*
 * Finds what must fall in each column and moves or draws it. LowestGaps is the single test behind
 * the other functions, and each call takes the colour grid anew, so the gaps follow the latest
 * state.
 */
#include "match/rules/gravity.h"

#include <utility>

#include "match/rules/playfield.h"

namespace z3 {

std::array<int, kColumns> LowestGaps(Playfield& field) {
    const ColourGrid& g = field.TakeColourGrid();
    std::array<int, kColumns> gaps{};
    for (int c = 0; c < kColumns; ++c) {
        gaps[static_cast<std::size_t>(c)] = -1;
        int lowest = -1;
        for (int r = kRows - 1; r >= 0; --r) {
            if (g[Cell(c, r)] == EmptyKind) {
                lowest = r;
                break;
            }
        }
        if (lowest < 0) continue;
        // An empty cell counts only with a block above it: blocks in rows 3 and 12 alone give gap
        // 11, and row 12 stays put.
        for (int r = 0; r < lowest; ++r) {
            if (g[Cell(c, r)] != EmptyKind) {
                gaps[static_cast<std::size_t>(c)] = lowest;
                break;
            }
        }
    }
    return gaps;
}

bool AnyMustFall(Playfield& field) {
    for (int gap : LowestGaps(field))
        if (gap >= 0) return true;
    return false;
}

void MoveFallingDown(Playfield& field) {
    const auto gaps = LowestGaps(field);
    for (int c = 0; c < kColumns; ++c) {
        const int gap = gaps[static_cast<std::size_t>(c)];
        // Going upwards from the gap, each cell is read before it is overwritten. Row 0 has
        // nothing above it and is emptied separately.
        for (int r = gap; r > 0; --r)
            field.cells[Cell(c, r)] = std::move(field.cells[Cell(c, r - 1)]);
        if (gap > 0) field.cells[Cell(c, 0)].reset();
    }
}

void SlideFalling(Playfield& field, int pixels) {
    const auto gaps = LowestGaps(field);
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < gaps[static_cast<std::size_t>(c)]; ++r)
            if (field.cells[Cell(c, r)])
                field.offsetY[Cell(c, r)] = static_cast<std::int8_t>(pixels);
}

} // namespace z3
