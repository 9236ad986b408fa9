#pragma once
#include <array>

#include "match/rules/match_constants.h"

namespace z3 {

class Playfield;

// In each column, every block above the lowest empty cell must fall; whole segments fall together
// one row at a time until the column is packed at the bottom. -1 = nothing falls in that column.
std::array<int, kColumns> LowestGaps(Playfield& field);
bool AnyMustFall(Playfield& field);
// Moves every falling block down one row.
void MoveFallingDown(Playfield& field);
// Draws every falling block `pixels` lower (its vertical cell offset).
void SlideFalling(Playfield& field, int pixels);

} // namespace z3
