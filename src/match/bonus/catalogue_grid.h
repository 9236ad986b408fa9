#pragma once
#include <array>
#include <cstdint>

#include "match/bonus/bonus_board.h"
#include "match/rules/match_constants.h"

namespace z3 {

class PlayerBoard;
class RandomGenerator;

// The grid work shared by the bonus actions.
RandomGenerator& Rng(PlayerBoard& board);
std::uint32_t Draw(PlayerBoard& board);
BlockKind KindAt(const PlayerBoard& board, int cell);
int CountKind(const PlayerBoard& board, BlockKind kind);
int CountBlocks(const PlayerBoard& board);

std::array<std::uint8_t, kCells>& MarksOf(PlayerBoard& board);

// Sets mark 1 on the cells whose kind passes `test` (0 elsewhere); returns how many.
template <typename Test>
int MarkCells(PlayerBoard& board, Test&& test);
// The n-th cell (0-based) with mark 1, counted row by row from the top, left to right; -1 if none.
int NthMarked(const PlayerBoard& board, int n);

// The block of a cell becomes a new block of `kind` (one first-frame draw and one period draw);
// a flash lies over it while the old one fades out.
void Transform(PlayerBoard& board, int cell, BlockKind kind);
BonusVisual& AddVisual(PlayerBoard& board, BonusVisualKind kind, int cell, std::uint32_t lifeMs, int spin = 0);
bool VisualsRunning(const PlayerBoard& board);

// Packs each column's blocks at the bottom, its junk blocks above the others (junkOnTop) or beneath
// them. The other blocks keep their order; the group laid on top flies into place.
void SortJunkInColumns(PlayerBoard& board, bool junkOnTop);
// The column holding the most blocks; a tie is settled by one draw.
int TallestColumn(PlayerBoard& board);

// A falling piece that blocks now overlap is taken back: its kinds return to the preview.
void TakeBackPiece(PlayerBoard& board, int spawnColumn);
bool PieceOverlapsBlocks(const PlayerBoard& board);
void TakeBackPieceIfReached(PlayerBoard& board);

// Rows rising from below and columns pushed in from a side: 24 pixels of slide, then the grid
// moves one row or column over.
void BuildRisingRow(PlayerBoard& target, BonusAction& a, const std::array<std::uint8_t, 5>& pattern);
void CommitRisingRow(PlayerBoard& target, BonusAction& a);
void BuildSideColumn(PlayerBoard& target, BonusAction& a, int sidePattern, bool fromLeft);
void CommitSideColumn(PlayerBoard& target, BonusAction& a);
// Advances the slide by whole steps of `stepMs` (2 pixels each) and draws the grid offset; true
// once the 24 pixels are done.
bool SlideRow(PlayerBoard& target, BonusAction& a, std::uint32_t delta, std::uint32_t stepMs);
bool SlideColumn(PlayerBoard& target, BonusAction& a, std::uint32_t delta, std::uint32_t stepMs);

inline constexpr std::uint32_t kSlideStepMs = 48;
inline constexpr std::uint32_t kDuelSlideStepMs = 24;
inline constexpr std::uint32_t kTransformMs = 360;   // ten frames of 36 ms
inline constexpr std::uint32_t kFlightMs = 480;

template <typename Test>
int MarkCells(PlayerBoard& board, Test&& test) {
    int n = 0;
    for (int cell = 0; cell < kCells; ++cell) {
        const bool hit = test(KindAt(board, cell));
        MarksOf(board)[static_cast<std::size_t>(cell)] = hit ? 1 : 0;
        n += hit ? 1 : 0;
    }
    return n;
}

} // namespace z3
