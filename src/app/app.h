#pragma once
#include "app/flow_controller.h"
#include "platform/window.h"

#include <cstdint>
#include <memory>

namespace z3 {

// The process-wide flags of the shell, reachable without a pointer to the App.
struct AppState {
    bool windowActive = false;
    bool frameLoopEnabled = false;
    bool quitRequested = false;
    bool lastActivateFlag = false;
    bool showDisplayDialog = false;
    bool windowed = false;       // --windowed: no dialog, no mode change, no stored mode needed
    bool minimised = false;      // drawing is skipped while minimised
    bool startupFailed = false;  // a start-up failure was shown: the process exits non-zero
    std::uint32_t screenWidth = 640;
    std::uint32_t screenHeight = 480;
    std::unique_ptr<Window> window;
    std::unique_ptr<FlowController> flow;
};

extern AppState g_app;

// The application object: lives on main's stack for the whole run. The locks that guard data
// shared with other threads live with that data (the key records' inputLock in the input layer),
// as statics made before main and gone after every thread has ended.
class App {
public:
    App();
    virtual ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    bool CreateMainWindow();
    int RunMessageLoop();
    void OnActivate(bool activate);
    void OnClose();
    void Shutdown();
    void AbortStartup();
};

extern App* g_appObject;

bool PrepareDisplay();
void InitSubsystems();
void StopSubsystems();

// The start-up failure texts.
inline constexpr const char* kAlreadyRunningText = "'Zandrel3' is already running.";
inline constexpr const char* kAlreadyRunningCaption = "Zandrel3 v1.0";
inline constexpr const char* kNoGraphicsText =
    "1) Please install OpenGL 3.3 drivers and SDL2 to run this product...\n"
    "2) If it does not solve the problem, please check your OpenGL configuration, using glxinfo...\n"
    "3) and check if you have graphic hardware acceleration turned on.";
inline constexpr const char* kVideoModeFailedText = "A problem occured during the creation of video mode!";
inline constexpr const char* kMouseFailedText = "Can not acquire the mouse device!";
inline constexpr const char* kModeCanceledText =
    "The display mode was canceled.\n Please restart the game to select a new one.";

} // namespace z3
