#include "content/options_art.h"

#include "content/draw_kit.h"
#include "content/picture_files.h"

#include <string>

namespace z3::content {

namespace {

const std::string kGameFolder = "TEXTURE/GAME/";

// The exit menu's plate (124 x 124): nearly opaque violet glass, so its small texts stay legible
// over whatever is behind, with a second, inner rim.
Picture ExitMenuPlate() {
    Canvas c(124, 124);
    c.Paint(Panel(124, 124, 255, 3.0, 0.96), 0, 0);
    cairo_t* cr = c.cr();
    RoundedRect(cr, 6.5, 6.5, 111, 111, 5);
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
