#pragma once

namespace z3 {

class PlayerBoard;

// Rebuilds the blast area of every bomb of the grid for the playfield's radius and pattern
// (1 row, 2 column, 3 both, 4 both and the two neighbouring columns). True while an arm has not
// reached the grid's edge yet.
bool Detonate(PlayerBoard& board, int pattern);

} // namespace z3
