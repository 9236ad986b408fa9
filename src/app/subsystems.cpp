#include "app/app.h"

#include "core/frame_clock.h"
#include "core/lookup_tables.h"
#include "core/random_generator.h"
#include "platform/system_clock.h"

namespace z3 {

namespace {

// Device polling runs on the main thread (SDL hands device events only to it), at the start of every
// frame and inside every blocking wait, so starting the clock no longer starts a polling thread.
void StartClock() {
    if (g_clock.clockStarted) return;
    g_clock.frameLast = g_clock.frameNow = ClockNow();
    g_clock.clockStarted = true;
}

void StopClock() { g_clock.clockStarted = false; }

} // namespace

void InitSubsystems() {
    LoadTrigTables();
    BuildScaleTables();
    BuildColourTables();
    StartClock();
    InstallGenerators(CalendarSeconds());
    ResetFps();
    ResetClock();
}

void StopSubsystems() {
    StopClock();
}

} // namespace z3
