#include "content/options_art.h"

#include "content/draw_kit.h"
#include "content/picture_files.h"

#include <string>

namespace z3::content {

namespace {

const std::string kGameFolder = "TEXTURE/GAME/";

// The exit menu's plate (152 x 150): opaque violet glass, so nothing of the scene shows through
// its small texts, with a second, inner rim; the rows keep a margin inside it (the program's
// kExitMenuPlateWidth and kExitMenuPlateHeight).
Picture ExitMenuPlate() {
    constexpr int w = 152, h = 150;
    Canvas c(w, h);
    c.Paint(Panel(w, h, 255, 3.0, 1.0), 0, 0);
    cairo_t* cr = c.cr();
    RoundedRect(cr, 6.5, 6.5, w - 13, h - 13, 5);
    SetColour(cr, Hsv(200, 0.5, 0.9), 0.35);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    return c.ToPicture();
}

// A divider of the info panel (4 x 22): a thin upright line of light, fading at both ends.
Picture InfoDivider() {
    constexpr int w = 4, h = 22;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    cairo_pattern_t* line = cairo_pattern_create_linear(0, 0, 0, h);
    const Rgb light = Hsv(200, 0.35, 1.0);
    cairo_pattern_add_color_stop_rgba(line, 0.0, light.r, light.g, light.b, 0.0);
    cairo_pattern_add_color_stop_rgba(line, 0.5, light.r, light.g, light.b, 0.95);
    cairo_pattern_add_color_stop_rgba(line, 1.0, light.r, light.g, light.b, 0.0);
    cairo_set_source(cr, line);
    cairo_rectangle(cr, 1, 0, 2, h);
    cairo_fill(cr);
    cairo_pattern_destroy(line);
    return c.ToPicture();
}

} // namespace

void AddOptionsPictures(PackOutput& out, std::vector<SheetSample>& samples) {
    const Picture plate = ExitMenuPlate();
    AddPicture(out, kGameFolder, "EXIT-MENU-FOND", plate, PictureFormat::PngAlpha);
    AddPicture(out, kGameFolder, "GAME-INFO-ZONE-FOND", InfoDivider(), PictureFormat::PngAlpha);
    samples.push_back({"EXIT MENU", plate});
}

} // namespace z3::content
