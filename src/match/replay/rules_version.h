#pragma once
// The version of the rules' results. A replay holds only what the rules read and the presses; it
// plays the same match only through rules that give the same results. Every change that moves
// what a match comes to (the playfield, pieces, clearing, scoring, bonuses, the computer's moods,
// the draws from the match generator, or what the state hash covers) raises this number, so that
// the replays page can tell the player which replays this game no longer plays as they were.
//
// tests/match/rules_version_test.cpp holds a digest of fixed matches together with this number:
// when the rules' results change and the number does not, that test fails.
#include <cstdint>

namespace z3 {

inline constexpr std::uint32_t kRulesVersion = 1;

} // namespace z3
