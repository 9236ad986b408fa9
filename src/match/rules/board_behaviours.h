#pragma once
#include "match/rules/player_board.h"

namespace z3 {

// The behaviours a board runs, one per state.
void AwaitStart(PlayerBoard& board);        // until the start signal: nothing at all
void PlayingState(PlayerBoard& board);      // boardPhase 0
void IdleState(PlayerBoard& board);         // out of play: only the playfield goes on
void ResolveStart(PlayerBoard& board);      // boardPhase 1, the frame after a lock
void ResolveSpread(PlayerBoard& board);     // a detonation spreads
void ResolveRemovalWait(PlayerBoard& board);
void ResolveGravity(PlayerBoard& board);

// A stable number for each behaviour, for traces and state hashes (function addresses change
// from build to build).
int BehaviourId(BoardBehaviour behaviour);

} // namespace z3
