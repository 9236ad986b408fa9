/*
 * Draws two decoration pictures for each arena in the list and adds them to the pack, taking
 * colours and seeds from the arena's look. The far picture is a space backdrop; the near one is a
 * grid of one emblem and three debris frames drawn with cairo. A single dice runs through the four
 * near frames, so the number of draws one frame takes shifts what follows.
 */
#include "content/match_scene_art.h"

#include "content/draw_kit.h"
#include "content/picture_files.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace z3::content {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kFloat = 128;

// The emblem of an arena: a ring of facets around a glowing core, shaped after its landmark.
void Emblem(cairo_t* cr, const ArenaLook& a, Dice& dice) {
    const double c = kFloat / 2.0;
    // Gives 5 to 8 points. The rings and the star share this number, so their corners line up.
    const int points = 5 + static_cast<int>(dice.Next() % 4);
    Glow(cr, c, c, c * 0.95, Hsv(a.hue, 0.7, 1.0), 0.35);
    for (int ring = 0; ring < 2; ++ring) {
        const double r = c * (0.78 - ring * 0.22);
        cairo_new_path(cr);
        for (int i = 0; i <= points; ++i) {
            // The second ring is turned by half a step: with 5 points the step is 72 degrees and
            // the turn 36. The loop runs to i == points to return to the first corner and close
            // the ring.
            const double t = i * 2 * kPi / points + ring * kPi / points;
            cairo_line_to(cr, c + r * std::cos(t), c + r * std::sin(t));
        }
        SetColour(cr, Hsv(a.hue + ring * 30, 0.55, 1.0), 0.85 - ring * 0.2);
        cairo_set_line_width(cr, 3.0 - ring);
        cairo_stroke(cr);
    }
    StarPath(cr, c, c, c * 0.34, c * 0.16, points, dice.Range(0, 1));
    SetColour(cr, Hsv(a.hue + 180, 0.35, 1.0), 0.9);
    cairo_fill(cr);
    Glow(cr, c, c, c * 0.3, {1, 1, 1}, 0.7);
}

// A piece of the arena's debris: a tumbling shard, a small rock or a spark.
void Debris(cairo_t* cr, const ArenaLook& a, Dice& dice, int kind) {
    const double c = kFloat / 2.0;
    if (kind == 2) {
        for (int i = 0; i < 9; ++i) Glow(cr, dice.Range(24, 104), dice.Range(24, 104), dice.Range(3, 8), Hsv(a.hue + dice.Range(-30, 30), 0.4, 1), 0.8);
        return;
    }
    const int corners = kind == 0 ? 3 + static_cast<int>(dice.Next() % 2) : 7 + static_cast<int>(dice.Next() % 3);
    cairo_new_path(cr);
    for (int i = 0; i < corners; ++i) {
        // Neighbouring corners are at least 0.70 radians apart (nine corners), more than the 0.6
        // that two opposite jitters can take away, so the outline keeps its order and doesn't
        // cross itself.
        const double t = i * 2 * kPi / corners + dice.Range(-0.3, 0.3);
        const double r = c * (kind == 0 ? dice.Range(0.5, 0.85) : dice.Range(0.35, 0.55));
        cairo_line_to(cr, c + r * std::cos(t), c + r * std::sin(t));
    }
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, kFloat, kFloat);
    Rgb light = Hsv(a.hue, kind == 0 ? 0.5 : 0.2, kind == 0 ? 1.0 : 0.55), dark = Hsv(a.hue + 20, 0.7, 0.18);
    cairo_pattern_add_color_stop_rgba(g, 0, light.r, light.g, light.b, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 1, dark.r, dark.g, dark.b, 0.9);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the source, so ours can be dropped here.
    cairo_pattern_destroy(g);
    SetColour(cr, Hsv(a.hue, 0.4, 1.0), 0.7);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

} // namespace

void AddArenaDecorations(const std::vector<ArenaLook>& arenas, PackOutput& out, std::vector<SheetSample>& samples) {
    for (std::size_t i = 0; i < arenas.size(); ++i) {
        const ArenaLook& a = arenas[i];
        char number[24];
        std::snprintf(number, sizeof number, "%02zu", i);
        const std::string folder = "TEXTURE/DECOR/ARENA" + std::string(number) + "/";
        // The far sky: darker than the background, with the arena's own hue in its haze.
        Picture far = SpaceBackdrop(640, 480, a.hue + 25, a.seed * 7 + 3, 0.6);
        AddPicture(out, folder, "FAR", far, PictureFormat::Jpeg);
        // Seeded from this arena alone, so adding or reordering other arenas leaves its frames
        // unchanged.
        Dice dice(a.seed * 13 + 5);
        Picture near = Grid(kFloat, kFloat, 4, 2, [&](cairo_t* cr, int f) {
            if (f == 0) Emblem(cr, a, dice);
            else Debris(cr, a, dice, f - 1);
        });
        AddPicture(out, folder, "NEAR", near, PictureFormat::PngAlpha);
        if (i == 0) samples.push_back({"ARENA 0 DECOR", near});
    }
}

} // namespace z3::content
