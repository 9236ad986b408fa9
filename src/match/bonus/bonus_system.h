#pragma once
#include <cstdint>

#include "match/bonus/bonus_board.h"

namespace z3 {

class Match;
class PlayerBoard;

// The match's bonus system: panels, chooser, selector, launching, saved states, duels and the
// visuals of the bonus actions.
void ResetBonusSystem(Match& match);
void UpdateBonusSystem(Match& match, std::uint32_t delta);

// Recomputes both boards' usable flags and slot looks.
void RefreshBonusPanels(Match& match);
// Whether a slot of `board` may be launched now (before the column unlock test).
bool CodePermitted(const PlayerBoard& board, int code);

// The board's meter was full at the end of resolving: the two-option chooser falls.
void StartBonusChooser(PlayerBoard& board);
// A duel board has locked a piece and resolved: it sends what the piece scored.
void StartDuelSending(PlayerBoard& board);
// Effect 36: a finished detonation turns what it reaches into junk instead of removing it.
void StartJunkBlast(PlayerBoard& board);

// The per-board stack of saved states.
void SaveState(PlayerBoard& board);
void RestoreState(PlayerBoard& board);
// Saves the opponent and puts it under an action of `launcher`'s bonus.
void HoldOpponent(PlayerBoard& opponent, BonusBehaviour action, PlayerBoard& launcher);

// The behaviour that runs bonus (code, p) launched by `launcher`; null when the pair has no action.
BonusBehaviour Dispatch(PlayerBoard& launcher, int code, int p);

// The chooser (boardPhase 2) and the selector (boardPhase 3).
void ChooserBehaviour(PlayerBoard& board);
void SelectorBehaviour(PlayerBoard& board);

// Launching the selected family and column (boardPhase 4).
void LaunchBehaviour(PlayerBoard& board);

// For the state hash: every bonus value the rules depend on.
std::uint64_t HashBonusBoard(const PlayerBoard& board);
std::uint64_t HashBonusMatch(const Match& match);
// A stable number for each bonus behaviour (0 when the behaviour is not one of them).
int BonusBehaviourId(BonusBehaviour behaviour);

} // namespace z3
