#pragma once
#include <cstdint>

namespace z3 {

// Puts a score into the five high scores of the settings when it is greater than an entry (the
// entries below move down, the last drops out). Returns its rank 0..4, or -1 when it did not enter.
int InsertHighScore(std::uint32_t score);

// The HIGHS page into g_layers.menu; with a rank 0..4 that entry's name field is open for typing.
void BuildHighScorePage(int newRank);

} // namespace z3
