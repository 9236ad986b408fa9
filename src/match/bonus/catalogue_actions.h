#pragma once
#include "match/bonus/bonus_board.h"

namespace z3 {

class PlayerBoard;

// The behaviours the dispatch hands to the launcher; each reads its code and parameter from the
// launcher's bonus action.
void ExchangeGrids(PlayerBoard& l);          // 1
void ExchangeSpeeds(PlayerBoard& l);         // 2
void Reversal(PlayerBoard& l);               // 3
void ExchangeKind(PlayerBoard& l);           // 4, 5
void SpeedUp(PlayerBoard& l);                // 6
void Swaps(PlayerBoard& l);                  // 7
void Freeze(PlayerBoard& l);                 // 8
void LevelDown(PlayerBoard& l);              // 9
void Inversion(PlayerBoard& l);              // 10
void JunkOnTop(PlayerBoard& l);              // 11
void RandomSpeed(PlayerBoard& l);            // 12
void SideColumn(PlayerBoard& l);             // 13, 20
void RisingRows(PlayerBoard& l);             // 14, 15, 16, 19, 21, 22
void JunkPiece(PlayerBoard& l);              // 17
void JunkConversions(PlayerBoard& l);        // 18
void Roulette(PlayerBoard& l);               // 23
void SlowDown(PlayerBoard& l);               // 24
void BottomLaser(PlayerBoard& l);            // 25 p 1..6
void Checkerboard(PlayerBoard& l);           // 25 p 7
void Mix(PlayerBoard& l);                    // 25 p 8
void JunkToColours(PlayerBoard& l);          // 26, 27
void RemoveJunk(PlayerBoard& l);             // 28
void ColumnCutter(PlayerBoard& l);           // 29
void JunkToBottom(PlayerBoard& l);           // 30
void ArmDetonator(PlayerBoard& l);           // 31..34
void TimedEffect(PlayerBoard& l);            // 35..59

// A refusal: the launcher's refused reaction, nothing changes, the launcher is restored.
void RefuseBonus(PlayerBoard& l);
// The launcher waits, held still, while its action runs on the opponent.
void WaitWhileActing(PlayerBoard& l);
// A held board stays still until its action (run from the other board) restores it.
void HeldStill(PlayerBoard& board);

} // namespace z3
