/*
 * Reads display sizes and refresh rates from SDL and hands them out as unsigned values. The two
 * mode readers look at display 0 and give nothing until SDL video has started, while the other two
 * follow the window they are given. A width or height of zero or less makes a mode unusable; a
 * missing refresh rate becomes 0. Nothing is cached, so each call asks SDL again.
 */
#include "platform/display_modes.h"

#include <SDL.h>

namespace z3 {

std::vector<PlatformMode> ListDisplayModes() {
    std::vector<PlatformMode> modes;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return modes;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m{};
        if (SDL_GetDisplayMode(0, i, &m) != 0 || m.w <= 0 || m.h <= 0) continue;
        // SDL lists 32-bit and 24-bit variants of the same size; the game knows one format.
        if (SDL_BITSPERPIXEL(m.format) != 0 && SDL_BITSPERPIXEL(m.format) < 24) continue;
        PlatformMode p{static_cast<std::uint32_t>(m.w), static_cast<std::uint32_t>(m.h),
                       static_cast<std::uint32_t>(m.refresh_rate > 0 ? m.refresh_rate : 0)};
        bool seen = false;
        // The rate is part of the comparison: 1920x1080 at 60 in two pixel formats gives one
        // entry, while 59 and 60 stay two. The first one found stays, so SDL's order is kept.
        for (const PlatformMode& q : modes) seen = seen || (q.width == p.width && q.height == p.height && q.refreshRate == p.refreshRate);
        if (!seen) modes.push_back(p);
    }
    // Some drivers (the offscreen one among them) list no usable mode: the desktop is then the mode.
    if (modes.empty()) {
        if (auto desktop = DesktopMode()) modes.push_back(*desktop);
    }
    return modes;
}

std::optional<PlatformMode> DesktopMode() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return std::nullopt;
    SDL_DisplayMode m{};
    if (SDL_GetDesktopDisplayMode(0, &m) != 0 || m.w <= 0 || m.h <= 0) return std::nullopt;
    return PlatformMode{static_cast<std::uint32_t>(m.w), static_cast<std::uint32_t>(m.h),
                        static_cast<std::uint32_t>(m.refresh_rate > 0 ? m.refresh_rate : 0)};
}

std::uint32_t CurrentRefreshRate(SDL_Window* window) {
    if (!window) return 0;
    SDL_DisplayMode m{};
    int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &m) != 0 || m.refresh_rate <= 0) return 0;
    return static_cast<std::uint32_t>(m.refresh_rate);
}

void DrawableSize(SDL_Window* window, std::uint32_t& width, std::uint32_t& height) {
    int w = 0, h = 0;
    // On a high-DPI display this can be larger than the window's size in screen units. Without a
    // window both results are 0.
    if (window) SDL_GL_GetDrawableSize(window, &w, &h);
    width = static_cast<std::uint32_t>(w > 0 ? w : 0);
    height = static_cast<std::uint32_t>(h > 0 ? h : 0);
}

} // namespace z3
