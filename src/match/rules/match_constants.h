#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace z3 {

// Grid geometry: 5 columns by 13 rows of 24-pixel cells, stored column by column.
inline constexpr int kColumns = 5;
inline constexpr int kRows = 13;
inline constexpr int kCells = kColumns * kRows;
inline constexpr int kCellSize = 24;
inline constexpr int kPieceHeight = 3 * kCellSize;
inline constexpr int kFieldWidth = kColumns * kCellSize;  // 120
inline constexpr int kFieldHeight = kRows * kCellSize;    // 312

constexpr int CellIndex(int column, int row) { return column * kRows + row; }
// The same index, typed for the grid arrays: grid[Cell(c, r)].
constexpr std::size_t Cell(int column, int row) { return static_cast<std::size_t>(CellIndex(column, row)); }
constexpr bool InGrid(int column, int row) {
    return column >= 0 && column < kColumns && row >= 0 && row < kRows;
}

// Playfield origins (top-left of row 0, column 0) on the 640 x 480 screen.
inline constexpr int kBoardX[2] = {188, 332};
inline constexpr int kBoardY = 139;

using BlockKind = std::uint8_t;
inline constexpr BlockKind kColourCount = 5;   // kinds 0..4 form lines and figures
inline constexpr BlockKind JunkBlock = 5;
inline constexpr BlockKind BombBlock = 6;
inline constexpr BlockKind FigureMark = 7;
inline constexpr BlockKind EmptyKind = 0xFF;
constexpr bool IsColour(BlockKind k) { return k < kColourCount; }

inline constexpr int MAX_LEVEL = 10;
inline constexpr std::uint32_t kScoreCap = 99'999'999;
inline constexpr int kLevelPointsPerLevel = 12;

// The four actions of a board, in the order of its key sets.
enum Action : int { ActLeft = 0, ActRight = 1, ActPermute = 2, ActDown = 3 };

// Fall interval in ms per pixel is kFallBase[gameLevel + speed].
inline constexpr std::array<std::uint32_t, 14> kFallBase = {220, 169, 130, 100, 77, 58, 43,
                                                             33,  26,  20,  15,  12, 9,  7};
constexpr std::uint32_t FallInterval(int gameLevel, int speed) {
    return kFallBase[static_cast<std::size_t>(gameLevel + speed)];
}
inline constexpr std::uint32_t kDropInterval = 2;        // ms per pixel
inline constexpr std::uint32_t kStoppedBlinkPeriod = 400;
inline constexpr std::uint32_t kFlashLitPeriod = 200;
inline constexpr std::uint32_t kFlashNormalPeriod = 600;
inline constexpr std::uint32_t kGravityInterval = 3;     // ms per pixel
inline constexpr std::uint32_t kDetonationTick = 36;

inline constexpr std::array<std::uint32_t, 5> kScorePerBlock = {1, 2, 5, 10, 20};
inline constexpr std::array<std::uint32_t, 5> kFinalScoreFactor = {100, 200, 500, 1000, 2000};

// Effect ids (bonus codes) that the rules of this module test.
inline constexpr int kEffectBombPieces = 35;
inline constexpr int kEffectDetonatorVariant = 36;
inline constexpr int kEffectHighThreshold = 37;
inline constexpr int kEffectJunkPieces = 41;
inline constexpr int kEffectPairPieces = 42;
inline constexpr int kEffectOneKindPieces = 43;
inline constexpr int kEffectMirrorMoves = 44;
inline constexpr int kEffectUnstable = 45;
inline constexpr int kEffectJunkBottom = 46;
inline constexpr int kEffectAllDifferent = 47;
inline constexpr int kEffectRandomSpeed = 50;

constexpr bool IsDuelEffect(int e) { return (e >= 38 && e <= 40) || (e >= 54 && e <= 56); }
constexpr bool IsTwoBoardEffect(int e) { return IsDuelEffect(e) || e == 58 || e == 59; }

} // namespace z3
