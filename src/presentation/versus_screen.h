#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "net/network_log.h"

namespace z3 {

// The versus screen into g_layers.main: both characters of g_game, and with `afterMatch` the
// result of the last match (winner 0 nobody, 1, 2), running scores and win counts. Its GO button
// writes ScreenResult 1. In a network game a chat box takes the banter's place.
// With `watchable` the results screen offers WATCH (a click, or the W key), which writes
// ScreenResult 4: the match just played can be watched again. A `replayNotSaved` reason takes
// WATCH's place: the player learns that this match cannot be watched again, and why.
void BuildVersusScreen(int winner, bool afterMatch, bool watchable = false, const std::string& replayNotSaved = {});
// The music of the versus screen: 18 before the first match of a pairing, else 14 nobody won, 15
// the local player lost, 16 the local player won.
int VersusMusicTrack(int winner, bool afterMatch);

// What each side of the screen says: its title ("WINNER!", "LOSER" or the character's name) and
// the row of "PersoDialog.ini" it speaks (character x 22 + k). Index 0 is the left side.
struct VersusSides {
    std::array<std::string, 2> title;
    std::array<std::size_t, 2> banterRow{};
};
VersusSides VersusSideTexts(int winner, bool afterMatch, int leftCharacter, int rightCharacter);

// The score lines of the two panels, mirrored so that the win counts face the screen edges.
std::string LeftScoreLine(std::uint32_t score, std::uint32_t wins);
std::string RightScoreLine(std::uint32_t score, std::uint32_t wins);

// The chat box's lines: the last `count` lines of the network log with who wrote each, each kept
// to the characters the chat font can draw.
std::vector<LogLine> ChatBoxLines(std::size_t count);

} // namespace z3
