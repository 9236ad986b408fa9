/*
 * Wraps SDL's video start-up, the game window and the event queue. InitVideo has to come first,
 * since Window::Create decides between an OpenGL window and a plain one by a flag that InitVideo
 * sets. PumpEvents then drains SDL's queue, showing each event to the device hook before turning
 * the shell's share into ShellHandlers calls. Failures come back as false or null, with the reason
 * left in SDL's error string.
 */
#include "platform/window.h"
#include "platform/sdl_event_hook.h"

#include <SDL.h>

#include <cstring>

namespace z3 {

namespace {
bool g_videoUp = false;
bool g_headless = false;
bool g_drawsNothing = false;
DeviceEventHook g_deviceHook = nullptr;
} // namespace

void SetDeviceEventHook(DeviceEventHook hook) { g_deviceHook = hook; }

// A call while video is up changes nothing, even with another driver. After a failure g_videoUp
// stays false, so a different driver can be tried. The driver hints go before SDL_Init because SDL
// reads them while starting video.
bool InitVideo(VideoDriver driver) {
    if (g_videoUp) return true;
    if (driver == VideoDriver::Offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (driver == VideoDriver::None) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    // Joystick events arrive whether or not the window has focus; the game only reads them in frames.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        return false;
    }
    // Joysticks are optional: a machine without the subsystem still plays with keyboard and mouse.
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    // Asks which driver SDL really started, so that one picked through the environment under
    // VideoDriver::Default counts as headless too.
    const char* name = SDL_GetCurrentVideoDriver();
    g_headless = name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
    g_drawsNothing = driver == VideoDriver::None;
    SDL_DisableScreenSaver();
    g_videoUp = true;
    return true;
}

// Destroy every Window first: SDL_Quit shuts down the video subsystem that its SDL_Window belongs
// to.
void QuitVideo() {
    if (!g_videoUp) return;
    SDL_Quit();
    g_videoUp = false;
}

bool VideoIsHeadless() { return g_headless; }

bool VideoDrawsNothing() { return g_drawsNothing; }

std::string LastPlatformError() { return SDL_GetError(); }

void SdlWindowDeleter::operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }

std::unique_ptr<Window> Window::Create(const WindowConfig& config) {
    // The dummy driver has no OpenGL and would refuse such a window.
    Uint32 flags = g_drawsNothing ? 0 : SDL_WINDOW_OPENGL;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN;
    else flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* w = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     static_cast<int>(config.width), static_cast<int>(config.height), flags);
    if (!w) return nullptr;
    if (config.fullscreen) {
        // Fields left at zero are for SDL to choose: the pixel format, and the rate when
        // refreshRate is 0.
        SDL_DisplayMode mode{};
        mode.w = static_cast<int>(config.width);
        mode.h = static_cast<int>(config.height);
        mode.refresh_rate = static_cast<int>(config.refreshRate);
        SDL_SetWindowDisplayMode(w, &mode);
    }
    return std::unique_ptr<Window>(new Window(w));
}

std::uint32_t Window::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    return static_cast<std::uint32_t>(w);
}

std::uint32_t Window::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    return static_cast<std::uint32_t>(h);
}

void Window::ShowCursor(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

std::string Utf8ToLatin1(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) { out += static_cast<char>(c); ++i; continue; }
        // The lead byte gives the sequence length. Only two-byte sequences can hold 0x80 to 0xFF,
        // so longer ones are stepped over, and a stray continuation byte skips just itself. C3 A9
        // gives (3 << 6) | 0x29 = 0xE9.
        std::size_t len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
        if (len == 2 && i + 1 < utf8.size()) {
            unsigned code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
            // The lower bound drops overlong forms: C1 81 decodes to 0x41, which belongs in a
            // single byte.
            if (code >= 0x80 && code <= 0xFF) out += static_cast<char>(code);
        }
        i += len;
    }
    return out;
}

bool PumpEvents(const ShellHandlers& handlers) {
    bool any = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        any = true;
        if (g_deviceHook) g_deviceHook(e);
        switch (e.type) {
        case SDL_QUIT:
            if (handlers.onClose) handlers.onClose();
            break;
        case SDL_TEXTINPUT:
            if (handlers.onCharacter) {
                for (char ch : Utf8ToLatin1(e.text.text)) handlers.onCharacter(static_cast<std::uint8_t>(ch));
            }
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED: if (handlers.onActivate) handlers.onActivate(true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: if (handlers.onActivate) handlers.onActivate(false); break;
            // SDL also sends SDL_QUIT when the last window closes, so onClose can run twice for
            // one click.
            case SDL_WINDOWEVENT_CLOSE: if (handlers.onClose) handlers.onClose(); break;
            case SDL_WINDOWEVENT_MINIMIZED: if (handlers.onMinimise) handlers.onMinimise(true); break;
            case SDL_WINDOWEVENT_RESTORED: if (handlers.onMinimise) handlers.onMinimise(false); break;
            // Unlike SDL_WINDOWEVENT_RESIZED, this event also follows size changes made through
            // SDL calls.
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                if (handlers.onResize) {
                    handlers.onResize(static_cast<std::uint32_t>(e.window.data1), static_cast<std::uint32_t>(e.window.data2));
                }
                break;
            default: break;
            }
            break;
        default: break;
        }
    }
    return any;
}

} // namespace z3
