// Start-up, quit, the display confirmation and the logo pages.
#include "app/app.h"
#include "app/run_options.h"
#include "app/screen_steps.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "data/settings_file.h"
#include "frontend/display_check.h"
#include "app/cycle_steps.h"
#include "app/replay_states.h"
#include "gfx/graphics_device.h"
#include "gfx/screen_layers.h"
#include "input/input_devices.h"
#include "input/input_system.h"
#include "input/key_code.h"
#include "platform/message_box.h"
#include "presentation/title_scene.h"
#include "presentation/transition.h"

namespace z3 {

namespace {

// Time allowed on the state timer for confirming the mode. Running out counts as a rejection, so a
// picture the player cannot see undoes itself.
constexpr std::uint32_t kDisplayCheckMs = 15000;
constexpr std::uint32_t kLogoPageMs = 4000;
constexpr int kLastLogoPage = 3;

// BeginScreenFrame does its first-frame work while the flag it is given is false. The states below
// clear theirs on leaving, so the next entry starts its timer afresh.
bool displayCheckFirst = false;
bool logoFirst = false;

// A key the player pressed (keyboard keys and buttons only), consumed; 0 when none.
KeyCode TakeAnyKey() {
    const KeyCode key = g_input.AnyKey(true);
    if (key) g_input.Take(key);
    return key;
}

// Builds the page that g_game.logoPage names, so the page number has to be set before the call.
void BuildLogoScreen() {
    ArmMenuKeys();
    ResetMouseArea();
    SeedBothGenerators();
    ResetScreenResult();
    CreateCameraLayer();
    BuildLogoPage(g_game.logoPage);
}

void TearDownLogoOrCheck() { TearDownScreen({}); }

} // namespace

// Runs inside the controller's own call: AbortStartup and QuitState may end the controller, so
// nothing here touches it after they return.
void StartState(FlowController& flow) {
    if (!CreateGraphicsDevice(*g_app.window)) {
        if (g_app.window) g_app.window->ShowCursor(true);
        ShowMessageBox("", kVideoModeFailedText, MessageIcon::Error);
        // The next start must ask for a mode again.
        g_settings.displayWidth = g_settings.displayHeight = g_settings.displayRefresh = g_settings.displayBorders = 0;
        // Saved before the abort, so the cleared mode is kept however the start-up ends.
        SaveSettings(g_run.userDir);
        g_app.startupFailed = true;
        if (g_appObject) g_appObject->AbortStartup();
        return;
    }
    ClearScreenOnce();
    DeviceSetup devices;
    devices.fullscreen = !g_app.windowed;
    // The devices are given a 640 by 480 screen whatever display mode is set.
    devices.screenWidth = 640;
    devices.screenHeight = 480;
    devices.mouseSpeed = g_settings.mouseSpeed;
    devices.padMappings = (g_run.userDir / "gamecontrollerdb.txt").string();
    if (!SetUpInputDevices(devices)) {
        if (g_app.window) g_app.window->ShowCursor(true);
        ShowMessageBox("", kMouseFailedText, MessageIcon::Error);
        // The graphics device came up, so the saved display mode stays as it is here.
        flow.current = &QuitState;
        return;
    }
    // This installs the random generators, which the display check and logo builds seed, so it
    // must come before the flow reaches them.
    InitSubsystems();
    // The display confirmation comes before a pending watch, and the logos run only when neither
    // applies.
    flow.current = g_app.showDisplayDialog ? &DisplayCheckEnterState : WatchPending() ? &WatchEnterState : &LogoEnterState;
}

void QuitState(FlowController&) {
    // The same way out as closing the window: shutdown in order, then the pump ends.
    if (g_appObject) g_appObject->OnClose();
}

// ---- Display confirmation ----

void DisplayCheckEnterState(FlowController& flow) {
    // Starts no wipe and no timer: the screen stands at once, and the first frame of
    // DisplayCheckState resets the state timer.
    ArmMenuKeys();
    ResetMouseArea();
    SeedBothGenerators();
    ResetScreenResult();
    LoadScreenFonts();
    CreateScreenLayers(true);
    BuildDisplayCheckScreen();
    flow.current = &DisplayCheckState;
}

void DisplayCheckState(FlowController& flow) {
    BeginScreenFrame(displayCheckFirst, true);
    if (g_layers.cursor && CursorShown()) g_layers.cursor->Update();
    if (g_layers.camera) g_layers.camera->Update();
    g_layers.main.Update();
    TransitionStep();
    EndScreenFrame(DrawList::D3);
    // The frame may have moved the flow on, as at the end of a --frames run. Any answer is then
    // left alone.
    if (flow.current != &DisplayCheckState) return;

    // Tested before the player's answer, so an acceptance arriving in the frame where the time
    // runs out is still a rejection. With the timer at 2000, the limit falls at 17000.
    if (ClockNow() - g_game.stateTimer >= kDisplayCheckMs) {
        displayCheckFirst = false;
        flow.current = &DisplayCheckRejectState;
    } else if (g_input.AnyKey(true) == keys::Escape) {
        g_input.Take(keys::Escape);
        displayCheckFirst = false;
        flow.current = &DisplayCheckRejectState;
    } else if (ScreenResult == 1) {
        ScreenResult = 0;
        displayCheckFirst = false;
        flow.current = &DisplayCheckAcceptState;
        // StartFadeOut expects this to be set already. The accept state starts the wipe, the fade
        // state draws it, and the flow then comes to DisplayCheckDoneState.
        flow.afterTransition = &DisplayCheckDoneState;
    } else {
        // Results other than 1 are dropped, so none is carried over into a later frame.
        ScreenResult = 0;
    }
}

void DisplayCheckAcceptState(FlowController& flow) { StartFadeOut(flow, 10, &DisplayCheckFadeState); }

void DisplayCheckFadeState(FlowController& flow) { FadeFrame(flow, DrawList::D9, false, false); }

// Reached once the wipe has finished. The fade frames still draw the screen's layers, so they
// cannot be torn down sooner.
void DisplayCheckDoneState(FlowController& flow) {
    TearDownLogoOrCheck();
    flow.current = &LogoEnterState;
}

// Leaves without a fade. The mode is cleared before QuitState runs, because the shutdown started
// there saves it.
void DisplayCheckRejectState(FlowController& flow) {
    TearDownLogoOrCheck();
    // The shutdown then tells the player the mode was cancelled and saves the empty mode.
    g_settings.displayWidth = g_settings.displayHeight = g_settings.displayRefresh = g_settings.displayBorders = 0;
    flow.current = &QuitState;
}

// ---- Logos ----

void LogoEnterState(FlowController& flow) {
    g_game.logoPage = 0;
    BuildLogoScreen();
    StartTransition(10, false, flow.snapshot);
    flow.current = &LogoState;
}

void LogoState(FlowController& flow) {
    // The flag is cleared after each page, so every page gets its own four seconds, fade-in
    // included.
    BeginScreenFrame(logoFirst, true);
    if (g_layers.camera) g_layers.camera->Update();
    g_layers.main.Update();
    TransitionStep();
    EndScreenFrame(DrawList::D8);
    if (flow.current != &LogoState) return;

    // The last page is empty: it ends as soon as its fade-in has.
    const bool fadeInRunning = g_layers.transition && !g_layers.transition->empty() && g_transition.transitionFadesIn;
    const bool done = g_game.logoPage == kLastLogoPage && !fadeInRunning;
    const bool timeUp = ClockNow() - g_game.stateTimer >= kLogoPageMs;
    if (!timeUp && !done) {
        // On the last page TakeAnyKey is not called at all, so a key pressed there is not consumed
        // here.
        if (g_game.logoPage != kLastLogoPage && TakeAnyKey()) {
            // A key skips to the empty last page, without the increment below. Pressed on page 0,
            // it makes the page 3, which LogoNextState still builds; when that page's fade-in ends
            // the number becomes 4 and the menu follows.
            g_game.logoPage = kLastLogoPage;
            logoFirst = false;
            flow.current = &LogoNextState;
        }
        return;
    }
    ++g_game.logoPage;
    logoFirst = false;
    flow.current = &LogoNextState;
}

void LogoNextState(FlowController& flow) {
    TearDownLogoOrCheck();
    if (g_game.logoPage > kLastLogoPage) {
        // The menu is built here and the flow goes straight to MenuState, not through
        // MenuEnterState.
        BuildTitleMenuScreen();
        StartTransition(10, false, flow.snapshot);
        flow.current = &MenuState;
        return;
    }
    // Taken before the next page is built, so the wipe has the earlier picture to start from.
    CaptureSnapshot(flow);
    BuildLogoScreen();
    StartTransition(10, false, flow.snapshot);
    flow.current = &LogoState;
}

} // namespace z3
