// Every line and every figure at every place of the grid where it fits, alone: the scans must
// reach every edge, not only the bottom rows where a stack usually stands.
#include <gtest/gtest.h>

#include <string>

#include "match/rules/clear_check.h"
#include "match_fixture.h"

namespace z3 {
namespace {

// An empty picture of the full grid height, so that picture rows and grid rows have the same
// numbers. Put does not check its arguments; callers test the place with InGrid first.
struct Placed {
    std::vector<std::string> picture = std::vector<std::string>(kRows, std::string(kColumns, '.'));
    void Put(int c, int r, char kind) { picture[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = kind; }
    std::string Where(const std::string& what, int c, int r) const {
        return what + " from column " + std::to_string(c) + " row " + std::to_string(r);
    }
};

int Count(const std::array<std::uint8_t, kCells>& a) {
    int n = 0;
    for (auto v : a) n += v != 0;
    return n;
}

// Tries each start cell in each direction, with a fresh grid per run so that no earlier run can
// add to the result.
TEST(ClearEdges, EveryRunOfThreeIsOneLineWhereverItLies) {
    struct Direction {
        const char* name;
        int dc, dr;
    };
    // Four directions are enough: the opposite ones would cover the same three cells from the
    // other end.
    constexpr Direction kDirections[] = {{"row", 1, 0}, {"column", 0, 1}, {"down-right", 1, 1}, {"down-left", -1, 1}};
    int placed = 0;
    for (const Direction& d : kDirections) {
        for (int c = 0; c < kColumns; ++c) {
            for (int r = 0; r < kRows; ++r) {
                // Only the far end needs testing, because the start is inside and the run is
                // straight. A down-left run from column 1 would end at column -1 and is skipped.
                if (!InGrid(c + 2 * d.dc, r + 2 * d.dr)) continue;
                Placed p;
                for (int k = 0; k < 3; ++k) p.Put(c + k * d.dc, r + k * d.dr, '2');
                const ClearScan scan = ScanClears(test::GridOf(p.picture), 2);
                const std::string where = p.Where(d.name, c, r);
                EXPECT_EQ(scan.lines, 1) << where;
                EXPECT_EQ(Count(scan.removal), 3) << where;
                // Together with the count of 3 above, this proves that exactly the placed cells
                // are marked.
                for (int k = 0; k < 3; ++k) EXPECT_TRUE(scan.removal[Cell(c + k * d.dc, r + k * d.dr)]) << where;
                EXPECT_FALSE(scan.figureFound) << where;
                ++placed;
            }
        }
    }
    // 5 x 11 columns, 3 x 13 rows, 3 x 11 of each diagonal.
    EXPECT_EQ(placed, 55 + 39 + 33 + 33);
}

// Moves each shape's origin over the whole grid and keeps the places where all its cells fit.
TEST(ClearEdges, EveryFigureIsFoundWhereverItFitsAndNamedAtItsTopLeft) {
    for (const FigureShape& f : kFigures) {
        int placed = 0;
        for (int c = 0; c < kColumns; ++c) {
            for (int r = 0; r < kRows; ++r) {
                bool fits = true;
                // Start one past the last column and row, so that the first cell always replaces
                // them. They end as the corner of the bounding box.
                int left = kColumns, top = kRows;
                for (int k = 0; k < f.cellCount; ++k) {
                    const FigureCell fc = f.cells[static_cast<std::size_t>(k)];
                    fits = fits && InGrid(c + fc.dc, r + fc.dr);
                    left = std::min(left, c + fc.dc);
                    top = std::min(top, r + fc.dr);
                }
                if (!fits) continue;
                Placed p;
                for (int k = 0; k < f.cellCount; ++k) p.Put(c + f.cells[static_cast<std::size_t>(k)].dc, r + f.cells[static_cast<std::size_t>(k)].dr, '3');
                // Lines are out of reach (a threshold of the grid's height), so only the figure counts.
                const ClearScan scan = ScanClears(test::GridOf(p.picture), kRows);
                const std::string where = p.Where(f.name, c, r);
                EXPECT_TRUE(scan.figureFound) << where;
                EXPECT_EQ(scan.figurePoints, f.points) << where;
                EXPECT_EQ(Count(scan.figureGrid), 1) << where;
                // The id sits at the corner of the box even if the shape has no block there, as
                // with a CROIX, whose corners are empty.
                EXPECT_EQ(scan.figureGrid[Cell(left, top)], f.id) << where;
                EXPECT_EQ(Count(scan.removal), f.cellCount) << where;
                ++placed;
            }
        }
        // A shape that fitted nowhere would skip every check above and pass unnoticed.
        EXPECT_GT(placed, 0) << f.name;
    }
}

} // namespace
} // namespace z3
