#include "app/app.h"

#include "app/net_wait_frame.h"
#include "app/run_options.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "data/package_file.h"
#include "data/settings_file.h"
#include "gfx/graphics_device.h"
#include "gfx/screen_layers.h"
#include "input/input_devices.h"
#include "input/input_recorder.h"
#include "input/input_system.h"
#include "net/net_flow.h"
#include "platform/message_box.h"
#include "platform/system_clock.h"
#include "platform/termination_signal.h"
#include "sound/sound_system.h"

#include <mutex>

namespace z3 {

AppState g_app;
App* g_appObject = nullptr;

namespace {

void ClearAllLayers() {
    g_layers.main.Clear();
    g_layers.menu.Clear();
    g_layers.overlay.Clear();
    for (auto* layer : {&g_layers.infoPanel, &g_layers.pauseMenu, &g_layers.cursor, &g_layers.transition, &g_layers.camera})
        layer->reset();
}

} // namespace

App::App() {
    g_netWaitFrame = &NetWaitFrame;
    g_app.flow.reset();
    g_app.frameLoopEnabled = g_app.quitRequested = g_app.lastActivateFlag = false;
    g_app.screenWidth = 640;
    g_app.screenHeight = 480;
    // The package is optional: without it every file comes from the loose folders.
    g_package = PackageReader::Open("ZANDREL3.VF");
    g_appObject = this;
}

App::~App() {
    g_package.reset();
    g_appObject = nullptr;
}

bool App::CreateMainWindow() {
    if (g_app.window) return true;
    if (!PrepareDisplay()) return false;

    WindowConfig config;
    config.title = "ZANDREL3 :)";
    config.width = g_app.screenWidth;
    config.height = g_app.screenHeight;
    config.fullscreen = !g_app.windowed;
    if (g_app.windowed) {
        std::uint32_t scale = g_run.cl.windowedScale.value_or(2);
        config.width = 640 * scale;
        config.height = 480 * scale;
    } else {
        config.refreshRate = g_gfx.displayMode.refreshRate;
    }
    g_app.window = Window::Create(config);
    if (!g_app.window) return false;
    // Full screen hides the system cursor; the game draws its own where it wants one.
    g_app.window->ShowCursor(g_app.windowed);

    g_app.windowActive = true;
    g_app.frameLoopEnabled = false;
    g_app.quitRequested = false;
    g_app.flow = std::make_unique<FlowController>();
    g_app.flow->current = &StartState;
    g_app.frameLoopEnabled = true;
    return true;
}

int App::RunMessageLoop() {
    if (g_app.quitRequested) return 0;
    ShellHandlers handlers;
    handlers.onActivate = [this](bool active) {
        g_app.lastActivateFlag = active;
        if (g_app.frameLoopEnabled) OnActivate(active);
    };
    handlers.onClose = [this] { OnClose(); };
    handlers.onCharacter = [](std::uint8_t latin1) {
        if (g_app.windowActive && g_app.frameLoopEnabled) TypeCharacter(latin1);
    };
    handlers.onMinimise = [](bool minimised) {
        g_app.minimised = minimised;
        NotifyMinimised(minimised);
    };
    handlers.onResize = [](std::uint32_t w, std::uint32_t h) { NotifyResized(w, h); };
    for (;;) {
        bool handled = PumpEvents(handlers);
        if (TerminationRequested() && !g_app.quitRequested) {
            // A network wait that saw the signal first has sent the flow to QuitState: the same
            // shutdown, by the flow's own way out.
            if (g_app.flow && g_app.flow->quitting) g_app.flow->Run();
            else OnClose();
            return 0;
        }
        if (!handled && !g_app.quitRequested) {
            // A network game cannot pause for one side: away from its window it runs on.
            if ((g_app.windowActive || g_game.NetGame) && g_app.frameLoopEnabled) {
                if (g_app.flow) g_app.flow->Run();
            } else if (g_app.frameLoopEnabled) {
                SleepMillis(100);
            }
        }
        if (g_app.quitRequested) return 0;
    }
}

void App::OnActivate(bool activate) {
    if (activate) {
        if (g_app.windowActive) return;
        // Time spent in the background must not arrive as one long frame.
        ResetClock();
        if (g_app.window) g_app.window->ShowCursor(g_app.windowed);
        ResumeSound(); // the music comes back only if it was playing
        g_app.windowActive = true;
    } else {
        if (!g_app.windowActive) return;
        g_app.windowActive = false;
        PauseSound();
    }
}

void App::OnClose() {
    if (g_app.flow) Shutdown();
    g_app.window.reset();
    g_app.quitRequested = true;
}

void App::Shutdown() {
    NetCloseSession();
    ClearAllLayers();
    StopSubsystems();
    SaveSettings(g_run.userDir);
    ReleaseGraphics();
    {
        std::lock_guard lock(inputLock);
        g_input.ResetAll();
    }
    g_inputRecorder.Stop();
    bool noStoredMode = !g_settings.DisplayModeChosen();
    // A windowed run never stores a mode, so only a full-screen run can have cancelled one.
    if (noStoredMode && !g_app.windowed) {
        if (g_app.window) g_app.window->ShowCursor(true);
        ShowMessageBox("", kModeCanceledText, MessageIcon::Information);
    }
    AbortStartup();
}

void App::AbortStartup() {
    if (g_app.flow) g_app.flow->current = nullptr;
    g_app.frameLoopEnabled = false;
    g_app.flow.reset();
    g_app.quitRequested = true;
}

} // namespace z3
