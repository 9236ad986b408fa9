// Planning a piece: which columns the computer can reach in time, then the first strategy that
// finds something: a detonation, a figure, a line, or the best shape of the stack.
#include "match/computer/cpu_planner.h"

#include <algorithm>
#include <bit>
#include <optional>

#include "core/random_generator.h"
#include "match/rules/clear_check.h"

namespace z3 {

namespace {

constexpr int kRuns = 5;

BlockKind At(const ColourGrid& g, int c, int r) { return g[Cell(c, r)]; }
bool Empty(const ColourGrid& g, int c, int r) { return At(g, c, r) == EmptyKind; }

// The rows a piece whose top is at y covers (as PieceCells counts them) are all free in column c.
bool RoomAt(const ColourGrid& g, int c, int y) {
    const int top = y / 24, bottom = (y + kPieceHeight - 1) / 24;
    for (int r = std::max(top, 0); r <= std::min(bottom, kRows - 1); ++r)
        if (!Empty(g, c, r)) return false;
    return true;
}

// The y at which a piece falling in column c from y comes to rest.
int RestY(const ColourGrid& g, int c, int y) {
    const int below = y + kPieceHeight;
    for (int r = std::max(below < 0 ? 0 : below / 24, 0); r < kRows; ++r)
        if (!Empty(g, c, r)) return r * kCellSize - kPieceHeight;
    return kRows * kCellSize - kPieceHeight;
}

// The lowest empty cell of a column, searching upward from the bottom; -1 when full.
int LandingRow(const ColourGrid& g, int c) {
    for (int r = kRows - 1; r >= 0; --r)
        if (Empty(g, c, r)) return r;
    return -1;
}

// The stack height: 13 minus the empty cells above the topmost block (0 for an empty column).
int Height(const ColourGrid& g, int c) {
    for (int r = 0; r < kRows; ++r)
        if (!Empty(g, c, r)) return kRows - r;
    return 0;
}

// A trial grid with the piece landed in column c; unknown kinds can form nothing.
ColourGrid Landed(const ColourGrid& g, int c, const std::array<BlockKind, 3>& kinds) {
    ColourGrid trial = g;
    const int bottom = LandingRow(g, c);
    for (int i = 0; i < 3; ++i) {
        const int r = bottom - 2 + i;
        if (r < 0) continue;
        const BlockKind k = kinds[static_cast<std::size_t>(i)];
        trial[Cell(c, r)] = k == kUnknownKind ? JunkBlock : k;
    }
    return trial;
}

// The worth of what a detonation of the whole pattern would reach: junk most, then the rest.
int DetonationValue(const ColourGrid& g, int pattern) {
    std::array<std::uint8_t, kCells> area{};
    auto mark = [&](int c, int r) {
        if (InGrid(c, r)) area[Cell(c, r)] = 1;
    };
    const bool rows = pattern == 1 || pattern == 3 || pattern == 4;
    const bool columns = pattern == 2 || pattern == 3 || pattern == 4;
    bool bombs = false;
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) {
            if (At(g, c, r) != BombBlock) continue;
            bombs = true;
            for (int d = -kRows; d <= kRows; ++d) {
                if (rows) mark(c + d, r);
                if (columns) mark(c, r + d);
                if (pattern == 4) { mark(c - 1, r + d); mark(c + 1, r + d); }
            }
        }
    if (!bombs) return 0;
    int value = 0;
    for (std::size_t i = 0; i < area.size(); ++i) {
        if (!area[i] || g[i] == EmptyKind) continue;
        value += g[i] == JunkBlock ? 3 : 1;
    }
    return value;
}

// The figures each mode looks for, as bits in table order: DIAMANT is last, MOINS before it.
std::uint32_t FigureMask(int mode) {
    if (mode <= 1) return 1u << 8;
    if (mode == 2) return (1u << 7) | (1u << 8);
    return 0x1FF;
}

// Left and right weights of the shape strategy, per mode 1..4 and column.
constexpr int kW[2][4][kColumns] = {
    {{18, 18, 20, 18, 18}, {16, 18, 20, 18, 16}, {12, 16, 20, 18, 14}, {12, 16, 20, 18, 14}},
    {{18, 18, 20, 18, 18}, {16, 18, 20, 18, 16}, {14, 18, 20, 16, 12}, {14, 18, 20, 16, 12}},
};
constexpr int kV[2][4][kColumns] = {
    {{36, 36, 40, 36, 36}, {32, 36, 40, 36, 32}, {36, 48, 60, 54, 42}, {36, 48, 60, 54, 42}},
    {{36, 36, 40, 36, 36}, {32, 36, 40, 36, 32}, {42, 54, 60, 48, 36}, {42, 54, 60, 48, 36}},
};

// The rotation that brings a kind matching a neighbour of the landing place next to it. The
// cells are tested in a fixed order: the block the piece lands on, the neighbours of the future
// bottom, middle and top cells, and in mode 4 also the diagonals below and above.
int NeighbourRotation(const ColourGrid& g, int c, const std::array<BlockKind, 3>& kinds, int mode,
                      RandomGenerator& rng) {
    if (kinds[0] == kinds[1] && kinds[1] == kinds[2]) return 0;
    const int bottom = LandingRow(g, c);
    struct Probe {
        int dc, dr, position;   // cell offset from the landing cell; piece position 0 top .. 2 bottom
    };
    static constexpr Probe kProbes[] = {{0, 1, 2},  {-1, 0, 2}, {1, 0, 2},  {-1, -1, 1},
                                        {1, -1, 1}, {-1, -2, 0}, {1, -2, 0}};
    static constexpr Probe kWideProbes[] = {{-1, 1, 2}, {1, 1, 2}, {-1, -3, 0}, {1, -3, 0}};
    auto match = [&](const Probe& p) -> int {
        const int cc = c + p.dc, rr = bottom + p.dr;
        if (!InGrid(cc, rr)) return -1;
        const BlockKind k = At(g, cc, rr);
        if (!IsColour(k)) return -1;
        for (int turns = 0; turns < 3; ++turns)
            if (Permuted(kinds, turns)[static_cast<std::size_t>(p.position)] == k) return turns;
        return -1;
    };
    for (const Probe& p : kProbes)
        if (const int t = match(p); t >= 0) return t;
    if (mode >= 4)
        for (const Probe& p : kWideProbes)
            if (const int t = match(p); t >= 0) return t;
    if (Height(g, c) <= 10) return static_cast<int>(rng.Next() % 3);
    return 0;
}

Placement Result(int column, int permutes, const std::array<BlockKind, 3>& kinds, PlanStrategy s) {
    return {column, permutes, Permuted(kinds, permutes), s};
}

// The best (column, rotation) by a score over trial grids; the first wins ties. Nothing when no
// score is above 0.
template <typename Score>
std::optional<Placement> BestTrial(const PlannerInput& in, std::uint32_t candidates, PlanStrategy s, Score&& score) {
    int best = 0, bestColumn = -1, bestTurns = 0;
    for (int c = 0; c < kColumns; ++c) {
        if (!(candidates & (1u << c)) || LandingRow(in.grid, c) < 0) continue;
        for (int turns = 0; turns < 3; ++turns) {
            const int v = score(Landed(in.grid, c, Permuted(in.kinds, turns)));
            if (v > best) {
                best = v;
                bestColumn = c;
                bestTurns = turns;
            }
        }
    }
    if (bestColumn < 0) return std::nullopt;
    return Result(bestColumn, bestTurns, in.kinds, s);
}

} // namespace

std::array<BlockKind, 3> Permuted(const std::array<BlockKind, 3>& kinds, int permutes) {
    std::array<BlockKind, 3> k = kinds;
    for (int i = 0; i < ((permutes % 3) + 3) % 3; ++i) std::rotate(k.begin(), k.begin() + 1, k.end());
    return k;
}

std::array<int, kColumns> ReachCounts(const PlannerInput& in) {
    std::array<int, kColumns> counts{};
    counts[static_cast<std::size_t>(in.column)] = kRuns;
    const std::uint32_t interval = in.dropping ? kDropInterval : in.fallInterval;
    for (int run = 0; run < kRuns; ++run) {
        const std::uint32_t delay = std::max<std::uint32_t>(1, in.delayBase + in.delaySpread * static_cast<std::uint32_t>(run) / (kRuns - 1));
        for (int dir : {-1, 1}) {
            int column = in.column;
            std::uint32_t t = 0;
            while (column + dir >= 0 && column + dir < kColumns) {
                t += delay;
                const int y = in.pieceY + (interval ? static_cast<int>(std::min<std::uint32_t>(t / interval, 10000)) : 0);
                if (y >= RestY(in.grid, column, in.pieceY)) break;   // it has landed before this move
                if (!RoomAt(in.grid, column + dir, y)) break;
                column += dir;
                ++counts[static_cast<std::size_t>(column)];
            }
        }
    }
    return counts;
}

std::uint32_t CandidateColumns(const PlannerInput& in) {
    const auto counts = ReachCounts(in);
    for (int threshold = std::clamp(in.mode, 1, 4); threshold >= 1; --threshold) {
        std::uint32_t mask = 0;
        for (int c = 0; c < kColumns; ++c)
            if (counts[static_cast<std::size_t>(c)] >= threshold) mask |= 1u << c;
        if (std::popcount(mask) >= 2) return mask;
    }
    // Too little time for anything: every column open at the piece's present height.
    std::uint32_t mask = 1u << in.column;
    for (int dir : {-1, 1})
        for (int c = in.column + dir; c >= 0 && c < kColumns && RoomAt(in.grid, c, in.pieceY); c += dir) mask |= 1u << c;
    return mask;
}

Placement PlanPlacement(const PlannerInput& in, RandomGenerator& rng) {
    const bool anyKnown = std::any_of(in.kinds.begin(), in.kinds.end(), [](BlockKind k) { return k != kUnknownKind; });
    if (!anyKnown) return {in.column, 0, in.kinds, PlanStrategy::Unknown};
    const std::uint32_t candidates = CandidateColumns(in);

    if (in.detonatorPattern >= 1 && in.detonatorPattern <= 4) {
        if (auto p = BestTrial(in, candidates, PlanStrategy::Detonation,
                               [&](const ColourGrid& g) { return DetonationValue(g, in.detonatorPattern); }))
            return *p;
    }
    const std::uint32_t figures = FigureMask(in.mode);
    if (auto p = BestTrial(in, candidates, PlanStrategy::Figures,
                           [&](const ColourGrid& g) { return ScanClears(g, kRows, figures).figurePoints; }))
        return *p;
    if (auto p = BestTrial(in, candidates, PlanStrategy::Lines,
                           [&](const ColourGrid& g) { return ScanClears(g, in.lineThreshold, 0).lines; }))
        return *p;

    // Shape: the lowest weighted stack, with junk in the piece weighing more.
    const bool anyUnknown = std::any_of(in.kinds.begin(), in.kinds.end(), [](BlockKind k) { return k == kUnknownKind; });
    int m = std::clamp(in.mode, 1, 4);
    if (anyUnknown && m > 2) m = 2;
    const int side = in.side ? 1 : 0;
    const auto& W = kW[side][m - 1];
    const auto& V = kV[side][m - 1];
    int notJunk = 0;
    for (BlockKind k : in.kinds) notJunk += k != JunkBlock ? 1 : 0;
    int bestColumn = -1, bestScore = 0;
    for (int c = 0; c < kColumns; ++c) {
        if (!(candidates & (1u << c))) continue;
        const int h = Height(in.grid, c);
        if (c == 2 && kRows - h <= 3) continue;
        std::array<bool, 3> heavy{};   // each term V instead of W
        if (m == 1) {
            heavy = {in.kinds[2] == JunkBlock, in.kinds[1] == JunkBlock, in.kinds[0] == JunkBlock};
        } else {
            heavy = {notJunk == 0, notJunk <= 1, notJunk <= 2};
        }
        int score = h * W[c];
        const int limits[3] = {13, 12, 11};
        for (int i = 0; i < 3; ++i) {
            const int term = heavy[static_cast<std::size_t>(i)] ? V[c] : W[c];
            score += h < limits[i] ? term : -term;
        }
        bool take = bestColumn < 0 || score < bestScore || (score == bestScore && W[c] < W[bestColumn]);
        if (!take && bestColumn >= 0 && score == bestScore && W[c] == W[bestColumn]) take = rng.Next() % 2 == 0;
        if (take) {
            bestColumn = c;
            bestScore = score;
        }
    }
    if (bestColumn < 0) return {2, 0, in.kinds, PlanStrategy::Shape};
    const int turns = NeighbourRotation(in.grid, bestColumn, in.kinds, in.mode, rng);
    return Result(bestColumn, turns, in.kinds, PlanStrategy::Shape);
}

} // namespace z3
