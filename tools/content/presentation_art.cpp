#include "content/presentation_art.h"

#include "content/draw_kit.h"
#include "content/picture_files.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace z3::content {

namespace {

constexpr double kPi = std::numbers::pi;
const std::string kMenu = "TEXTURE/MENU/";

// Glowing letters: a soft halo in `halo`, a dark edge, then a vertical gradient from `top` to
// `bottom`.
void GlowingText(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb top, Rgb bottom, Rgb halo) {
    TextPath(cr, text, cx, cy, size);
    for (int i = 4; i >= 1; --i) {
        SetColour(cr, halo, 0.09 * (5 - i));
        cairo_set_line_width(cr, size * 0.09 * i);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    SetColour(cr, {0.05, 0.0, 0.1}, 0.95);
    cairo_set_line_width(cr, size * 0.07);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - size / 2, 0, cy + size / 2);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 0.55, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// A glowing outline: wide faint strokes under a thin bright one.
void GlowStroke(cairo_t* cr, Rgb colour, double width) {
    for (int i = 3; i >= 1; --i) {
        SetColour(cr, colour, 0.12 * (4 - i));
        cairo_set_line_width(cr, width * (1 + 2 * i));
        cairo_stroke_preserve(cr);
    }
    SetColour(cr, {1, 1, 1}, 0.85);
    cairo_set_line_width(cr, width * 0.6);
    cairo_stroke(cr);
}

// The title: the game's name on a band of dark glass, and the socket of Zandrel's eye at
// (425, 40), where the title scene places the eye.
Picture TitleLogo() {
    Canvas c(640, 480);
    cairo_t* cr = c.cr();
    const Rgb violet = Hsv(285, 0.75, 1.0), gold = Hsv(45, 0.7, 1.0);
    // The band tapers to points at both ends, like a blade.
    cairo_new_path(cr);
    cairo_move_to(cr, 112, 44);
    cairo_curve_to(cr, 150, 8, 230, 6, 320, 6);
    cairo_line_to(cr, 505, 6);
    cairo_curve_to(cr, 522, 6, 528, 30, 528, 44);
    cairo_curve_to(cr, 528, 58, 522, 82, 505, 82);
    cairo_line_to(cr, 320, 82);
    cairo_curve_to(cr, 230, 82, 150, 80, 112, 44);
    cairo_close_path(cr);
    cairo_pattern_t* glass = cairo_pattern_create_linear(0, 6, 0, 82);
    cairo_pattern_add_color_stop_rgba(glass, 0, 0.16, 0.05, 0.26, 0.92);
    cairo_pattern_add_color_stop_rgba(glass, 1, 0.03, 0.0, 0.08, 0.92);
    cairo_set_source(cr, glass);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(glass);
    GlowStroke(cr, violet, 1.6);
    GlowingText(cr, "ZANDREL", 232, 44, 46, gold, Hsv(320, 0.8, 1.0), violet);
    // The eye's socket: a dark almond ringed with light; the scene's eye opens over it.
    cairo_save(cr);
    cairo_translate(cr, 425, 44);
    cairo_scale(cr, 1.0, 0.52);
    cairo_arc(cr, 0, 0, 62, 0, 2 * kPi);
    cairo_restore(cr);
    SetColour(cr, {0.02, 0.0, 0.05}, 0.95);
    cairo_fill_preserve(cr);
    GlowStroke(cr, Hsv(300, 0.8, 1.0), 1.4);
    // The number of the game, small on the socket's rim.
    GlowingText(cr, "3", 502, 60, 26, gold, Hsv(20, 0.9, 1.0), violet);
    return c.ToPicture();
}

// The foreground: the rim of the Ring seen from its arena, a curved horizon with its lights, and
// a pylon at each side. The middle stays clear for the menu.
Picture TitleForeground() {
    Canvas c(640, 480);
    cairo_t* cr = c.cr();
    const Rgb rim = Hsv(190, 0.7, 1.0);
    // The horizon: a huge ellipse whose top shows at the bottom of the screen.
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, 320, 1010);
    cairo_scale(cr, 1.25, 1.0);
    cairo_arc(cr, 0, 0, 590, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_pattern_t* ground = cairo_pattern_create_linear(0, 420, 0, 480);
    cairo_pattern_add_color_stop_rgba(ground, 0, 0.10, 0.07, 0.22, 1);
    cairo_pattern_add_color_stop_rgba(ground, 1, 0.01, 0.01, 0.04, 1);
    cairo_set_source(cr, ground);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(ground);
    GlowStroke(cr, rim, 1.5);
    // Lights along the rim and the arena's grid below it.
    Dice dice(71);
    for (int i = 0; i < 60; ++i) {
        const double a = -kPi / 2 + dice.Range(-0.55, 0.55);
        const double x = 320 + 1.25 * 590 * std::cos(a), y = 1010 + 590 * std::sin(a) + dice.Range(6, 40);
        Glow(cr, x, y, dice.Range(2, 5), Hsv(dice.Range(170, 320), 0.6, 1.0), 0.9);
    }
    SetColour(cr, rim, 0.18);
    cairo_set_line_width(cr, 1);
    for (int i = -12; i <= 12; ++i) {
        cairo_move_to(cr, 320 + i * 14, 430);
        cairo_line_to(cr, 320 + i * 70, 480);
    }
    cairo_stroke(cr);
    // Pylons: slim tapered towers with a beacon on top, close to the edges, so that the widest
    // option grids (the SOUND page's arrows, the KEYS page's labels) keep clear of them.
    for (int side = 0; side < 2; ++side) {
        const double dir = side ? -1 : 1, base = side ? 640 : 0;
        cairo_new_path(cr);
        cairo_move_to(cr, base, 480);
        cairo_line_to(cr, base, 250);
        cairo_line_to(cr, base + dir * 12, 212);
        cairo_line_to(cr, base + dir * 24, 250);
        cairo_line_to(cr, base + dir * 44, 480);
        cairo_close_path(cr);
        cairo_pattern_t* metal = cairo_pattern_create_linear(base, 0, base + dir * 44, 0);
        cairo_pattern_add_color_stop_rgb(metal, 0, 0.03, 0.02, 0.08);
        cairo_pattern_add_color_stop_rgb(metal, 0.7, 0.16, 0.12, 0.30);
        cairo_pattern_add_color_stop_rgb(metal, 1, 0.05, 0.04, 0.12);
        cairo_set_source(cr, metal);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(metal);
        GlowStroke(cr, Hsv(side ? 320 : 190, 0.7, 1.0), 1.0);
        for (int k = 0; k < 6; ++k) {
            Glow(cr, base + dir * (14 + k * 2.4), 270 + k * 34, 3, Hsv(side ? 320 : 190, 0.5, 1.0), 0.9);
        }
        Glow(cr, base + dir * 12, 212, 12, Hsv(side ? 320 : 190, 0.6, 1.0), 0.9);
    }
    return c.ToPicture();
}

// A glass box with a glowing rim and a faint inner line, for the versus screen.
void GlassBox(cairo_t* cr, double x, double y, double w, double h, double r, double hue, double glass) {
    RoundedRect(cr, x, y, w, h, r);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, y, 0, y + h);
    const Rgb top = Hsv(hue, 0.6, 0.26), bottom = Hsv(hue + 25, 0.8, 0.06);
    cairo_pattern_add_color_stop_rgba(body, 0, top.r, top.g, top.b, glass);
    cairo_pattern_add_color_stop_rgba(body, 1, bottom.r, bottom.g, bottom.b, glass);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    GlowStroke(cr, Hsv(hue, 0.6, 1.0), 1.2);
    RoundedRect(cr, x + 5, y + 5, w - 10, h - 10, std::max(1.0, r - 4));
    SetColour(cr, Hsv(hue, 0.4, 1.0), 0.18);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// The result panel (shown as "WOOD_RESULT"): one character's title and score line.
Picture VersusPanel() {
    Canvas c(256, 100);
    GlassBox(c.cr(), 6, 6, 244, 88, 14, 265, 0.85);
    return c.ToPicture();
}

// The versus screen's frame over the whole screen (shown as "CADRE_DIALOG"): the box the two
// characters speak in and the strip their names stand on.
Picture VersusFrame() {
    Canvas c(640, 480);
    cairo_t* cr = c.cr();
    GlassBox(cr, 4, 300, 632, 122, 12, 265, 0.72);
    GlassBox(cr, 4, 456, 632, 24, 8, 265, 0.8);
    return c.ToPicture();
}

} // namespace

void AddPresentationPictures(PackOutput& out, std::vector<SheetSample>& samples) {
    Picture logo = TitleLogo();
    Picture foreground = TitleForeground();
    AddPicture(out, kMenu, "TITLE-LOGO", logo, PictureFormat::PngAlpha);
    AddPicture(out, kMenu, "TITLE-DECOR", foreground, PictureFormat::PngAlpha);
    AddPicture(out, "TEXTURE/GAME/", "VERSUS-PANEL", VersusPanel(), PictureFormat::PngAlpha);
    AddPicture(out, "TEXTURE/GAME/", "VERSUS-FRAME", VersusFrame(), PictureFormat::PngAlpha);
    // The sheet shows both over the night they are drawn on.
    Picture both = SpaceBackdrop(640, 480, 230, 7, 0.0);
    Canvas sheet(640, 480);
    sheet.Paint(both, 0, 0);
    sheet.Paint(foreground, 0, 0);
    sheet.Paint(logo, 0, 0);
    samples.push_back({"TITLE SCENE", sheet.ToPicture()});
}

} // namespace z3::content
