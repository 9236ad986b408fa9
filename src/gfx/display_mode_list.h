#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx_backend.h"

namespace z3 {

// width x 1000 / height, with the near misses of real modes folded onto their family
// (1328 -> 1333, 1766 and 1770 -> 1777); 0 for a height of 0.
std::uint32_t AspectKey(std::uint32_t width, std::uint32_t height);
// "4:3", "5:4", "16:10", "16:9", "3:2", "5:3", or "?:?".
const char* AspectLabel(std::uint32_t key);

constexpr std::uint32_t kAspect4x3 = 1333;

struct ModeEntry {
    std::uint32_t width = 0, height = 0, refreshRate = 0;
    bool addBorders = false;
    std::uint32_t aspectKey = 0;
    bool operator==(const ModeEntry&) const = default;
};

struct ModeSize {
    std::uint32_t width = 0, height = 0, refreshRate = 0;
};

// One entry per mode between the logical screen size and 4096 x 4096, in the given order, and a
// bordered second entry except for 640 x 480 and on a 4:3 desktop.
std::vector<ModeEntry> BuildModeList(const std::vector<ModeSize>& modes, std::uint32_t desktopAspect, std::uint32_t minWidth,
                                     std::uint32_t minHeight);
// "1280 x 720 - 60 Hz - 16:9", with " - Add borders" for bordered entries.
std::string ModeLineText(const ModeEntry& entry);
// The entry equal to the stored mode (size, refresh rate and borders), else 0.
std::size_t SelectedModeIndex(const std::vector<ModeEntry>& list, const ModeEntry& current);

// The game area of a full-screen back buffer: all of it, or pillar-boxed so that the picture
// keeps 4:3 on the monitor, by the border rules.
GfxViewport GameViewportFor(std::uint32_t backBufferW, std::uint32_t backBufferH, bool addBorders, std::uint32_t modeAspect,
                            std::uint32_t desktopAspect);
// The largest centred 4:3 area of a window.
GfxViewport FitFourThree(std::uint32_t width, std::uint32_t height);

} // namespace z3
