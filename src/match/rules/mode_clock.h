#pragma once
#include <array>
#include <cstdint>

#include "match/bonus/bonus_catalogue.h"
#include "match/rules/match_timer.h"

namespace z3 {

class Match;

// The match-wide clock of the two-board modes: duels end after 24, 36 or 48 s, the attack and help
// modes after 60 s, and all of them as soon as a player is out.
struct ModeClock {
    MatchTimer tick;        // 12 ms ticks
    std::uint32_t count = 0;
    std::uint32_t limit = 0;
    int running = 0;        // the effect id both boards run, 0 = none
};

inline constexpr std::uint32_t kModeTickMs = 12;
inline constexpr std::array<std::uint32_t, 3> kDuelTicks = {2000, 3000, 4000};
inline constexpr std::uint32_t kModeTicks = 5000;

// The match-wide part of the bonus system: the mode clock and what was launched.
struct BonusMatch {
    ModeClock clock;
    std::array<std::uint32_t, kMaxBonusCode + 1> launched{};  // dispatched actions per code
    std::array<std::uint32_t, kMaxBonusCode + 1> refused{};   // refusals at dispatch per code
};

void StartModeClock(Match& match, int effect, int lengthIndex);
void UpdateModeClock(Match& match, std::uint32_t delta);

} // namespace z3
