#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "match/bonus/bonus_catalogue.h"

namespace z3 {

struct MatchRunConfig;

// A run of whole matches in which both boards take every bonus, every column open from the start,
// and the characters turn over from match to match so that every character's table comes up on
// both sides: the way to see every bonus code go off in real play.
struct BonusTourResult {
    int matches = 0;
    int unfinished = 0;
    std::array<std::uint32_t, kMaxBonusCode + 1> launched{};   // dispatched bonuses per code
    std::vector<std::uint64_t> traceHashes;                    // one per match

    // The codes 1..59 that never went off.
    std::vector<int> Missing() const;
    // One number for all the traces, in match order.
    std::uint64_t CombinedTraceHash() const;
};

// The characters of match `index` of a tour, board 1 then board 2.
std::array<int, 2> TourCharacters(int index);

// Plays matches `first` .. `first + count - 1` of the tour that starts from `base`: match i has
// seed base.seed + i and TourCharacters(i); everything else (who plays, scripts, frame limit,
// speed) comes from `base`.
BonusTourResult RunBonusTour(const MatchRunConfig& base, int first, int count);

} // namespace z3
