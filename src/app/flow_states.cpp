#include "app/app.h"

#include "app/run_options.h"
#include "core/frame_clock.h"
#include "data/settings_file.h"
#include "gfx/graphics_device.h"
#include "gfx/hit_test.h"
#include "gfx/screenshot.h"
#include "input/input_devices.h"
#include "input/input_recorder.h"
#include "input/input_system.h"
#include "input/key_code.h"
#include "input/mouse_cursor.h"
#include "platform/message_box.h"
#include "sound/sound_system.h"

#include <functional>
#include <mutex>

namespace z3 {

unsigned g_framesRun = 0;

namespace {

// Every frame ends here: the picture, the screenshot key, the frame limiter, the FPS count, and
// --frames.
void FinishFrame(const std::function<void()>& drawList) {
    RenderFrame(drawList);
    if (g_input.IsPressed(g_settings.screenshotKey)) {
        g_input.Take(g_settings.screenshotKey);
        if (SaveScreenshot(g_run.userDir)) g_sound.playEffectCentred(13);
        // Writing the file must not show up as one long frame.
        ResetClock();
    }
    LimitFrame();
    EndFrameCount();
    ++g_framesRun;
    if (g_run.cl.frames && g_framesRun >= *g_run.cl.frames) {
        g_app.flow->current = &QuitState;
    }
}

// The start of every screen frame: the clock, then the devices and the key records under
// inputLock, so that no reading is ever seen half-written.
void BeginScreenFrame() {
    BeginFrame();
    g_inputRecorder.BeginFrame(g_framesRun);
    std::lock_guard lock(inputLock);
    PollInputDevices();
    g_input.UpdateScreen(g_clock.frameDelta);
    g_framePointer = PointerForFrame(g_devices.mouse);
}

} // namespace

// Runs inside the controller's own call: AbortStartup and QuitState may end the controller, so
// nothing here touches it after they return.
void StartState(FlowController& flow) {
    if (!CreateGraphicsDevice(*g_app.window)) {
        if (g_app.window) g_app.window->ShowCursor(true);
        ShowMessageBox("", kVideoModeFailedText, MessageIcon::Error);
        // The next start must ask for a mode again.
        g_settings.displayWidth = g_settings.displayHeight = g_settings.displayRefresh = g_settings.displayBorders = 0;
        SaveSettings(g_run.userDir);
        g_app.startupFailed = true;
        if (g_appObject) g_appObject->AbortStartup();
        return;
    }
    ClearScreenOnce();
    DeviceSetup devices;
    devices.fullscreen = !g_app.windowed;
    devices.screenWidth = 640;
    devices.screenHeight = 480;
    devices.mouseSpeed = g_settings.mouseSpeed;
    if (!SetUpInputDevices(devices)) {
        if (g_app.window) g_app.window->ShowCursor(true);
        ShowMessageBox("", kMouseFailedText, MessageIcon::Error);
        flow.current = &QuitState;
        return;
    }
    InitSubsystems();
    flow.current = &BlankScreenState;
}

void BlankScreenState(FlowController& flow) {
    BeginScreenFrame();
    if (g_input.IsPressed(keys::Escape)) {
        g_input.Take(keys::Escape);
        flow.current = &QuitState;
    }
    FinishFrame([] {});
}

void QuitState(FlowController&) {
    // The same way out as closing the window: shutdown in order, then the pump ends.
    if (g_appObject) g_appObject->OnClose();
}

} // namespace z3
