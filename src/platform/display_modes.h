#pragma once
#include <cstdint>
#include <optional>
#include <vector>

struct SDL_Window;

namespace z3 {

struct PlatformMode {
    std::uint32_t width = 0, height = 0, refreshRate = 0;
};

// The full-screen modes of the first display, as SDL lists them (largest first). Needs the video
// subsystem (InitVideo). Empty when none can be read.
std::vector<PlatformMode> ListDisplayModes();
// The desktop's own mode on the first display, nullopt when it cannot be read.
std::optional<PlatformMode> DesktopMode();
// The refresh rate the window's display runs at now; 0 when unknown.
std::uint32_t CurrentRefreshRate(SDL_Window* window);
// The drawable size of the window in pixels.
void DrawableSize(SDL_Window* window, std::uint32_t& width, std::uint32_t& height);

} // namespace z3
