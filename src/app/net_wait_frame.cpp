/*
 * Draws one frame of a network wait per call of NetWaitFrame and answers whether to go on waiting,
 * leave or close. A running wait pumps the window's events, reads the devices, draws the last
 * screen's layers again with the waiting line on top, then weighs the reasons to stop. The line's
 * objects, their layer and the last traced second live from call to call, so a wait has to finish
 * with a call that has view.over set, which clears them for the next one.
 */
#include "app/net_wait_frame.h"

#include <array>
#include <mutex>

#include "app/app.h"
#include "app/game_trace.h"
#include "app/run_options.h"
#include "app/screen_steps.h"
#include "core/frame_clock.h"
#include "data/settings_file.h"
#include "gfx/graphics_device.h"
#include "gfx/object_layer.h"
#include "gfx/screenshot.h"
#include "gfx/text_mesh.h"
#include "gfx/text_object.h"
#include "input/input_devices.h"
#include "input/input_recorder.h"
#include "input/input_system.h"
#include "input/key_code.h"
#include "platform/termination_signal.h"
#include "platform/window.h"

namespace z3 {

namespace {

constexpr const char* kFont = "FONT-3";
constexpr std::int32_t kLineX = 320, kLineY = 240;
constexpr std::uint32_t kShadow = 0xFF000000u, kInk = 0xFFFFE08Cu;  // pale gold over black

// The line and its shadow, made when a wait first shows it and gone when the wait is over, so no
// screen's teardown ever meets them.
ObjectLayer g_waitLayer;
// Index 0 is the shadow and index 1 the gold text. Both are null until ShowLine has filled an
// empty layer.
std::array<TextObject*, 2> g_lineObjects{};
std::uint32_t g_tracedSeconds = 0;

const char* ResultName(NetWaitResult result) {
    switch (result) {
    case NetWaitResult::Done: return "done";
    case NetWaitResult::PeerLost: return "lost";
    case NetWaitResult::SessionEnded: return "quit";
    case NetWaitResult::Left: return "left";
    case NetWaitResult::Closed: return "closed";
    }
    return "?";
}

void ShowLine(const std::string& line) {
    // An empty line changes nothing: no objects are made before the first real text, and a text
    // already shown stays.
    if (line.empty()) return;
    if (g_waitLayer.empty()) {
        for (std::size_t i = 0; i < g_lineObjects.size(); ++i) {
            auto* text = g_waitLayer.Make<TextObject>();
            text->screenSpace = true;
            text->SetFont(kFont);
            text->SetMeshName("NET-WAIT-LINE" + std::to_string(i));
            CreateTextMesh(text->meshName, kFont);
            text->centreX = text->centreY = true;
            text->colourMode = 3;
            text->colour = i == 0 ? kShadow : kInk;
            text->Place(kLineX + (i == 0 ? 2 : 0), kLineY + (i == 0 ? 2 : 0));
            g_lineObjects[i] = text;
        }
    }
    for (TextObject* text : g_lineObjects) text->SetText(line);
}

// A press of `code` that came during the wait; nobody updates the key records meanwhile, so it
// waits in the record's queue. Taken with whatever else that key queued.
bool TakePress(KeyCode code) {
    KeyRecord& record = g_input.record(code);
    bool pressed = record.current.type == kPressEvent;
    for (const InputEvent& e : record.queue) pressed = pressed || e.type == kPressEvent;
    // Without a press nothing is removed, so other events queued for the key stay in its record.
    if (!pressed) return false;
    g_input.ClearQueue(code);
    g_input.Take(code);
    return true;
}

} // namespace

WaitFrameAnswer NetWaitFrame(const PeerWaitView& view) {
    if (view.over) {
        g_trace.Line(g_framesRun, std::string("net wait over ") + ResultName(view.result) + " after " +
                                      std::to_string(view.waitedMs) + " ms");
        g_waitLayer.Clear();
        // These pointers lead into the layer just cleared, so they go with it; the next wait finds
        // the layer empty and fills them again.
        g_lineObjects = {};
        g_tracedSeconds = 0;
        return WaitFrameAnswer::Wait;
    }

    bool closed = false;
    ShellHandlers handlers;
    handlers.onClose = [&closed] { closed = true; };
    PumpEvents(handlers);

    BeginFrame();
    bool escape = false, screenshot = false;
    {
        g_inputRecorder.BeginFrame(g_framesRun);
        std::lock_guard lock(inputLock);
        PollInputDevices();
        escape = TakePress(keys::Escape);
        screenshot = TakePress(g_settings.screenshotKey);
    }
    ShowLine(view.line);
    RenderFrame([] {
        DrawLastLayers();
        g_waitLayer.Draw();
    });
    if (screenshot) SaveScreenshot(g_run.userDir);
    EndFrameCount();
    ++g_framesRun;

    const std::uint32_t seconds = view.waitedMs / 1000;
    // One trace line per new second: 2999 ms gives 2, and a slow frame that jumps from 1 to 3
    // traces only 3.
    if (seconds > g_tracedSeconds) {
        g_tracedSeconds = seconds;
        g_trace.Line(g_framesRun, "net waiting " + std::to_string(seconds) + " s");
    }
    const bool framesRunOut = g_run.cl.frames && g_framesRun >= *g_run.cl.frames;
    // Closing is tested before ESCAPE, so when both fall in one frame the answer is Close.
    if (closed || TerminationRequested() || framesRunOut) {
        if (g_app.flow) RequestQuit(*g_app.flow);
        return WaitFrameAnswer::Close;
    }
    return escape ? WaitFrameAnswer::Leave : WaitFrameAnswer::Wait;
}

} // namespace z3
