/*
 * Finds the figures and lines on a board's colour grid and starts their removal. ScanClears works
 * on grids alone: figures are tested first and mark their cells, then lines are followed in four
 * directions over the same unmodified grid. ClearCheck runs it on a live board, adds the bombs,
 * and turns the result into block animations, bursts, figure pictures and points.
 */
#include "match/rules/clear_check.h"

#include "match/rules/match.h"

namespace z3 {

namespace {

// For a cell of a colour: which cells of the 5 x 5 square around it hold the same kind.
using Neighbourhood = std::uint32_t;
// Maps offsets of -2 to 2 onto bits 0 to 24: the centre is bit 12, and one right, one up is 1 * 5
// + 3 = 8. Larger offsets would collide with other cells.
constexpr int Bit(int dc, int dr) { return (dr + 2) * 5 + (dc + 2); }

// Cells off the grid leave their bit clear, so a figure reaching over the edge can never match.
Neighbourhood NeighbourhoodOf(const ColourGrid& g, int column, int row) {
    const BlockKind k = g[Cell(column, row)];
    Neighbourhood n = 0;
    for (int dr = -2; dr <= 2; ++dr)
        for (int dc = -2; dc <= 2; ++dc)
            if (InGrid(column + dc, row + dr) && g[Cell(column + dc, row + dr)] == k)
                n |= 1u << Bit(dc, dr);
    return n;
}

// All the figure's cells must be set. The hole only has to differ from the figure's kind: empty,
// junk or another colour will do.
bool Matches(const FigureShape& f, Neighbourhood n) {
    for (int i = 0; i < f.cellCount; ++i)
        if (!(n & (1u << Bit(f.cells[static_cast<std::size_t>(i)].dc, f.cells[static_cast<std::size_t>(i)].dr)))) return false;
    return !f.hasHole || !(n & (1u << Bit(f.hole.dc, f.hole.dr)));
}

void ScanFigures(const ColourGrid& grid, std::uint32_t mask, ClearScan& scan) {
    std::array<Neighbourhood, kCells> hood{};
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r)
            if (IsColour(grid[Cell(c, r)])) hood[Cell(c, r)] = NeighbourhoodOf(grid, c, r);

    std::array<std::uint8_t, kCells> used{};
    for (std::size_t f = 0; f < kFigures.size(); ++f) {
        // The mask goes by table position, not by id: bit 0 is INFINI, whose id is 7.
        if (!(mask & (1u << f))) continue;
        const FigureShape& fig = kFigures[f];
        for (int c = 0; c < kColumns; ++c) {
            for (int r = 0; r < kRows; ++r) {
                const auto i = Cell(c, r);
                if (!IsColour(grid[i]) || !Matches(fig, hood[i])) continue;
                bool fresh = true;
                int left = c, top = r;
                for (int k = 0; k < fig.cellCount; ++k) {
                    const FigureCell fc = fig.cells[static_cast<std::size_t>(k)];
                    const auto j = Cell(c + fc.dc, r + fc.dr);
                    if (used[j]) fresh = false;
                    // Set even when the figure is not fresh, so a chain of overlapping figures
                    // loses all its cells while only those touching no earlier figure score.
                    used[j] = 1;
                    left = std::min(left, c + fc.dc);
                    top = std::min(top, r + fc.dr);
                }
                // An overlapping figure still loses its blocks, but earns nothing.
                if (fresh) {
                    // The corner of the bounding box need not belong to the figure: a CROIX
                    // centred on (3, 4) is recorded at (2, 3), an arm's width from its blocks.
                    scan.figureGrid[Cell(left, top)] = static_cast<std::uint8_t>(fig.id);
                    scan.figurePoints += fig.points;
                    scan.figureFound = true;
                }
            }
        }
    }
    for (std::size_t i = 0; i < used.size(); ++i) {
        if (!used[i]) continue;
        scan.removal[i] = 1;
        // ClearCheck copies this mark into the block's kind and picks the figure removal by it.
        scan.marked[i] = FigureMark;
    }
}

// Follows one straight run of cells; every run longer than the threshold is removed, and counts
// as a line only when none of its cells was already going.
struct LineFollower {
    const ColourGrid& grid;
    int threshold;
    ClearScan& scan;
    BlockKind kind = EmptyKind;
    std::array<int, kRows> run{};
    int length = 0;

    void Start() { length = 0; kind = EmptyKind; }
    void Visit(int column, int row) {
        const int i = CellIndex(column, row);
        const BlockKind k = grid[static_cast<std::size_t>(i)];
        if (!IsColour(k)) {  // empty, junk and bombs end a run and start none
            Start();
            return;
        }
        if (length > 0 && k == kind) {
            run[static_cast<std::size_t>(length++)] = i;
        } else {
            kind = k;
            run[0] = i;
            length = 1;
        }
        // With threshold 2 the third equal cell removes all three and counts a line. A fourth is
        // removed too, but finds the first three already marked, so a long run counts once.
        // Whether a run counts is thus settled by its first threshold + 1 cells.
        if (length <= threshold) return;
        bool fresh = true;
        for (int n = 0; n < length; ++n) {
            auto& cell = scan.removal[static_cast<std::size_t>(run[static_cast<std::size_t>(n)])];
            if (cell) fresh = false;
            cell = 1;
        }
        if (fresh) ++scan.lines;
    }
};

void ScanLines(const ColourGrid& grid, int threshold, ClearScan& scan) {
    // One follower serves every direction, so Start must precede each row, column and diagonal;
    // otherwise a run could continue from the end of one into the next.
    LineFollower f{grid, threshold, scan};
    for (int r = 0; r < kRows; ++r) {
        f.Start();
        for (int c = 0; c < kColumns; ++c) f.Visit(c, r);
    }
    for (int c = 0; c < kColumns; ++c) {
        f.Start();
        for (int r = 0; r < kRows; ++r) f.Visit(c, r);
    }
    auto diagonal = [&](int c, int r, int dc) {
        f.Start();
        for (; InGrid(c, r); c += dc, ++r) f.Visit(c, r);
    };
    // Starting from a side column and from the top row reaches every diagonal. The ones from the
    // top corners are followed twice, but the second time their runs are already marked and add no
    // line.
    for (int r = 0; r < kRows; ++r) diagonal(0, r, +1);
    for (int c = 0; c < kColumns; ++c) diagonal(c, 0, +1);
    for (int r = 0; r < kRows; ++r) diagonal(kColumns - 1, r, -1);
    for (int c = 0; c < kColumns; ++c) diagonal(c, 0, -1);
}

} // namespace

// Gives a pointer into the constant table, or null for an unknown id, including the 0 that means
// no figure in figureGrid.
const FigureShape* FigureById(int id) {
    for (const FigureShape& f : kFigures)
        if (f.id == id) return &f;
    return nullptr;
}

ClearScan ScanClears(const ColourGrid& grid, int threshold, std::uint32_t figureMask) {
    ClearScan scan;
    scan.marked = grid;
    ScanFigures(grid, figureMask, scan);
    ScanLines(grid, threshold, scan);  // on the unmarked grid: figure blocks keep their kinds here
    return scan;
}

ClearResult ClearCheck(PlayerBoard& board, int threshold) {
    Playfield& field = board.playfield;
    Match& match = *board.match;
    const ColourGrid& grid = field.TakeColourGrid();
    ClearScan scan = ScanClears(grid, threshold);

    ClearResult result;
    result.figureFound = scan.figureFound;
    result.lineCounted = scan.lines > 0;
    result.anythingFound = scan.figureFound || scan.lines > 0;

    for (int i = 0; i < kCells; ++i) {
        BombCell& bomb = field.bombCells[static_cast<std::size_t>(i)];
        if (!bomb.present) continue;
        // A bomb alone makes the pass count as found, and takes the block in its cell with it, but
        // adds no points.
        result.anythingFound = true;
        if (field.cells[static_cast<std::size_t>(i)]) scan.removal[static_cast<std::size_t>(i)] = 1;
        bomb.dying = true;
        bomb.timer.Reset(12);
    }
    if (!result.anythingFound) return result;

    result.found = true;
    // Each counted line is worth one point: a CROIX and two lines give 6 + 2 = 8.
    result.points = scan.figurePoints + scan.lines;
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            const auto i = Cell(c, r);
            auto& cell = field.cells[i];
            if (!scan.removal[i] || !cell) continue;
            ++result.blocksRemoved;
            // A cell in both a figure and a line carries the figure mark, so it gets the figure
            // removal. Other blocks keep the kind the grid gave.
            cell->kind = scan.marked[i];
            const int cx = field.x + 12 + kCellSize * c, cy = field.y + 12 + kCellSize * r;
            if (cell->kind == FigureMark) {
                cell->StartRemoval(RemovalStyle::Figure);
                // Both bursts are handed the match's generator, so changing the order in which
                // cells are visited can change later draws.
                FigureBurst(field.particles, cx, cy, *match.rng);
            } else {
                cell->StartRemoval(RemovalStyle::Normal);
                field.StartExplosion(static_cast<int>(i));
                ArenaBurst(field.particles, match.arena, cx, cy, *match.rng);
            }
        }
    }
    // Pictures come from the counted figures only; an overlapping one loses its blocks without a
    // picture.
    for (int i = 0; i < kCells; ++i) {
        const int id = scan.figureGrid[static_cast<std::size_t>(i)];
        if (id == 0) continue;
        ++result.figuresCounted;
        field.figurePictures.push_back({id, i, 0});
    }
    return result;
}

} // namespace z3
