/*
 * Holds the steps that screens share: opening and closing a frame, drawing the layers in a chosen
 * order, fading, setting up and tearing down. BeginScreenFrame or BeginMatchFrame reads the input,
 * the screen updates its layers, and EndScreenFrame draws, counts the frame and applies the frame
 * limit. Control passes between screens through flow.current, which some of these steps change
 * themselves, so a caller must compare it again after a frame.
 */
#include "app/screen_steps.h"

#include <cstdio>
#include <mutex>

#include "app/app.h"
#include "app/game_trace.h"
#include "app/run_options.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/random_generator.h"
#include "data/settings_file.h"
#include "frontend/info_panel.h"
#include "gfx/camera.h"
#include "gfx/font.h"
#include "gfx/graphics_device.h"
#include "gfx/hit_test.h"
#include "gfx/screen_layers.h"
#include "gfx/screenshot.h"
#include "gfx/texture_bank.h"
#include "input/input_devices.h"
#include "input/input_recorder.h"
#include "input/input_reset.h"
#include "input/input_system.h"
#include "input/key_code.h"
#include "input/mouse_cursor.h"
#include "input/pad_menu.h"
#include "net/net_flow.h"
#include "platform/system_clock.h"
#include "presentation/transition.h"
#include "sound/sound_system.h"

namespace z3 {

namespace {

void DrawIf(const std::unique_ptr<ObjectLayer>& layer, bool shown = true) {
    if (layer && shown) layer->Draw();
}

// The devices and the key records under inputLock, so no reading is ever seen half-written; the
// screens read the pointer of this frame from g_framePointer.
template <class Update> void InputUpdate(Update update) {
    g_inputRecorder.BeginFrame(g_framesRun);
    std::lock_guard lock(inputLock);
    PollInputDevices();
    update();
    g_framePointer = PointerForFrame(g_devices.mouse);
}

// Runs once per visit to a screen: the screen owns the flag and sets it back to false for its next
// visit, as LeaveWatch does with watchFirst. Resetting the clock here keeps the time spent on
// loading out of the first frame.
void FirstFrameWork(bool& firstFrameDone, bool timed) {
    if (firstFrameDone) return;
    firstFrameDone = true;
    ResetFps();
    ResetClock();
    if (timed) g_game.stateTimer = ClockNow();
}

} // namespace

bool CursorShown() { return !g_settings.DemoMode && !g_devices.mouse.steering(); }

namespace {
// D8, the main layer alone, serves until a screen has drawn.
DrawList g_lastDrawList = DrawList::D8;
}

void DrawLastLayers() { DrawLayers(g_lastDrawList); }

void RequestQuit(FlowController& flow) {
    flow.quitting = true;
    flow.current = &QuitState;
}

void DrawLayers(DrawList list) {
    g_lastDrawList = list;
    const bool panel = g_game.InfoPanelVisible;
    // While a pad has the screen the pointer points at nothing, and is not shown.
    const bool cursor = CursorShown() && !g_padMenu.active();
    // Later layers cover earlier ones, so the cursor comes last in the lists that have it and the
    // transition after the switch covers the whole picture. DrawIf skips optional layers that are
    // null.
    switch (list) {
    case DrawList::D1:
        g_layers.main.Draw();
        DrawIf(g_layers.infoPanel, panel);
        DrawIf(g_layers.cursor, cursor);
        break;
    case DrawList::D2:
        g_layers.main.Draw();
        DrawIf(g_layers.infoPanel, panel);
        DrawIf(g_layers.pauseMenu);
        DrawIf(g_layers.cursor, cursor);
        break;
    case DrawList::D3:
        g_layers.main.Draw();
        DrawIf(g_layers.cursor, cursor);
        return; // no wipe on the display confirmation
    case DrawList::D4:
        g_layers.main.Draw();
        g_layers.overlay.Draw();
        DrawIf(g_layers.infoPanel, panel);
        break;
    case DrawList::D5:
        g_layers.main.Draw();
        g_layers.overlay.Draw();
        DrawIf(g_layers.infoPanel, panel);
        DrawIf(g_layers.pauseMenu);
        DrawIf(g_layers.cursor, cursor);
        break;
    case DrawList::D6:
        g_layers.main.Draw();
        g_layers.menu.Draw();
        DrawIf(g_layers.infoPanel, panel);
        DrawIf(g_layers.cursor, cursor);
        break;
    case DrawList::D7:
        g_layers.main.Draw();
        g_layers.menu.Draw();
        break;
    case DrawList::D8: g_layers.main.Draw(); break;
    case DrawList::D9:
        g_layers.main.Draw();
        g_layers.overlay.Draw();
        break;
    }
    DrawIf(g_layers.transition);
}

void BeginScreenFrame(bool& firstFrameDone, bool timed) {
    FirstFrameWork(firstFrameDone, timed);
    BeginFrame();
    g_devices.inMatch = false;
    InputUpdate([] { g_input.UpdateScreen(g_clock.frameDelta); });
    // Pads steer the screens through the same controls as the pointer (input/pad_menu.h).
    const bool keysElsewhere = g_devices.mouse.steering() || g_input.textEntryMode();
    // Needs the pointer that InputUpdate has just stored, so it cannot move above that call.
    g_padMenu.Step(g_input, g_clock.frameDelta, g_framePointer, keysElsewhere);
}

// The match brings its own input update, and the pad menu is not stepped here, so pads do not
// steer menus through this path.
void BeginMatchFrame(bool& firstFrameDone, void (*matchInputUpdate)()) {
    FirstFrameWork(firstFrameDone, false);
    BeginFrame();
    g_devices.inMatch = true;
    InputUpdate(matchInputUpdate);
}

void TransitionStep() {
    if (!g_layers.transition || g_layers.transition->empty()) return;
    g_layers.transition->Update();
    // Only a fade-in is ended here. A finished fade-out is left in place for FadeFrame, which
    // takes its end as the sign to move on.
    if (g_layers.transition->AllFinished() && g_transition.transitionFadesIn) EndTransition();
}

void EndScreenFrame(DrawList list) {
    RenderFrame([list] { DrawLayers(list); });
    if (g_input.IsPressed(g_settings.screenshotKey)) {
        g_input.Take(g_settings.screenshotKey);
        if (!g_gfx.drawsPixels) std::fputs("zandrel3: no screenshot written: --video none draws no picture\n", stderr);
        else if (SaveScreenshot(g_run.userDir)) g_sound.playEffectCentred(13);
        // Writing the file must not show up as one long frame.
        ResetClock();
    }
    LimitFrame();
    EndFrameCount();
    ++g_framesRun;
    NetKeepAlive();
    // With a limit of 3 the count reaches 3 after the third frame, which has by then been drawn in
    // full.
    if (g_run.cl.frames && g_framesRun >= *g_run.cl.frames) RequestQuit(*g_app.flow);
}

bool SelectionFrame(FlowController& flow, FlowState self, bool& firstFrameDone) {
    BeginScreenFrame(firstFrameDone);
    if (g_layers.cursor && CursorShown()) g_layers.cursor->Update();
    if (g_layers.camera) g_layers.camera->Update();
    InfoPanelStep();
    g_layers.main.Update();
    TransitionStep();
    EndScreenFrame(DrawList::D1);
    // False tells the caller that something in this frame, such as the frame limit, has moved the
    // flow elsewhere.
    return flow.current == self;
}

// Runs one frame of a pause menu and hands over, once, the result left in ScreenResult. On a false
// return code is not written.
bool PausedFrame(FlowController& flow, FlowState self, bool& firstFrameDone, DrawList list, std::uint32_t& code) {
    BeginScreenFrame(firstFrameDone);
    if (g_layers.cursor && CursorShown()) g_layers.cursor->Update();
    InfoPanelStep();
    if (g_layers.pauseMenu) g_layers.pauseMenu->Update();
    TransitionStep();
    EndScreenFrame(list);
    if (flow.current != self) return false;
    // ESCAPE is read after the menu's update, so it wins over a choice made in the same frame.
    if (g_input.IsPressed(keys::Escape)) {
        g_input.Take(keys::Escape);
        ScreenResult = 2;
    }
    code = ScreenResult;
    ScreenResult = 0;
    return true;
}

void DemoRequestsToResult() {
    if (!g_settings.DemoMode) return;
    if (g_settings.DemoContinueRequest) ScreenResult = 1;
    // Stop is tested second, so it wins when both requests are set: the result is 3, not 1.
    if (g_settings.DemoStopRequest) {
        ScreenResult = 3;
        g_settings.DemoMode = false;
    }
    g_settings.DemoContinueRequest = g_settings.DemoStopRequest = false;
}

// Draws one frame of a fade without polling the devices, and goes to flow.afterTransition when the
// fade has finished, or after this one frame if there is no transition layer. The frame limit is
// tested last, so that quitting replaces that next state.
void FadeFrame(FlowController& flow, DrawList list, bool withInfoPanel, bool snapshot) {
    BeginFrame();
    if (g_layers.camera) g_layers.camera->Update();
    if (withInfoPanel) InfoPanelStep();
    if (g_layers.transition) g_layers.transition->Update();
    RenderFrame([list] { DrawLayers(list); });
    EndFrameCount();
    ++g_framesRun;
    NetKeepAlive();
    if (!g_layers.transition || g_layers.transition->AllFinished()) {
        // Taken after the drawing and before the next state runs, so that state's fade-in can
        // start from this picture.
        if (snapshot) CaptureSnapshot(flow);
        flow.current = flow.afterTransition;
    }
    if (g_run.cl.frames && g_framesRun >= *g_run.cl.frames) RequestQuit(flow);
}

// flow.afterTransition has to be set before the fade ends, as FadeFrame goes there.
void StartFadeOut(FlowController& flow, std::int32_t kind, FlowState fadeState) {
    StartTransition(kind, true, flow.snapshot);
    flow.current = fadeState;
}

void RandomScreenFadeIn(FlowController& flow) { RandomFadeIn(flow.snapshot); }

void CaptureSnapshot(FlowController& flow) {
    flow.snapshot.reset();
    // Without a picture the next fade-in starts from black.
    flow.snapshot = CaptureScreen(true);
}

void ArmMenuKeys() {
    std::lock_guard lock(inputLock);
    ResetInputForScreen(g_input);
}

void ResetMouseArea() {
    std::lock_guard lock(inputLock);
    g_devices.mouse.LeaveMouseSteering();
    g_devices.mouse.SetScreenSize(LogicalScreenWidth(), LogicalScreenHeight());
}

std::uint32_t SeedSeconds() {
    // With a fixed step the seed comes from the run's own clock and not the calendar, so a run can
    // be repeated: a clock reading of 5000 gives 1005.
    if (g_clock.fixedStep) return 1000u + ClockNow() / 1000u;
    return CalendarSeconds();
}

void SeedBothGenerators() {
    const std::uint32_t seconds = SeedSeconds();
    MatchRandom.Seed(seconds);
    LocalRandom.Seed(seconds);
}

void ResetScreenResult() { ScreenResult = 0; }

void LoadScreenFonts() { LoadFonts(); }

void CreateCameraLayer() {
    CreateCameraObject(EnsureLayer(g_layers.camera), CameraMode::Static);
}

void CreateScreenLayers(bool cursor) {
    BuildInfoPanel();
    if (cursor) BuildMouseCursor(EnsureLayer(g_layers.cursor));
    CreateCameraLayer();
}

void TearDownScreen(const Teardown& what) {
    g_layers.main.Clear();
    if (what.menu) g_layers.menu.Clear();
    if (what.overlay) g_layers.overlay.Clear();
    // The transition is ended first, while its layer still exists.
    if (g_layers.transition) EndTransition();
    g_layers.transition.reset();
    g_layers.infoPanel.reset();
    g_layers.camera.reset();
    g_layers.cursor.reset();
    g_layers.pauseMenu.reset();
    EmptyAllBanks();
    if (what.musicModule || what.stopMusic) g_sound.stopMusic();
    // Only stopMusic also gives up mouse steering and text entry; musicModule alone stops the
    // music and leaves the input as it is.
    if (what.stopMusic) {
        std::lock_guard lock(inputLock);
        g_devices.mouse.LeaveMouseSteering();
        if (g_input.textEntryMode()) {
            g_input.SetTextEntryMode(false);
            g_input.ResetAll();
        }
    }
}

void PlayMusicTrack(int n) {
    // A number inside the map is translated through it; one outside, negative numbers included,
    // goes to the sound system unchanged.
    if (n >= 0 && n < static_cast<int>(g_game.musicTrackMap.size())) n = g_game.musicTrackMap[static_cast<std::size_t>(n)];
    g_sound.PlayMusicTrack(n);
}

} // namespace z3
