#include "gfx/anim_timer.h"

#include <algorithm>

#include "core/frame_clock.h"
#include "core/random_generator.h"

namespace z3 {

namespace {
std::uint32_t AtLeastOne(std::uint32_t period) { return std::max<std::uint32_t>(period, 1); }
} // namespace

void GatherTimerTime(std::uint32_t& accumulated, std::uint32_t& delay, bool& skipNext, std::uint32_t deltaMs) {
    if (skipNext) {
        skipNext = false;
        return;
    }
    // Saturate rather than wrap: a timer nobody steps for days must not start over at zero.
    std::uint64_t sum = std::uint64_t(accumulated) + deltaMs;
    accumulated = sum > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(sum);
    if (delay != 0) {
        if (accumulated < delay) {
            delay -= accumulated;
            accumulated = 0;
        } else {
            accumulated -= delay;
            delay = 0;
        }
    }
}

void AnimTimer::Gather(std::uint32_t deltaMs) { GatherTimerTime(accumulated, delay, skipNext, deltaMs); }

std::uint32_t AnimTimer::Step() {
    Gather(g_clock.frameDelta);
    if (accumulated < period) return 0;
    std::uint32_t p = AtLeastOne(period);
    std::uint32_t n = accumulated / p;
    accumulated -= n * p;
    return n;
}

std::uint32_t AnimTimer::StepRandom() {
    Gather(g_clock.frameDelta);
    std::uint32_t count = 0;
    // Compared against at least 1 ms so that a zero period with nothing gathered cannot loop.
    while (accumulated >= AtLeastOne(period)) {
        ++count;
        accumulated -= AtLeastOne(period);
        std::uint32_t draw = MatchRandom.Next();
        // The draw is made even without a range so that the sequence both machines of a network
        // match keep does not depend on the range.
        period = basePeriod + (periodRange ? draw % periodRange : 0u);
    }
    return count;
}

bool AnimTimer::Expired() {
    Gather(g_clock.frameDelta);
    if (accumulated < period) return false;
    accumulated = 0;
    delay = 0;
    return true;
}

float AnimTimer::ReachedFraction(float f) {
    Gather(g_clock.frameDelta);
    float r = float(accumulated) / std::max(float(period), 1.0f);
    if (r < f) return 0.0f;
    accumulated = 0;
    delay = 0;
    return r;
}

std::uint32_t AnimTimer::FrameOf(std::uint32_t n) const {
    // round(accumulated * n / period), halves up, in integers.
    std::uint64_t p = AtLeastOne(period);
    return static_cast<std::uint32_t>((2 * std::uint64_t(accumulated) * n + p) / (2 * p));
}

void AnimTimer::AlignToFrame(std::uint32_t n) {
    if (n == 0) return;
    std::uint64_t boundary = std::uint64_t(FrameOf(n)) * AtLeastOne(period) / n;
    if (boundary > accumulated) {
        delay += static_cast<std::uint32_t>(boundary - accumulated);
    }
    accumulated = static_cast<std::uint32_t>(boundary);
}

void AnimTimer::DropWholePeriods() { accumulated %= AtLeastOne(period); }

} // namespace z3
