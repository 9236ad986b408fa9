#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace z3 {

// The HighScoreTable: the five best one-player tournament scores, best first, each with a name of
// up to three characters. It lives in the settings (g_settings.highScore, highScoreName) and is
// saved with them.

// Puts a score into the table when it is greater than an entry (an equal score does not pass it;
// the entries below move down, the last drops out, the new entry's name is empty). Returns its
// rank 0..4, or -1 when it did not enter.
int InsertHighScore(std::uint32_t score);

// The rank number entry i shows: entries of equal score share the number of the first of them
// (100000, 100000, 50000 show 1, 1, 3).
std::uint32_t HighScoreDisplayRank(std::size_t entry);

// The name setter of entry 0..4 (cut to three characters).
void SetHighScoreName(std::size_t entry, const std::string& name);

// The HIGHS page into g_layers.menu; with a rank 0..4 that entry's name field is open for typing.
// Its RETURN button raises 21.
void BuildHighScorePage(int newRank);

} // namespace z3
