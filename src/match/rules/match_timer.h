#pragma once
#include <cstdint>

namespace z3 {

// The timer every match rule runs on: frame time is accumulated and consumed in whole periods.
// `delay` doubles as the debt of the rounded step count: a step taken early is paid back out of
// later frames before they count.
struct MatchTimer {
    std::uint32_t accumulated = 0;
    std::uint32_t period = 0;
    std::uint32_t multiplier = 1;   // units per period (pixels for the fall and gravity timers)
    std::uint32_t delay = 0;
    bool skipNext = false;

    void Reset(std::uint32_t newPeriod, bool skip = false) {
        accumulated = 0;
        delay = 0;
        period = newPeriod;
        multiplier = 1;
        skipNext = skip;
    }

    // The common step: a skip swallows one frame, and a pending delay is paid before time counts.
    void Advance(std::uint32_t delta);

    // Whole periods elapsed (the remainder stays accumulated).
    std::uint32_t Step();

    // Whole periods elapsed, rounded to the nearest: a step more than half done is taken now and
    // the time it has not earned yet becomes debt.
    std::uint32_t RoundedSteps();

    // True once a whole period has elapsed; starts a new period from zero.
    bool Expired();
};

} // namespace z3
