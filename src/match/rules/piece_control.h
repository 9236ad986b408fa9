#pragma once
#include "match/rules/match_constants.h"

namespace z3 {

class PlayerBoard;

// Puts a new piece above the grid in the spawn column; sets the topped-out flag when it cannot
// enter.
void SpawnPiece(PlayerBoard& board, BlockKind top, BlockKind middle, BlockKind bottom, int speed);

bool CanMoveDown(const PlayerBoard& board);
bool CanMoveLeft(const PlayerBoard& board);
bool CanMoveRight(const PlayerBoard& board);

// Moves the piece's blocks into the grid: 1 if at least one block entered, 0 if none did.
int LockPiece(PlayerBoard& board);

void SetSpeed(PlayerBoard& board, int speed);
void DropPiece(PlayerBoard& board);
void RotatePiece(PlayerBoard& board);

// The unstable piece of effect 45: it flashes, and every rotation redraws its bottom kind.
void MakeUnstable(PlayerBoard& board);
void MakeStable(PlayerBoard& board);
void RedrawUnstableBottom(PlayerBoard& board);
void StepUnstableFlash(PlayerBoard& board, unsigned delta);

} // namespace z3
