#pragma once
// Where the match scene puts things on the 640 x 480 screen. Board 1 is laid out here; board 2 is
// its mirror image about the screen's middle (x' = 640 - x, for centres).
#include <array>
#include <cstdint>

#include "match/rules/match_constants.h"

namespace z3 {

inline constexpr int kScreenW = 640;
inline constexpr int kScreenH = 480;

// The x of a point of board 1's layout on `side` (0 left, 1 right).
constexpr int SideX(int side, int x) { return side == 0 ? x : kScreenW - x; }

// Clipping windows: top-left corner and size, board 1 and board 2.
struct ClipWindow {
    int x[2];
    int y;
    int width, height;
};
inline constexpr ClipWindow kBoardWindow{{kBoardX[0], kBoardX[1]}, kBoardY, kFieldWidth, kFieldHeight};
inline constexpr ClipWindow kChooserWindow{{143, 467}, 173, 30, 72};
inline constexpr ClipWindow kSelectorWindow{{143, 483}, 251, 14, 202};
inline constexpr int kChooserMaskX[2] = {141, 465};
inline constexpr int kChooserMaskY = 171;
inline constexpr int kSelectorMaskX[2] = {141, 481};
inline constexpr int kSelectorMaskY = 249;
inline constexpr int kSelectorIcon = 14;

// The board frame: one picture per row, placed by its top-left corner (board 1; board 2 takes the
// "-2" pictures and the mirrored corner x' = 640 - x - width), drawn in this order. A glass casing
// (the two sides and the top, which holds the next piece's plate) lies under the bars around the
// grid and their inner lining; a joint clasps the top and the bottom bar at the middle.
struct FramePiece {
    const char* picture;     // board 1
    const char* picture2;    // board 2
    int x, y, width, height;
};
inline constexpr std::array<FramePiece, 11> kFramePieces = {{
    {"DAMIER-COTE-GAUCHE", "DAMIER-COTE-GAUCHE-2", 176, 107, 12, 352},
    {"DAMIER-COTE-DROIT", "DAMIER-COTE-DROIT-2", 308, 107, 12, 352},
    {"DAMIER-HAUT", "DAMIER-HAUT-2", 176, 107, 144, 32},
    {"DAMIER-VERTICAL-1", "DAMIER-VERTICAL-2", 180, 139, 8, 312},
    {"DAMIER-VERTICAL-1", "DAMIER-VERTICAL-2", 308, 139, 8, 312},
    {"DAMIER-VERTICAL-BIS-1", "DAMIER-VERTICAL-BIS-2", 184, 139, 4, 312},
    {"DAMIER-HORIZONTAL-1", "DAMIER-HORIZONTAL-2", 180, 131, 136, 8},
    {"DAMIER-HORIZONTAL-1", "DAMIER-HORIZONTAL-2", 180, 451, 136, 8},
    {"DAMIER-HORIZONTAL-BIS-1", "DAMIER-HORIZONTAL-BIS-2", 184, 447, 128, 4},
    {"DAMIER-JOINTURE-HAUTE", "DAMIER-JOINTURE-HAUTE", 232, 123, 32, 16},
    {"DAMIER-JOINTURE-BASSE", "DAMIER-JOINTURE-BASSE", 232, 451, 32, 16},
}};

// Lights on the frame corners (centres).
inline constexpr std::array<std::array<int, 2>, 4> kFrameLights = {{{184, 135}, {312, 135}, {184, 455}, {312, 455}}};

// The three bonus meter lights, bottom first (centres).
inline constexpr std::array<std::array<int, 2>, 3> kMeterLights = {{{158, 152}, {158, 132}, {158, 112}}};

// The next piece: three blocks above the board's middle column (centre of the top block), on a
// plate.
inline constexpr int kPreviewX = kBoardX[0] + 2 * kCellSize + kCellSize / 2;
inline constexpr int kPreviewTopY = kBoardY - 84 + kCellSize / 2;

// The outer column beside each board: head, level, speed, bonus stock (centres).
inline constexpr int kSideColumnX = 84;
inline constexpr int kHeadY = 64;
inline constexpr int kLevelY = 142;
inline constexpr int kSpeedY = 200;
inline constexpr int kStockY = 348;
inline constexpr int kStockIcon = 22;       // slot pitch; the icons are 20 pixels
inline constexpr int kStockTop = kStockY - 7 * kStockIcon / 2 + kStockIcon / 2;   // centre of row 0
inline constexpr int kStockLeft = kSideColumnX - 2 * kStockIcon + kStockIcon / 2; // centre of column 0

// Depths of the world-space backdrop (the camera looks along +z; the standard eye is at -530.5).
inline constexpr int kFarDecorDepth = 1500;
inline constexpr int kBackgroundDepth = 500;
inline constexpr int kNearDecorDepth = 300;
inline constexpr int kIntroDepth = -1400;   // behind the camera's start: seen while it looks back

} // namespace z3
