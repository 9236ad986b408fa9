/*
 * Moves integers towards a target or round a cycle, a number of steps at a time. PingPong and
 * Wander run MoveToward first and choose a new target only in the call that finds the value
 * arrived, so it rests on the old target until the next call. Sums run in 64 bits and are narrowed
 * when stored, since two 32-bit values can lie further apart than 32 bits can hold.
 */
#include "gfx/value_animator.h"

#include <algorithm>
#include <cstdlib>

#include "core/random_generator.h"

namespace z3 {

bool ValueAnimator::MoveToward(std::uint32_t n) {
    std::int64_t distance = std::int64_t(target) - current;
    if (distance == 0) return false;
    std::int64_t travel = std::int64_t(speed) * n;
    if (travel <= 0) return true; // no speed: it never gets there
    // With current 7, target 10, speed 2 and n 2, travel 4 covers the distance 3: current becomes
    // 10 and the extra unit is dropped.
    if (travel >= std::llabs(distance)) {
        current = target;
        return false;
    }
    current = static_cast<std::int32_t>(current + (distance > 0 ? travel : -travel));
    return true;
}

bool ValueAnimator::PingPong(std::uint32_t n) {
    if (MoveToward(n)) return true;
    // A target that is neither limit is followed by limitA.
    target = (target == limitA) ? limitB : limitA;
    return false;
}

bool ValueAnimator::Wander(std::uint32_t n, RandomGenerator& generator) {
    if (MoveToward(n)) return true;
    std::int64_t low = std::min(limitA, limitB), high = std::max(limitA, limitB);
    std::uint64_t span = std::uint64_t(high - low) + 1; // at most 2^32: no zero modulus
    target = static_cast<std::int32_t>(low + std::int64_t(generator.Next() % span));
    return false;
}

bool ValueAnimator::AdvanceCyclic(std::int32_t& value, std::uint32_t count, std::int32_t step,
                                  std::int32_t low, std::int32_t high) {
    if (high <= 0 || low >= high) return true; // no cycle to move around
    bool noWrap = true;
    std::int64_t v = value;
    for (std::uint32_t i = 0; i < count; ++i) {
        v += step;
        if (v >= high) {
            v = (v - high + low) % high;
            noWrap = false;
        }
        if (v < low) {
            v = (v - low + high) % high;
            noWrap = false;
        }
    }
    value = static_cast<std::int32_t>(v);
    return noWrap;
}

bool ValueAnimator::ApproachCyclic(std::int32_t& value, std::int32_t target, std::int32_t step,
                                   std::int32_t low, std::int32_t high) {
    if (value == target) return false;
    std::int64_t range = std::int64_t(high) - low;
    if (step == 0 || range <= 0) return true;
    // The second % range lifts negative remainders: in the cycle 0..8, -3 gives (-3 + 8) % 8 = 5.
    auto wrap = [&](std::int64_t v) { return low + (((v - low) % range) + range) % range; };
    // Distance to the target in the direction of travel.
    std::int64_t ahead = step > 0 ? wrap(std::int64_t(target) - value + low) - low
                                  : wrap(std::int64_t(value) - target + low) - low;
    // In the cycle 0..8, value 6, target 1 and step 3 give ahead = 3, so this step lands on the
    // target across the wrap.
    if (std::llabs(step) >= ahead) {
        value = target;
        return false;
    }
    value = static_cast<std::int32_t>(wrap(std::int64_t(value) + step));
    return true;
}

} // namespace z3
