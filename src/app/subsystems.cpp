#include "app/app.h"

#include "app/run_options.h"
#include "core/frame_clock.h"
#include "core/lookup_tables.h"
#include "core/random_generator.h"
#include "data/settings_file.h"
#include "input/input_devices.h"
#include "input/input_reset.h"
#include "input/input_system.h"
#include "platform/system_clock.h"
#include "sound/sound_system.h"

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

SoundStartOptions SoundOptionsFromCommandLine() {
    SoundStartOptions options;
    switch (g_run.cl.audio) {
    case AudioChoice::None: options.output = AudioOutputChoice::None; break;
    case AudioChoice::WavFile:
        options.output = AudioOutputChoice::WaveFile;
        options.waveFilePath = g_run.cl.audioWavFile;
        break;
    case AudioChoice::Sdl:
    case AudioChoice::Default: options.output = AudioOutputChoice::Sdl; break;
    }
    return options;
}

} // namespace

void InitSubsystems() {
    LoadTrigTables();
    BuildScaleTables();
    BuildColourTables();
    // Without a sound device the game runs silent; StartSound never stops the start-up.
    StartSound(SoundOptionsFromCommandLine());
    StartClock();
    CreateSoundEffects();
    InstallGenerators(CalendarSeconds());
    {
        std::lock_guard lock(inputLock);
        ResetInputAtStart(g_input);
    }
    ResetFps();
    ResetClock();
}

void StopSubsystems() {
    StopSound();
    StopClock();
    ReleaseInputDevices();
}

} // namespace z3
