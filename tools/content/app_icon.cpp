#include "content/app_icon.h"

#include "content/draw_kit.h"
#include "content/image_writers.h"

#include <cmath>
#include <string>

namespace z3::content {

namespace {

// The gem kinds of the two columns, top to bottom: each column shows three colours, as a falling
// piece does, and no colour repeats beside itself.
constexpr int kLeftColumn[3] = {0, 3, 1};
constexpr int kRightColumn[3] = {2, 4, 0};

} // namespace

Picture AppIcon(int size) {
    const double s = size;
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    // 1. The tile: a deep space square with rounded corners, the only opaque part of the icon.
    const double inset = s * 0.04, corner = s * 0.18;
    RoundedRect(cr, inset, inset, s - 2 * inset, s - 2 * inset, corner);
    cairo_save(cr);
    cairo_clip(cr);
    c.Paint(SpaceBackdrop(size, size, 230, 7, 0.8), 0, 0);
    // 2. The arena's glow between the two playfields.
    Glow(cr, s * 0.5, s * 0.55, s * 0.45, Hsv(275, 0.8, 0.9), 0.45);
    cairo_restore(cr);
    // 3. Two gem columns, the right one still falling: the game at a glance, and a shape on every
    //    colour so that the icon reads without colour too.
    const int gem = std::max(6, static_cast<int>(std::lround(s * 0.2)));
    const double leftX = s * 0.3 - gem / 2.0, rightX = s * 0.7 - gem / 2.0;
    const double bottom = s * 0.88 - gem;
    for (int i = 0; i < 3; ++i) {
        c.Paint(BlockFrame(0, kLeftColumn[i], 0, gem), std::round(leftX), std::round(bottom - (2 - i) * gem));
        c.Paint(BlockFrame(0, kRightColumn[i], 0, gem), std::round(rightX),
                std::round(bottom - (2 - i) * gem - s * 0.14));
    }
    // 4. A bright rim, as the game's panels have.
    RoundedRect(cr, inset, inset, s - 2 * inset, s - 2 * inset, corner);
    SetColour(cr, Hsv(200, 0.6, 1.0), 0.9);
    cairo_set_line_width(cr, std::max(1.0, s * 0.025));
    cairo_stroke(cr);
    return c.ToPicture();
}

void AddAppIcons(PackOutput& out, std::vector<SheetSample>& samples) {
    for (int size : kAppIconSizes) {
        Picture icon = AppIcon(size);
        out.Add("ICON/zandrel3-" + std::to_string(size) + ".png", EncodePng(icon, true));
        if (size == 128) samples.push_back({"ICON", std::move(icon)});
    }
}

} // namespace z3::content
