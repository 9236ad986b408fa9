#pragma once

namespace z3 {

// Steps the states share across screens.

// The title menu build: leaves a network game, music back on, demo controller, keys, fonts, the
// title scene and its page (the lobby in a lobby launch, the HIGHS page with a pending score),
// the title music.
void BuildTitleMenuScreen();

// The demo controller of a screen while a demo runs: it asks the screen to continue after 8 s
// (`continues`; the match's only stops) and to stop on any key but the screenshot key and F1.
void CreateDemoController(bool continues);

// Menu code 5: the seven stage opponents, four shuffled characters then 18, 13 and 8.
void ResetTournament();
// After a one-player tournament: a score that enters the table waits for its name on the menu.
void HighScoreCheck();
// Both players' selection state for a new pairing: characters, arena, scores, win counts,
// beaten tables.
void ResetPairing();

} // namespace z3
