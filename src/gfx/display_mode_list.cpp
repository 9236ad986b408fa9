/*
 * Builds the list of display modes, words its lines and works out where a 4:3 game picture goes in
 * the back buffer. AspectKey turns a size into a whole-number ratio, which picks the label in a
 * mode's line and lets GameViewportFor compare the mode with the desktop. Viewports are given as
 * x, y, width and height.
 */
#include "gfx/display_mode_list.h"

#include <cstdio>

namespace z3 {

std::uint32_t AspectKey(std::uint32_t width, std::uint32_t height) {
    if (height == 0) return 0;
    // The product needs 64 bits for large widths. The division truncates, so 1360 x 768 gives
    // 1770, which the folding below turns into 1777.
    auto key = static_cast<std::uint32_t>(std::uint64_t{width} * 1000 / height);
    if (key == 1328) return 1333;
    if (key == 1766 || key == 1770) return 1777;
    return key;
}

const char* AspectLabel(std::uint32_t key) {
    switch (key) {
    case 1333: return "4:3";
    case 1250: return "5:4";
    case 1600: return "16:10";
    case 1777: return "16:9";
    case 1500: return "3:2";
    case 1666: return "5:3";
    default: return "?:?";
    }
}

std::vector<ModeEntry> BuildModeList(const std::vector<ModeSize>& modes, std::uint32_t desktopAspect, std::uint32_t minWidth,
                                     std::uint32_t minHeight) {
    std::vector<ModeEntry> list;
    for (const ModeSize& m : modes) {
        if (m.width < minWidth || m.height < minHeight || m.width > 4096 || m.height > 4096) continue;
        ModeEntry e{m.width, m.height, m.refreshRate, false, AspectKey(m.width, m.height)};
        list.push_back(e);
        if (!(m.width == 640 && m.height == 480) && desktopAspect != kAspect4x3) {
            e.addBorders = true;
            list.push_back(e);
        }
    }
    return list;
}

std::string ModeLineText(const ModeEntry& e) {
    char size[32];
    std::snprintf(size, sizeof size, "%lu x %lu", static_cast<unsigned long>(e.width), static_cast<unsigned long>(e.height));
    char line[96];
    std::snprintf(line, sizeof line, "%s - %lu Hz - %s", size, static_cast<unsigned long>(e.refreshRate), AspectLabel(e.aspectKey));
    std::string text = line;
    if (e.addBorders) text += " - Add borders";
    return text;
}

// Index 0 also stands for no match and for an empty list, so the list must be known to have
// entries before the result is used.
std::size_t SelectedModeIndex(const std::vector<ModeEntry>& list, const ModeEntry& current) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ModeEntry& e = list[i];
        if (e.width == current.width && e.height == current.height && e.refreshRate == current.refreshRate &&
            e.addBorders == current.addBorders) {
            return i;
        }
    }
    return 0;
}

namespace {
// An even width leaves equal borders on both sides of an even back buffer.
std::uint32_t RoundUpEven(std::uint64_t v) { return static_cast<std::uint32_t>(v + (v & 1)); }

GfxViewport Centred(std::uint32_t backBufferW, std::uint32_t backBufferH, std::uint32_t width) {
    // A 1280 x 1024 buffer would need a width of 1366 for 4:3, so it is used whole.
    if (width >= backBufferW) return {0, 0, backBufferW, backBufferH};
    return {(backBufferW - width) / 2, 0, width, backBufferH};
}
} // namespace

GfxViewport GameViewportFor(std::uint32_t w, std::uint32_t h, bool addBorders, std::uint32_t modeAspect, std::uint32_t desktopAspect) {
    const GfxViewport whole{0, 0, w, h};
    if (!addBorders || w == 0 || h == 0) return whole;
    const bool desktop43 = desktopAspect == kAspect4x3, mode43 = modeAspect == kAspect4x3;
    if (desktop43 && !mode43) return whole;
    if (!desktop43 && mode43) {
        // The monitor stretches a 4:3 mode to its own shape: squeeze the picture back.
        const std::int64_t u = std::int64_t{desktopAspect} * h / 1000;
        if (u <= 0) return whole;
        std::int64_t x = (u - std::int64_t{w}) * w / (2 * u);
        if (x < 1) x = 0;
        if (2 * x >= w) return whole;
        return {static_cast<std::uint32_t>(x), 0, w - 2 * static_cast<std::uint32_t>(x), h};
    }
    if (!desktop43 && modeAspect != desktopAspect && desktopAspect != 0) {
        // Mode and desktop differ in shape, so the width allows for the monitor's stretch: 1280 x
        // 800 on a 1777 desktop gives 960.
        return Centred(w, h, RoundUpEven(std::uint64_t{w} * 1333 / desktopAspect));
    }
    return Centred(w, h, RoundUpEven(std::uint64_t{h} * 4 / 3));
}

GfxViewport FitFourThree(std::uint32_t w, std::uint32_t h) {
    // Cross-multiplying compares the shapes without rounding: 1280 x 720 becomes 960 wide at x
    // 160, and 800 x 800 becomes 600 high at y 100.
    if (std::uint64_t{w} * 3 >= std::uint64_t{h} * 4) {
        std::uint32_t width = static_cast<std::uint32_t>(std::uint64_t{h} * 4 / 3);
        return {(w - width) / 2, 0, width, h};
    }
    std::uint32_t height = static_cast<std::uint32_t>(std::uint64_t{w} * 3 / 4);
    return {0, (h - height) / 2, w, height};
}

} // namespace z3
