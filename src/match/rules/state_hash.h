#pragma once
#include <cstdint>

namespace z3 {

class Match;

// A hash of everything the rules of a match depend on: both boards' cells, pieces, scores,
// levels, speeds, phases and effects, the end counts and the match generator's position. Two
// machines (or a run and its replay) that agree on it frame by frame play the same match.
std::uint64_t HashMatchState(const Match& match);

} // namespace z3
