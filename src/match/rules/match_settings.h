#pragma once
#include <cstdint>

namespace z3 {

// The options a match is played with.
struct MatchSettings {
    int gameLevel = 0;            // 0 VERY EASY .. 4 NIGHTMARE
    int startSpeed = 0;           // 0..9
    bool allBonusAtStart = false;
    bool levelLimit = false;
};

} // namespace z3
