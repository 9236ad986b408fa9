/*
 * Builds paths, glows, labels, panels, frame grids and star fields on Cairo contexts. The path
 * helpers only leave a path for the caller to fill or stroke, while Glow and CentredLabel paint at
 * once and change the context's source. Functions that return a Picture draw on a Canvas of their
 * own.
 */
#include "content/draw_kit.h"

#include <cmath>
#include <numbers>

namespace z3::content {

// Adds four corner arcs, clockwise from the top right; Cairo joins them with the straight sides.
// The new sub-path avoids a line from an earlier point, but an existing path is kept, so clear it
// first if it is not wanted.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    const double pi = std::numbers::pi;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

Picture Panel(int w, int h, double hue, double rimWidth, double glassAlpha) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    // Small panels get smaller corners: a height of 20 gives a radius of 5 instead of 8.
    double r = std::min(8.0, std::min(w, h) / 4.0);
    // Inset by half the rim, because a stroke straddles its path: a rim of 2 then covers 0 to 2
    // and is not cut off at the picture's edge.
    RoundedRect(cr, rimWidth / 2, rimWidth / 2, w - rimWidth, h - rimWidth, r);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    Rgb top = Hsv(hue, 0.6, 0.28), bottom = Hsv(hue + 20, 0.8, 0.08);
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, glassAlpha);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, glassAlpha);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, Hsv(hue, 0.55, 1.0), 0.95);
    cairo_set_line_width(cr, rimWidth);
    cairo_stroke(cr);
    // A thin highlight along the top edge.
    RoundedRect(cr, rimWidth + 1, rimWidth + 1, w - 2 * rimWidth - 2, std::max(2.0, h * 0.35), r * 0.7);
    SetColour(cr, {1, 1, 1}, 0.08);
    cairo_fill(cr);
    return c.ToPicture();
}

// Fades to zero alpha at the radius, so no edge shows. The arc joins whatever path is pending, so
// call this with an empty path, and set the colour again afterwards.
void Glow(cairo_t* cr, double cx, double cy, double radius, Rgb colour, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(g, 0, colour.r, colour.g, colour.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.4, colour.r, colour.g, colour.b, alpha * 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1, colour.r, colour.g, colour.b, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, cx, cy, radius, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// Alternates outer and inner corners: 5 points give 10 corners, 36 degrees apart. The quarter turn
// taken off puts the first tip straight up when turn is 0.
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
    cairo_new_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double a = turn + i * std::numbers::pi / points - std::numbers::pi / 2;
        double r = (i % 2) ? inner : outer;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void TextPath(cairo_t* cr, const std::string& text, double cx, double cy, double size) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_new_path(cr);
    // Centres the ink, not the advance: with cx 100, width 40 and bearing 2 the pen starts at 78
    // and the ink runs from 80 to 120.
    cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
    cairo_text_path(cr, text.c_str());
}

// Treats width as proportional to size: text 200 wide at size 20 with a limit of 150 gives 15. The
// context keeps the face and the unreduced size.
double SizeToFit(cairo_t* cr, const std::string& text, double size, double maxWidth) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    return ext.width > maxWidth ? size * maxWidth / ext.width : size;
}

// The edge is stroked first and the fill then covers its inner half, so at size 18 a line of 2
// shows 1 outside the letters.
void CentredLabel(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb fill, Rgb edge) {
    TextPath(cr, text, cx, cy, size);
    SetColour(cr, edge);
    cairo_set_line_width(cr, std::max(1.5, size / 9));
    cairo_stroke_preserve(cr);
    SetColour(cr, fill);
    cairo_fill(cr);
}

// Rows are rounded up: 19 frames in 5 columns make 4 rows. Clip and save/restore confine a frame's
// drawing and state to its cell. columns must be above zero.
Picture Grid(int w, int h, int frames, int columns, const std::function<void(cairo_t*, int)>& draw) {
    int rows = (frames + columns - 1) / columns;
    Canvas c(w * std::min(frames, columns), h * rows);
    for (int i = 0; i < frames; ++i) {
        cairo_save(c.cr());
        cairo_translate(c.cr(), (i % columns) * w, (i / columns) * h);
        cairo_rectangle(c.cr(), 0, 0, w, h);
        cairo_clip(c.cr());
        draw(c.cr(), i);
        cairo_restore(c.cr());
    }
    return c.ToPicture();
}

Picture Strip(int w, int h, int frames, const std::function<void(cairo_t*, int)>& draw) {
    return Grid(w, h, frames, frames, draw);
}

// The order of the dice calls is part of the picture: one more or one fewer shifts everything
// drawn after it. The nebula strength only scales opacity, so changing it leaves the stars where
// they are.
Picture SpaceBackdrop(int w, int h, double hue, std::uint32_t seed, double nebula) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    Rgb deep = Hsv(hue + 200, 0.7, 0.06);
    SetColour(cr, deep);
    cairo_paint(cr);
    Dice dice(seed);
    for (int i = 0; i < 7; ++i) {
        double x = dice.Range(0, w), y = dice.Range(0, h), r = dice.Range(w * 0.15, w * 0.45);
        Glow(cr, x, y, r, Hsv(hue + dice.Range(-40, 40), 0.8, 0.8), 0.42 * nebula);
    }
    // One star per 600 square units: 640 x 480 gives 512.
    int stars = w * h / 600;
    for (int i = 0; i < stars; ++i) {
        double x = dice.Range(0, w), y = dice.Range(0, h), b = dice.Unit();
        double r = b > 0.97 ? 1.6 : b > 0.8 ? 1.0 : 0.6;
        SetColour(cr, Hsv(hue + dice.Range(-60, 60), 0.25, 1.0), 0.35 + 0.65 * b);
        cairo_arc(cr, x, y, r, 0, 2 * std::numbers::pi);
        cairo_fill(cr);
        if (b > 0.985) Glow(cr, x, y, 6, {1, 1, 1}, 0.5);
    }
    return c.ToPicture();
}

} // namespace z3::content
