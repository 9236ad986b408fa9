/*
 * Loads the settings and text tables, starts the video driver and then settles the display mode,
 * which begins from the stored settings. A false return means that no display is ready.
 * g_app.startupFailed tells the two cases apart: a failure sets it after a message, while a
 * player's cancel leaves it untouched.
 */
#include "app/app.h"

#include "app/run_options.h"
#include "data/game_tables.h"
#include "data/settings_file.h"
#include "gfx/graphics_device.h"
#include "platform/message_box.h"
#include "platform/window.h"

namespace z3 {

bool PrepareDisplay() {
    LoadSettings(g_run.userDir);
    LoadTextTables();

    bool noStoredMode = !g_settings.DisplayModeChosen();
    // A full-screen run with no mode chosen yet brings up the dialog; a windowed run does not
    // force it.
    if (noStoredMode && !g_app.windowed) g_app.showDisplayDialog = true;

    VideoDriver driver = g_run.cl.video == VideoChoice::Offscreen ? VideoDriver::Offscreen
                         : g_run.cl.video == VideoChoice::None    ? VideoDriver::None
                                                                  : VideoDriver::Default;
    if (!InitVideo(driver)) {
        ShowMessageBox("", kNoGraphicsText, MessageIcon::Error);
        g_app.startupFailed = true;
        return false;
    }
    SetMessageBoxesHeadless(VideoIsHeadless());

    DisplaySettings stored{g_settings.displayWidth, g_settings.displayHeight, g_settings.displayRefresh,
                           g_settings.displayBorders};
    bool cancelled = false;
    if (!ChooseDisplayMode(stored, 640, 480, g_app.showDisplayDialog, g_app.windowed, cancelled)) {
        if (cancelled) return false; // the player's choice: no message
        ShowMessageBox("", kNoGraphicsText, MessageIcon::Error);
        g_app.startupFailed = true;
        return false;
    }
    // A windowed run leaves the stored mode and the screen size as they were.
    if (!g_app.windowed) {
        g_settings.displayWidth = stored.width;
        g_settings.displayHeight = stored.height;
        g_settings.displayRefresh = stored.refreshRate;
        g_settings.displayBorders = stored.addBorders;
        g_app.screenWidth = g_gfx.displayMode.width;
        g_app.screenHeight = g_gfx.displayMode.height;
    }
    return true;
}

} // namespace z3
