#include "app/app.h"

#include "app/run_options.h"
#include "data/game_tables.h"
#include "data/settings_file.h"
#include "platform/message_box.h"
#include "platform/window.h"

namespace z3 {

bool PrepareDisplay() {
    LoadSettings(g_run.userDir);
    LoadTextTables();

    bool noStoredMode = !g_settings.DisplayModeChosen();
    if (noStoredMode && !g_app.windowed) g_app.showDisplayDialog = true;

    VideoDriver driver = g_run.cl.offscreenVideo ? VideoDriver::Offscreen : VideoDriver::Default;
    if (!InitVideo(driver)) {
        ShowMessageBox("", kNoGraphicsText, MessageIcon::Error);
        g_app.startupFailed = true;
        return false;
    }
    SetMessageBoxesHeadless(VideoIsHeadless());

    if (!g_app.windowed && !noStoredMode) {
        g_app.screenWidth = g_settings.displayWidth;
        g_app.screenHeight = g_settings.displayHeight;
    }
    return true;
}

} // namespace z3
