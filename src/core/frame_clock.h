#pragma once
#include <cstdint>

namespace z3 {

// The program's sense of time, in milliseconds of the 32-bit system timer. frameDelta is the single
// time base of every animation, of the match rules and of input repeat.
struct FrameClock {
    std::uint32_t frameNow = 0;
    std::uint32_t frameLast = 0;
    std::uint32_t frameDelta = 0;
    std::uint32_t fpsStart = 0;
    std::uint32_t fpsFrames = 0;
    std::uint32_t fps = 0;
    std::uint32_t fpsCheckTime = 0;
    std::uint32_t stateTimer = 0;
    std::uint32_t minFrameTime = 0; // MinFrameTimeFor the display; 0 switches the limiter off
    bool clockStarted = false;
    // --fixed-step: every frame lasts exactly this long and the limiter never sleeps, so that a run
    // is reproducible and as fast as the machine allows. 0 = real time.
    std::uint32_t fixedStep = 0;
};

extern FrameClock g_clock;

// The time source of the clock: the system timer, or a simulated one under --fixed-step that
// advances by the fixed step at every BeginFrame.
std::uint32_t ClockNow();

void BeginFrame();  // frameNow, frameDelta (capped at 65535), frameLast, then StepFps
void ResetClock();  // frameLast = frameNow = now: no long step after a pause
void ResetFps();    // first frame of a screen
void StepFps(); 
void EndFrameCount(); // each screen frame ends with fpsFrames + 1
void LimitFrame();

// Pure rules behind the clock, kept apart so they can be checked without a timer.
std::uint32_t ClampedDelta(std::uint32_t now, std::uint32_t last);
std::uint32_t RoundedFps(std::uint32_t frames, std::uint32_t elapsedMs);
// The frame limiter's minimum frame time for a display refresh rate: 1000 / rate. A rate nobody
// reported (0, as under Xvfb and some drivers) limits to 60 Hz: without a limit the game would draw
// as fast as it can and take a whole core even on a still screen.
std::uint32_t MinFrameTimeFor(std::uint32_t refreshRate);

} // namespace z3
