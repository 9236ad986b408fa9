#pragma once

namespace z3 {

// The versus screen into g_layers.main: both characters of g_game, and with `afterMatch` the
// result of the last match (winner 0 nobody, 1, 2), running scores and win counts. Its GO button
// writes ScreenResult 1.
void BuildVersusScreen(int winner, bool afterMatch);
// The music of the versus screen: 18 before the first match of a pairing, else 14 nobody won, 15
// the local player lost, 16 the local player won.
int VersusMusicTrack(int winner, bool afterMatch);

} // namespace z3
