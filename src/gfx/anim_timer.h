#pragma once
#include <cstdint>

namespace z3 {

// Turns the frame delta (g_clock.frameDelta) into whole animation steps. Every stepping operation
// first runs the common step: a set skipNext swallows this frame's time (objects never animate in
// the frame they were made), otherwise the delta is added and any pending delay is paid out of it.
// A period of 0 counts as 1 ms wherever it divides.
struct AnimTimer {
    std::uint32_t accumulated = 0; // ms gathered and not yet consumed
    std::uint32_t period = 0;      // length of one step in ms
    std::uint32_t basePeriod = 0;  // minimum of a random period (StepRandom)
    std::uint16_t periodRange = 0; // random part of a random period
    std::uint32_t delay = 0;       // ms still to wait before time gathers
    bool skipNext = false;

    // Whole periods elapsed; the remainder stays gathered.
    std::uint32_t Step();
    // As Step, but every elapsed period draws the next period from MatchRandom.
    std::uint32_t StepRandom();
    // True once a period has gathered; then starts again from nothing.
    bool Expired();
    // The gathered fraction of a period when it has reached f (and starts again), else 0.
    float ReachedFraction(float f);
    // Which of n equal frames of one period the gathered time is in, rounded halves up.
    std::uint32_t FrameOf(std::uint32_t n) const;
    // Moves the gathered time onto the start of the frame FrameOf(n) gives; time jumped forward
    // is owed back through delay.
    void AlignToFrame(std::uint32_t n);
    void DropWholePeriods();

    // The common step on its own, with the frame delta given.
    void Gather(std::uint32_t deltaMs);
};

// The common step of every timer (the engine's and the match's): a set skipNext swallows this
// frame's time, otherwise the delta is added (saturating) and any pending delay is paid out of it.
void GatherTimerTime(std::uint32_t& accumulated, std::uint32_t& delay, bool& skipNext, std::uint32_t deltaMs);

} // namespace z3
