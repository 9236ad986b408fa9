/*
 * Gathers elapsed time and turns it into steps of one period. Step keeps the remainder for the
 * next call, RoundedSteps rounds to the nearest step, and Expired serves single waits.
 */
#include "match/rules/match_timer.h"

#include "gfx/anim_timer.h"

#include <algorithm>

namespace z3 {

void MatchTimer::Advance(std::uint32_t delta) { GatherTimerTime(accumulated, delay, skipNext, delta); }

std::uint32_t MatchTimer::Step() {
    if (accumulated < period) return 0;
    // A period of 0 counts as 1 to avoid dividing by zero.
    const std::uint32_t p = std::max<std::uint32_t>(period, 1);
    const std::uint32_t n = accumulated / p;
    accumulated -= n * p;
    return n;
}

std::uint32_t MatchTimer::RoundedSteps() {
    const std::uint64_t p = period <= 1 ? 1 : period;
    const std::uint64_t m = multiplier == 0 ? 1 : multiplier;
    const std::uint64_t elapsed = accumulated;
    std::uint64_t n = elapsed * m / p;
    // With period 10, multiplier 1 and 27 ms gathered, the rest of 7 rounds 2 steps up to 3; the 3
    // ms taken too early go into delay.
    if (p > 1 && elapsed - (n * p / m) >= p / 2) ++n;
    if (n == 0) return 0;
    const std::uint64_t used = n * p / m;
    if (used >= elapsed) {
        delay += static_cast<std::uint32_t>(used - elapsed);
        accumulated = 0;
    } else {
        accumulated = static_cast<std::uint32_t>(elapsed - used);
    }
    return static_cast<std::uint32_t>(n);
}

bool MatchTimer::Expired() {
    if (accumulated < period) return false;
    // Unlike Step, time beyond the period is discarded.
    accumulated = 0;
    delay = 0;
    return true;
}

} // namespace z3
