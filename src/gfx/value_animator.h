#pragma once
#include <cstdint>

namespace z3 {

class RandomGenerator;

// An integer attribute that moves towards a target by `speed` per step; the step counts usually
// come from AnimTimer::Step.
struct ValueAnimator {
    std::int32_t current = 0;
    std::int32_t target = 0;
    std::int32_t speed = 0;  // units per step
    std::int32_t limitA = 0; // PingPong and Wander bounds
    std::int32_t limitB = 0;
    std::int32_t spare = 0;  // free for the owner

    // Sets current and target together: the value stands still there.
    void Set(std::int32_t v) { current = target = v; }

    // Moves by speed * n towards target without passing it. True while not yet there.
    bool MoveToward(std::uint32_t n);
    // As MoveToward; on arrival the target swaps between limitA and limitB.
    bool PingPong(std::uint32_t n);
    // As MoveToward; on arrival the next target is drawn in limitA..limitB inclusive.
    bool Wander(std::uint32_t n, RandomGenerator& generator);

    // Steps a value count times around the cycle low..high. True when it never wrapped.
    static bool AdvanceCyclic(std::int32_t& value, std::uint32_t count, std::int32_t step,
                              std::int32_t low, std::int32_t high);
    // Moves a value by step around the cycle low..high (the sign of step is the direction),
    // stopping exactly on target. True while not at the target.
    static bool ApproachCyclic(std::int32_t& value, std::int32_t target, std::int32_t step,
                               std::int32_t low, std::int32_t high);
};

// A position coordinate: a ValueAnimator that also remembers where its owner placed it.
struct PositionAnimator : ValueAnimator {
    std::int32_t start = 0;
    std::int32_t spare2 = 0;

    void Place(std::int32_t v) { start = v; Set(v); }
};

} // namespace z3
