#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct SDL_Window;

namespace z3 {

// Which SDL video driver to use: the default one, the offscreen driver (Mesa renders on the CPU)
// that tests, benchmarks and headless runs use, or none at all (SDL's dummy driver: events and
// timers but no OpenGL; the game then draws on the null backend).
enum class VideoDriver { Default, Offscreen, None };

// Starts SDL's video, events, timer and joystick subsystems. False when no video driver works;
// the reason is in LastPlatformError().
bool InitVideo(VideoDriver driver);
void QuitVideo();
bool VideoIsHeadless();
// Started with VideoDriver::None: windows get no OpenGL context and nothing is ever drawn.
bool VideoDrawsNothing();
std::string LastPlatformError();

struct WindowConfig {
    std::string title;
    std::uint32_t width = 640;   // client size in pixels
    std::uint32_t height = 480;
    std::uint32_t refreshRate = 0; // full screen only; 0 = the display's own
    bool fullscreen = true;
};

struct SdlWindowDeleter { void operator()(SDL_Window* w) const; };

// The one game window, OpenGL-capable unless the video draws nothing; the graphics backend makes
// the context.
class Window {
public:
    static std::unique_ptr<Window> Create(const WindowConfig& config);

    SDL_Window* native() const { return window_.get(); }
    std::uint32_t width() const;
    std::uint32_t height() const;
    void ShowCursor(bool visible);

private:
    explicit Window(SDL_Window* w) : window_(w) {}
    std::unique_ptr<SDL_Window, SdlWindowDeleter> window_;
};

// What the event pump hands to the shell. Device events (keys, mouse, joysticks) go to the input
// devices through their own hook, not here.
struct ShellHandlers {
    std::function<void(bool active)> onActivate;
    std::function<void()> onClose;
    std::function<void(std::uint8_t latin1)> onCharacter;
    std::function<void(bool minimised)> onMinimise;
    std::function<void(std::uint32_t w, std::uint32_t h)> onResize;
};

// Handles every pending event. Returns true when at least one was handled.
bool PumpEvents(const ShellHandlers& handlers);

// Folds UTF-8 text to Latin-1 bytes; characters outside Latin-1 are dropped.
std::string Utf8ToLatin1(std::string_view utf8);

} // namespace z3
