#pragma once

namespace z3 {

class InputSystem;
class Match;
class PlayerBoard;

// Puts the computer player into a match: every board gets its character's plan with taps going to
// `input`, and the match's computer hooks are set. Boards whose is-computer flag is set are
// played; the others only get the urgency of their situation for their head's mood. Taps the
// rules make on a board's source keys (the mirror effect) go to `input` too.
void InstallComputerPlayer(Match& match, InputSystem& input);

// Something changed: the next computer step plans again. For a computer board the taps still
// waiting on its source keys and its pending action presses are dropped.
void PlanAnew(PlayerBoard& board);

// Once per playing frame of a computer board: reveal, plan, and act on the computer timer.
void CpuStep(PlayerBoard& board);

// Once per frame of the bonus chooser and of the bonus selector of a computer board, before the
// board reads its presses.
void CpuChooserStep(PlayerBoard& board);
void CpuSelectorStep(PlayerBoard& board);

// Whether the computer takes the bonus rather than the level point (the chooser's decision).
bool CpuTakesBonus(PlayerBoard& board);

} // namespace z3
