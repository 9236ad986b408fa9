/*
 * Prints each message to stderr first, then shows it as an SDL box if a display seems to be there;
 * the call returns once the box is dismissed.
 */
#include "platform/message_box.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace z3 {

namespace {
std::atomic<bool> g_headless{false};

// An empty variable counts as unset. The headless flag is asked first, so it overrides both
// variables even on a desktop.
bool DisplayAvailable() {
    if (g_headless) return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}
} // namespace

void SetMessageBoxesHeadless(bool headless) { g_headless = headless; }

void ShowMessageBox(std::string_view caption, std::string_view text, MessageIcon icon) {
    std::string c(caption), t(text);
    std::fprintf(stderr, "%s%s%s\n", c.c_str(), c.empty() ? "" : ": ", t.c_str());
    if (!DisplayAvailable()) return;
    Uint32 flags = icon == MessageIcon::Error ? SDL_MESSAGEBOX_ERROR
                 : icon == MessageIcon::Warning ? SDL_MESSAGEBOX_WARNING
                 : SDL_MESSAGEBOX_INFORMATION;
    SDL_ShowSimpleMessageBox(flags, c.c_str(), t.c_str(), nullptr);
}

} // namespace z3
