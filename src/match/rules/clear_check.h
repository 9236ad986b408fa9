#pragma once
#include <array>
#include <cstdint>

#include "match/rules/match_constants.h"
#include "match/rules/playfield.h"

namespace z3 {

class PlayerBoard;

struct FigureCell {
    std::int8_t dc, dr;  // offset from the cell the test is centred on
};

// One of the nine named shapes of one colour.
struct FigureShape {
    const char* name;              // the picture is "GAME_FIGURE_" + name
    int id;
    int points;
    int cellCount;                 // including the centre
    std::array<FigureCell, 7> cells;
    bool hasHole;                  // DIAMANT: its middle must not hold the figure's kind
    FigureCell hole;
};

// In the order they are tested: the first figure found takes its cells.
inline constexpr std::array<FigureShape, 9> kFigures = {{
    {"INFINI", 7, 7, 7, {{{0, 0}, {-1, -1}, {1, -1}, {-2, 0}, {2, 0}, {-1, 1}, {1, 1}}}, false, {0, 0}},
    {"CROIX", 1, 6, 5, {{{0, 0}, {0, -1}, {-1, 0}, {1, 0}, {0, 1}}}, false, {0, 0}},
    {"X", 9, 5, 5, {{{0, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}}}, false, {0, 0}},
    {"FLECHE_DROITE", 4, 4, 5, {{{0, 0}, {-2, -2}, {-1, -1}, {-1, 1}, {-2, 2}}}, false, {0, 0}},
    {"FLECHE_GAUCHE", 5, 4, 5, {{{0, 0}, {2, -2}, {1, -1}, {1, 1}, {2, 2}}}, false, {0, 0}},
    {"FLECHE_HAUT", 6, 4, 5, {{{0, 0}, {-1, 1}, {1, 1}, {-2, 2}, {2, 2}}}, false, {0, 0}},
    {"FLECHE_BAS", 3, 4, 5, {{{0, 0}, {-2, -2}, {2, -2}, {-1, -1}, {1, -1}}}, false, {0, 0}},
    {"MOINS", 8, 3, 5, {{{0, 0}, {-2, 0}, {-1, 0}, {1, 0}, {2, 0}}}, false, {0, 0}},
    {"DIAMANT", 2, 2, 4, {{{0, 0}, {0, -2}, {-1, -1}, {1, -1}}}, true, {0, -1}},
}};

const FigureShape* FigureById(int id);

// What one pass finds on a grid, before anything is removed.
struct ClearScan {
    std::array<std::uint8_t, kCells> removal{};     // 1 = removed this pass
    std::array<std::uint8_t, kCells> figureGrid{};  // figure id at the top-left of each counted figure
    ColourGrid marked{};                            // the grid with figure cells turned into 7
    int figurePoints = 0;
    int lines = 0;
    bool figureFound = false;
};

// Every figure whose bit (1 << table order) is set in `figureMask`, in table order, then every line
// longer than `threshold`. Pure: the computer player runs it on trial grids.
ClearScan ScanClears(const ColourGrid& grid, int threshold, std::uint32_t figureMask = 0x1FF);

struct ClearResult {
    bool found = false;
    int points = 0;
    std::uint32_t blocksRemoved = 0;
    int figuresCounted = 0;
    bool figureFound = false;
    bool lineCounted = false;
    bool anythingFound = false;
};

// One clearing pass of a board: marks what goes and starts the removal animations and bursts.
ClearResult ClearCheck(PlayerBoard& board, int threshold);

} // namespace z3
