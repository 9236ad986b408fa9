#pragma once
#include <array>
#include <cstdint>

#include "input/input_system.h"
#include "match/bonus/bonus_catalogue.h"

namespace z3 {

class Match;
struct MatchRunConfig;

// The key records of a match played without the game around it: the computer's taps on its
// source keys become its board's presses as the match key mapping of a local match makes them.
struct HeadlessComputerKeys {
    InputSystem input;
    bool installed = false;

    // Puts the computer on the match's computer boards; LocalRandom is seeded with `seed` so that
    // a headless match can be played again.
    void Install(Match& match, std::uint32_t seed);
    // Once per frame before the match update.
    void Feed(Match& match, std::uint32_t stepMs);
};

// Many matches of one pairing, with seeds seed, seed + 1, ...
struct TournamentResult {
    int matches = 0;
    std::array<int, 3> wins{};        // nobody, board 1, board 2
    int unfinished = 0;
    std::uint64_t totalFrames = 0;
    std::array<std::uint32_t, kBonusFamilies> launchedPerFamily{};
    double AverageSeconds(std::uint32_t stepMs) const {
        return matches ? static_cast<double>(totalFrames) * stepMs / 1000.0 / matches : 0.0;
    }
};
TournamentResult RunTournament(const MatchRunConfig& config, int matches);

} // namespace z3
