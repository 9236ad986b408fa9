/*
 * Keeps the frame clock and the frame rate in the shared g_clock. BeginFrame samples the time once
 * and derives the delta from the previous sample, then StepFps closes the counting window if it is
 * due. EndFrameCount adds to that window, and LimitFrame sleeps off what is left of the minimum
 * frame time, counted from the sample BeginFrame took.
 */
#include "core/frame_clock.h"

#include "platform/event.h"
#include "platform/system_clock.h"

namespace z3 {

FrameClock g_clock;

namespace {
std::uint32_t g_simulatedNow = 0;
} // namespace

std::uint32_t ClockNow() {
    return g_clock.fixedStep ? g_simulatedNow : SystemMillis();
}

constexpr std::uint32_t kUnknownRefreshLimit = 60;

std::uint32_t MinFrameTimeFor(std::uint32_t refreshRate) {
    // Whole milliseconds, rounded down: 60 gives 16 and 144 gives 6. A rate above 1000 gives 0,
    // which LimitFrame takes as no limit.
    return 1000 / (refreshRate ? refreshRate : kUnknownRefreshLimit);
}

std::uint32_t ClampedDelta(std::uint32_t now, std::uint32_t last) {
    std::uint32_t delta = now - last; // wraps correctly across the timer's roll-over
    return delta >= 65535u ? 65535u : delta;
}

std::uint32_t RoundedFps(std::uint32_t frames, std::uint32_t elapsedMs) {
    if (elapsedMs == 0) return 0;
    std::uint64_t scaled = std::uint64_t(frames) * 1000u;
    std::uint64_t fps = scaled / elapsedMs;
    std::uint64_t remainder = scaled % elapsedMs;
    // Rounds halves up: 121 frames in 2000 ms give 60 with remainder 1000, so 61.
    if (2 * remainder >= elapsedMs) ++fps;
    return static_cast<std::uint32_t>(fps);
}

void BeginFrame() {
    // Simulated time must advance before ClockNow reads it, or the frame would see a delta of 0.
    if (g_clock.fixedStep) g_simulatedNow += g_clock.fixedStep;
    g_clock.frameNow = ClockNow();
    // Needs the previous frame's frameLast, so it comes before the line that overwrites it.
    g_clock.frameDelta = ClampedDelta(g_clock.frameNow, g_clock.frameLast);
    g_clock.frameLast = g_clock.frameNow;
    StepFps();
}

void ResetClock() {
    // The frame rate window is left running; ResetFps restarts that too.
    g_clock.frameLast = g_clock.frameNow = ClockNow();
}

void ResetFps() {
    g_clock.fpsStart = g_clock.frameLast = g_clock.frameNow = ClockNow();
    g_clock.fpsFrames = 0;
    g_clock.fps = 0;
}

void StepFps() {
    g_clock.fpsCheckTime = g_clock.frameNow;
    std::uint32_t elapsed = g_clock.frameNow - g_clock.fpsStart;
    // The rate is refreshed only after at least two seconds, and divides by the real elapsed time
    // because the window rarely ends on the mark.
    if (elapsed >= 2000) {
        g_clock.fps = RoundedFps(g_clock.fpsFrames, elapsed);
        g_clock.fpsFrames = 0;
        g_clock.fpsStart = g_clock.frameNow;
    }
}

void EndFrameCount() { ++g_clock.fpsFrames; }

void LimitFrame() {
    if (g_clock.fixedStep || g_clock.minFrameTime == 0) return;
    std::uint32_t spent = SystemMillis() - g_clock.frameNow;
    if (spent < g_clock.minFrameTime) {
        // A wait on an event nobody sets is the exact sleep.
        static Event sleepEvent;
        sleepEvent.Wait(g_clock.minFrameTime - spent);
    }
}

} // namespace z3
