#pragma once

namespace z3 {

class Match;

// The match being played, null outside a match (the info panel, tests).
Match* CurrentMatch();
// F4 and F8 for testers: the computer takes over a board, or gives it back.
void ToggleComputerControl(Match& match, int playerNumber);

} // namespace z3
