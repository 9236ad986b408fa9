/*
 * Draws the pictures of the match screen with cairo and adds them to a pack: gems, bombs and
 * blasts, board frames, bonus icons, lasers, banners and buttons. AddMatchPictures drives it: it
 * hands small drawing functions to Strip or Grid, then passes the resulting picture to AddPicture
 * under a name. The drawing functions keep no state between frames; what moves is worked out from
 * the frame number. In some sheets that number is a neighbour mask, a bonus code or a button
 * state, so the order of frames carries meaning. A few pictures also go into the samples list.
 */
#include "content/match_art.h"

#include "content/draw_kit.h"
#include "content/picture_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace z3::content {

namespace {

constexpr double kPi = std::numbers::pi;
// Frames in one block animation. DrawGem divides by it to get its phase and the block strips are
// made this long; the two must agree for the animation to close.
constexpr int kBlockFrames = 16;
const std::string kGame = "TEXTURE/GAME/";

// Pads to at least two digits for picture names: 5 gives "05", 19 gives "19".
std::string Two(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

// Each arena cuts its gems differently: outline, corner rounding and facet depth.
struct Cut { int outline; double corner, facet; };
// The three parts vary at different rates, so neighbouring arenas look unlike. Arena 5 gives
// outline 1 (5 % 4), corner 3 (2 + 15 % 7) and facet 0.22 (0.18 + 0.04 * 1). The corner counts
// only for outline 0, the one case of GemOutline that reads it.
Cut ArenaCut(int arena) { return {arena % 4, 2.0 + (arena * 3) % 7, 0.18 + 0.04 * ((arena / 4) % 4)}; }

// The gem's outline inside a size x size cell with margin m: rounded square, octagon, round
// cabochon or cushion.
void GemOutline(cairo_t* cr, const Cut& cut, double m, double size) {
    double w = size - 2 * m;
    // Callers fill with the path preserved, so an old outline may still be there; without this the
    // new one would be added to it, and the arc of the cabochon would be joined to it by a line.
    cairo_new_path(cr);
    switch (cut.outline) {
    case 1: {
        // Cutting 0.28 of the width off each corner gives a nearly regular octagon: in a 24-pixel
        // cell with margin 1, w is 22 and each cut is about 6.2 pixels.
        double c = w * 0.28;
        const double pts[8][2] = {{m + c, m}, {m + w - c, m}, {m + w, m + c}, {m + w, m + w - c},
                                  {m + w - c, m + w}, {m + c, m + w}, {m, m + w - c}, {m, m + c}};
        for (const auto& p : pts) cairo_line_to(cr, p[0], p[1]);
        cairo_close_path(cr);
        break;
    }
    case 2: cairo_arc(cr, size / 2, size / 2, w / 2, 0, 2 * kPi); break;
    case 3: RoundedRect(cr, m, m, w, w, w * 0.36); break;
    // The corner is given in pixels of a 24-pixel block and scaled with the cell, so the 12-pixel
    // preview keeps the same outline.
    default: RoundedRect(cr, m, m, w, w, cut.corner * size / 24); break;
    }
}

// Leaves the mark of a gem kind as the current path and paints nothing, so that DrawGem can both
// fill and edge it. Kinds 0 to 4 are circle, triangle, square, star and plus; s is a scale around
// (cx, cy), not a width.
void Symbol(cairo_t* cr, int kind, double cx, double cy, double s) {
    cairo_new_path(cr);
    switch (kind) {
    case 0: cairo_arc(cr, cx, cy, s * 0.55, 0, 2 * kPi); break;
    case 1:
        cairo_move_to(cr, cx, cy - s * 0.65);
        cairo_line_to(cr, cx + s * 0.6, cy + s * 0.45);
        cairo_line_to(cr, cx - s * 0.6, cy + s * 0.45);
        cairo_close_path(cr);
        break;
    case 2: cairo_rectangle(cr, cx - s * 0.45, cy - s * 0.45, s * 0.9, s * 0.9); break;
    case 3: StarPath(cr, cx, cy, s * 0.7, s * 0.3, 5, 0); break;
    default:
        // The plus is two overlapping rectangles in one path. Both run the same way round, so
        // cairo's default winding rule fills the middle too.
        cairo_rectangle(cr, cx - s * 0.18, cy - s * 0.62, s * 0.36, s * 1.24);
        cairo_rectangle(cr, cx - s * 0.62, cy - s * 0.18, s * 1.24, s * 0.36);
        break;
    }
}

// Paints one animation frame of a block into a cell of size x size pixels. Kinds 0 to 4 are
// coloured gems, 5 is junk and any higher kind is the bomb. kind indexes kGemHues in the gem
// branch, so it must not be negative. flash picks a pale copy of the same shapes, which lets it be
// laid exactly over the normal block.
void DrawGem(cairo_t* cr, int arena, int kind, int frame, double size, bool flash) {
    Cut cut = ArenaCut(arena);
    double m = 1, w = size - 2 * m;
    // Runs from 0 to 15/16 and never reaches 1, because frame 16 would be frame 0 again. The sines
    // below make whole turns over this range, so the glow and the fuse loop without a jump.
    double phase = double(frame) / kBlockFrames;
    if (kind <= 4) {
        // Flashing washes the gem out by dropping the saturation from 0.9 to 0.25 and lifts the
        // shaded edge from 0.38 to 0.8, so the whole block turns light while keeping a hint of its
        // hue.
        Rgb base = Hsv(kGemHues[kind], flash ? 0.25 : 0.9, 1.0);
        Rgb dark = Hsv(kGemHues[kind] + 8, 1.0, flash ? 0.8 : 0.38);
        GemOutline(cr, cut, m, size);
        // The inner circle sits up and to the left of the cell's middle, which puts the highlight
        // there and lets the darker colour gather at the lower right.
        cairo_pattern_t* g = cairo_pattern_create_radial(size * 0.35, size * 0.3, 1, size / 2, size / 2, size * 0.75);
        cairo_pattern_add_color_stop_rgb(g, 0, base.r, base.g, base.b);
        cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
        cairo_set_source(cr, g);
        // The path is kept so that the rim below is stroked along exactly the outline just filled.
        cairo_fill_preserve(cr);
        // cairo_set_source holds its own reference, so this one has to be given back here or each
        // drawn frame would leak a gradient.
        cairo_pattern_destroy(g);
        SetColour(cr, Hsv(kGemHues[kind], 0.4, 1.0), 0.9);
        // The floor keeps the rim visible in small cells: at 24 pixels it is 1 wide, and at 12 the
        // scaled 0.5 is raised to 1.
        cairo_set_line_width(cr, std::max(1.0, size / 24));
        cairo_stroke(cr);
        // Facet: an inner bevel.
        GemOutline(cr, cut, size * cut.facet, size);
        // The same outline again with a wider margin, from 0.18 to 0.30 of the cell: 4.3 to 7.2
        // pixels at size 24. Its thin white layer lightens the middle and leaves the border ring
        // as the bevel.
        SetColour(cr, {1, 1, 1}, 0.12);
        cairo_fill(cr);
        // The symbol, dark inside light edge, readable without colour.
        Symbol(cr, kind, size / 2, size / 2, size * 0.38);
        // The mark is filled white first and edged afterwards in the gem's dark colour, so the
        // edge lies on top of the fill and separates it from a pale, flashing gem.
        SetColour(cr, {1, 1, 1}, flash ? 1.0 : 0.85);
        cairo_fill_preserve(cr);
        SetColour(cr, dark, 0.9);
        cairo_set_line_width(cr, std::max(0.8, size / 30));
        cairo_stroke(cr);
        // The shine sweeps across the gem over the animation.
        double sx = -size * 0.5 + phase * size * 2;
        // The band is a quarter cell wide and leans by half a cell. At size 24 its top edge starts
        // at x = -12 in frame 0, fully outside the gem, at 12 in frame 8 and at 33 in frame 15, so
        // it enters and leaves instead of popping up. Save and restore confine the clip to this
        // step; a clip can only shrink, so without them it would cut whatever is drawn next.
        cairo_save(cr);
        // The symbol used up the earlier path, and cairo_clip needs the gem's outline as the
        // current one.
        GemOutline(cr, cut, m, size);
        cairo_clip(cr);
        cairo_move_to(cr, sx, 0);
        cairo_line_to(cr, sx + size * 0.25, 0);
        cairo_line_to(cr, sx + size * 0.25 - size * 0.5, size);
        cairo_line_to(cr, sx - size * 0.5, size);
        cairo_close_path(cr);
        SetColour(cr, {1, 1, 1}, 0.35);
        cairo_fill(cr);
        cairo_restore(cr);
    } else if (kind == 5) {
        // Junk: a cracked grey stone plate.
        RoundedRect(cr, m, m, w, w, 2);
        SetColour(cr, flash ? Rgb{0.9, 0.9, 0.9} : Rgb{0.42, 0.42, 0.46});
        cairo_fill_preserve(cr);
        SetColour(cr, {0.7, 0.7, 0.75});
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        SetColour(cr, {0.15, 0.15, 0.18}, 0.9);
        cairo_move_to(cr, size * 0.2, size * 0.3);
        cairo_line_to(cr, size * 0.45, size * 0.5);
        cairo_line_to(cr, size * 0.4, size * 0.8);
        // The second crack starts at the bend of the first, so the two read as one branching
        // break; a single stroke then draws both.
        cairo_move_to(cr, size * 0.45, size * 0.5);
        cairo_line_to(cr, size * 0.8, size * 0.4);
        cairo_stroke(cr);
        // The glow breathes once per loop between 0 and 0.16: strongest in frame 4, gone in frame
        // 12.
        Glow(cr, size / 2, size / 2, size * 0.5, {0.8, 0.8, 1.0}, 0.08 + 0.08 * std::sin(phase * 2 * kPi));
    } else {
        // Bomb: a dark sphere with a burning fuse that flickers.
        cairo_pattern_t* g = cairo_pattern_create_radial(size * 0.38, size * 0.4, 1, size / 2, size * 0.55, size * 0.45);
        cairo_pattern_add_color_stop_rgb(g, 0, flash ? 1 : 0.45, flash ? 1 : 0.45, flash ? 1 : 0.55);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.05, 0.05, 0.1);
        cairo_set_source(cr, g);
        // The sphere is centred a little below the middle of the cell to leave room at the top for
        // the fuse and its spark.
        cairo_arc(cr, size / 2, size * 0.56, size * 0.4, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        SetColour(cr, {0.8, 0.7, 0.5});
        cairo_set_line_width(cr, std::max(1.0, size / 16));
        cairo_move_to(cr, size * 0.55, size * 0.2);
        cairo_curve_to(cr, size * 0.6, size * 0.08, size * 0.75, size * 0.12, size * 0.78, size * 0.05);
        cairo_stroke(cr);
        // Two flickers per loop, between 0.2 and 1.0: brightest in frames 2 and 10, dimmest in
        // frames 6 and 14.
        double flicker = 0.6 + 0.4 * std::sin(phase * 2 * kPi * 2);
        Glow(cr, size * 0.8, size * 0.06, size * 0.22, {1.0, 0.7, 0.2}, flicker);
        // The bomb's own mark: a skull-less warning ring.
        SetColour(cr, {1.0, 0.3, 0.2}, 0.8);
        cairo_set_line_width(cr, std::max(1.0, size / 20));
        cairo_arc(cr, size / 2, size * 0.56, size * 0.18, 0, 2 * kPi);
        cairo_stroke(cr);
    }
}

// A quarter cell (12 x 12) of a detonation's blast: neighbours mask bit 0 up, 1 right, 2 down,
// 3 left; an open side continues the fire, a closed side shows the burning rim.
void BombPart(cairo_t* cr, int mask, double hue) {
    const double s = 12;
    Rgb core = Hsv(hue, 0.9, 1.0);
    SetColour(cr, core, 0.75);
    // An open side runs to the very edge of the cell so that adjoining quarters meet without a
    // gap; a closed side stops 2 pixels short, which leaves room for its rim.
    double x0 = (mask & 8) ? 0 : 2, x1 = (mask & 2) ? s : s - 2, y0 = (mask & 1) ? 0 : 2, y1 = (mask & 4) ? s : s - 2;
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    cairo_fill(cr);
    Glow(cr, s / 2, s / 2, s * 0.6, {1, 1, 0.8}, 0.7);
    SetColour(cr, {1, 1, 0.85}, 1.0);
    cairo_set_line_width(cr, 1.5);
    // Each rim is its own open segment in one shared path, and the stroke after them draws
    // whichever were added. With all four sides open the path is empty and nothing is drawn.
    if (!(mask & 1)) { cairo_move_to(cr, x0, y0); cairo_line_to(cr, x1, y0); }
    if (!(mask & 2)) { cairo_move_to(cr, x1, y0); cairo_line_to(cr, x1, y1); }
    if (!(mask & 4)) { cairo_move_to(cr, x0, y1); cairo_line_to(cr, x1, y1); }
    if (!(mask & 8)) { cairo_move_to(cr, x0, y0); cairo_line_to(cr, x0, y1); }
    cairo_stroke(cr);
}

// The gradient runs dark, bright, dark across the thin side, which makes the flat bar look like a
// round tube; vertical has to match the shape, or the shading would run along the bar. The corner
// radius follows the thinner side: 3.2 for a bar 8 wide.
void Bar(cairo_t* cr, double w, double h, double hue, bool vertical) {
    cairo_pattern_t* g = vertical ? cairo_pattern_create_linear(0, 0, w, 0) : cairo_pattern_create_linear(0, 0, 0, h);
    Rgb a = Hsv(hue, 0.5, 0.35), b = Hsv(hue, 0.7, 1.0);
    cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(g, 0.5, b.r, b.g, b.b);
    cairo_pattern_add_color_stop_rgb(g, 1, a.r, a.g, a.b);
    cairo_set_source(cr, g);
    RoundedRect(cr, 0, 0, w, h, std::min(w, h) / 2.5);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

Picture BarPicture(int w, int h, double hue, bool vertical) {
    return Strip(w, h, 1, [&](cairo_t* cr, int) { Bar(cr, w, h, hue, vertical); });
}

// on goes from 0 (unlit) to 1. Even unlit, the halo keeps 0.4 of its strength. The core is half
// the colour plus half of on as white, so it cannot exceed 1 while c and on stay within 0 to 1:
// red 0.3 gives 0.15 unlit and 0.65 fully lit.
void Light(cairo_t* cr, double s, Rgb c, double on) {
    Glow(cr, s / 2, s / 2, s / 2, c, 0.4 + 0.6 * on);
    SetColour(cr, {c.r * 0.5 + 0.5 * on, c.g * 0.5 + 0.5 * on, c.b * 0.5 + 0.5 * on});
    cairo_arc(cr, s / 2, s / 2, s * 0.22, 0, 2 * kPi);
    cairo_fill(cr);
}

// style is the position of the picture's name in the particles array of AddMatchPictures. Styles 0
// and 1 share the default colours and differ only in that 1 also turns.
void Particle(cairo_t* cr, int style, int frame, double s) {
    // The 35 is the frame count of the particle sheets. Changing one without the other would break
    // the loop, since size and turn complete one cycle over t from 0 to 1.
    double t = frame / 35.0;
    Rgb c;
    switch (style) {
    case 2: c = Hsv(frame * 360.0 / 35, 0.9, 1.0); break;                                     // colours only
    // Works in groups of five frames: four hues 72 degrees apart, then grey in place of the fifth.
    // The 35 frames hold seven whole groups, so the sequence also closes at the loop.
    case 3: c = frame % 5 == 4 ? Rgb{0.7, 0.7, 0.75} : Hsv(frame * 72.0, 0.9, 1.0); break;    // colours and grey
    case 4: c = {1, 1, 1}; break;                                                              // white only
    default: c = Hsv(200 + 160 * t, 0.6, 1.0); break;
    }
    Glow(cr, s / 2, s / 2, s / 2, c, 0.9);
    double turn = style == 1 ? t * 2 * kPi : 0;
    // The outer radius swings between 0.15 and 0.45 of the cell, 2.4 to 7.2 pixels at size 16,
    // while the inner one stays at 1.6. The star therefore twinkles rather than just growing.
    StarPath(cr, s / 2, s / 2, s * (0.3 + 0.15 * std::sin(t * 2 * kPi)), s * 0.1, 4, turn);
    SetColour(cr, {1, 1, 1}, 0.95);
    cairo_fill(cr);
}

// One frame of a burst that grows while it fades. The shorter side sets the radius, so a wide
// frame is not overrun in height.
void Explosion(cairo_t* cr, int frame, int frames, double w, double h, double hue) {
    // Counting from 1 means that the first frame already shows something and the last reaches t =
    // 1. For 16 frames of 48 x 48 the radius grows from 8.25 to 24; at the end the white core and
    // the sparks have faded to nothing and the coloured glow is down to 0.2.
    double t = (frame + 1.0) / frames;
    double r = std::min(w, h) / 2 * (0.3 + 0.7 * t);
    Glow(cr, w / 2, h / 2, r, Hsv(hue, 0.8, 1.0), 1.0 - t * 0.8);
    Glow(cr, w / 2, h / 2, r * 0.6, {1, 1, 0.85}, (1.0 - t) * 0.9);
    // Seeded from the frame number alone, so a frame's sparks do not depend on which frames were
    // drawn before it. The sparks are scattered anew in each frame and do not travel along a path.
    Dice dice(static_cast<std::uint32_t>(frame) + 77);
    SetColour(cr, Hsv(hue + 20, 0.6, 1.0), 1.0 - t);
    for (int i = 0; i < 10; ++i) {
        // The angle is drawn before the distance; swapping the two would change the generated
        // pictures.
        double a = dice.Range(0, 2 * kPi), d = r * dice.Range(0.5, 1.0);
        // h / w flattens the ring of sparks to the shape of the frame: at 120 x 24 the vertical
        // offset is a fifth of the round one, so the sparks spread along the line.
        cairo_arc(cr, w / 2 + d * std::cos(a), h / 2 + d * std::sin(a) * h / w, 1.2, 0, 2 * kPi);
        cairo_fill(cr);
    }
}

// The nine figures as the clearing rules recognise them: cell offsets from the figure's anchor.
struct FigureShape {
    const char* name;
    int cells;
    // Column and row, with y growing downwards as in the pictures. Only the first cells entries
    // count; shorter figures leave the rest zero, which would otherwise read as the anchor again.
    int offsets[7][2];
};
// The names become the ends of picture names in AddMatchPictures. The anchor comes first in each
// entry and need not be the middle: for the arrows it is the tip, for DIAMANT the lowest cell.
constexpr FigureShape kFigures[] = {
    {"INFINI", 7, {{0, 0}, {-1, -1}, {1, -1}, {-2, 0}, {2, 0}, {-1, 1}, {1, 1}}},
    {"CROIX", 5, {{0, 0}, {0, -1}, {-1, 0}, {1, 0}, {0, 1}}},
    {"X", 5, {{0, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}}},
    {"FLECHE_DROITE", 5, {{0, 0}, {-2, -2}, {-1, -1}, {-1, 1}, {-2, 2}}},
    {"FLECHE_GAUCHE", 5, {{0, 0}, {2, -2}, {1, -1}, {1, 1}, {2, 2}}},
    {"FLECHE_HAUT", 5, {{0, 0}, {-1, 1}, {1, 1}, {-2, 2}, {2, 2}}},
    {"FLECHE_BAS", 5, {{0, 0}, {-2, -2}, {2, -2}, {-1, -1}, {1, -1}}},
    {"MOINS", 5, {{0, 0}, {-2, 0}, {-1, 0}, {1, 0}, {2, 0}}},
    {"DIAMANT", 4, {{0, 0}, {0, -2}, {-1, -1}, {1, -1}}},
};

// A figure's picture covers its bounding box in 24-pixel cells, drawn from its top-left cell: a
// golden glow over every cell of the shape.
Picture FigurePicture(const FigureShape& f) {
    // Starting at 0 is correct because the anchor, at (0, 0), belongs to each figure. INFINI spans
    // -2 to 2 and -1 to 1, so it is 5 x 3 cells or 120 x 72 pixels.
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < f.cells; ++i) {
        minX = std::min(minX, f.offsets[i][0]);
        maxX = std::max(maxX, f.offsets[i][0]);
        minY = std::min(minY, f.offsets[i][1]);
        maxY = std::max(maxY, f.offsets[i][1]);
    }
    int w = (maxX - minX + 1) * 24, h = (maxY - minY + 1) * 24;
    return Strip(w, h, 1, [&](cairo_t* cr, int) {
        for (int i = 0; i < f.cells; ++i) {
            // Subtracting the minimum moves the figure so that its leftmost and topmost cells
            // touch the picture's edge: the cell (-2, 0) of INFINI lands at pixel (0, 24).
            double x = (f.offsets[i][0] - minX) * 24, y = (f.offsets[i][1] - minY) * 24;
            Glow(cr, x + 12, y + 12, 16, {1.0, 0.85, 0.4}, 0.6);
            RoundedRect(cr, x + 3, y + 3, 18, 18, 4);
            SetColour(cr, {1, 1, 0.9}, 0.9);
            cairo_fill(cr);
        }
    });
}

// The mark of one bonus code, white on the family's colour: what the bonus does at a glance.
void Pictogram(cairo_t* cr, int code, double s) {
    const double c = s / 2, u = s / 28;  // drawn on a 28-pixel grid, scaled
    // Draws in the current colour with its ends in grid units. The head's point lies 4 units past
    // the given end and its back corners at 2.3 radians (about 132 degrees) either side of the
    // direction, so the arrow reaches further than (x1, y1).
    auto arrow = [&](double x0, double y0, double x1, double y1) {
        double a = std::atan2(y1 - y0, x1 - x0);
        cairo_move_to(cr, x0 * u, y0 * u);
        cairo_line_to(cr, x1 * u, y1 * u);
        cairo_stroke(cr);
        cairo_move_to(cr, x1 * u + 4 * u * std::cos(a), y1 * u + 4 * u * std::sin(a));
        cairo_line_to(cr, x1 * u + 4 * u * std::cos(a + 2.3), y1 * u + 4 * u * std::sin(a + 2.3));
        cairo_line_to(cr, x1 * u + 4 * u * std::cos(a - 2.3), y1 * u + 4 * u * std::sin(a - 2.3));
        cairo_close_path(cr);
        cairo_fill(cr);
    };
    // A 5 x 5 square placed by its top-left corner. It leaves its own colour as the source, which
    // is why white is set again before an arrow that follows.
    auto cell = [&](double x, double y, Rgb colour) {
        cairo_rectangle(cr, x * u, y * u, 5 * u, 5 * u);
        SetColour(cr, colour);
        cairo_fill(cr);
    };
    const Rgb white{1, 1, 1}, grey{0.55, 0.55, 0.6};
    SetColour(cr, white);
    cairo_set_line_width(cr, 2.2 * u);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Only the plate that BonusIcon has painted remains visible.
    if (code == 0) return;  // the empty slot
    if (code == 1 || code == 4 || code == 5) {  // exchanges of grids, junk, bombs
        arrow(7, 10, 19, 10);
        SetColour(cr, white);
        arrow(21, 18, 9, 18);
        // A cell at 11.5 is centred on the 28-unit grid (11.5 + 2.5 = 14), between the two opposed
        // arrows.
        if (code == 4) cell(11.5, 11.5, grey);
        if (code == 5) { SetColour(cr, {0.1, 0.1, 0.1}); cairo_arc(cr, c, c, 3 * u, 0, 2 * kPi); cairo_fill(cr); }
    } else if (code == 2 || code == 6 || code == 24 || code == 12) {  // speeds
        int n = code == 6 ? 3 : 2;
        for (int i = 0; i < n; ++i) {
            double x = (7 + i * 6) * u;
            // Chevrons point forward for faster, backward for slower.
            double tip = code == 24 ? x : x + 5 * u, tail = code == 24 ? x + 5 * u : x;
            // Chevrons start at 7, 13 and 19 units. With the tip 5 units right of the tail they
            // point right; code 24 swaps the two ends and so points left. Code 6 gets a third
            // chevron, code 12 a dot after its second.
            cairo_move_to(cr, tail, 8 * u);
            cairo_line_to(cr, tip, c);
            cairo_line_to(cr, tail, 20 * u);
            cairo_stroke(cr);
        }
        if (code == 12) { cairo_arc(cr, 21 * u, 8 * u, 2 * u, 0, 2 * kPi); cairo_fill(cr); }
    } else if (code == 3) {  // reversal
        cairo_arc(cr, c, c, 7 * u, kPi * 0.2, kPi * 1.6);
        cairo_stroke(cr);
        arrow(c + 7 * std::cos(kPi * 1.6), c / u + 7 * std::sin(kPi * 1.6), c / u + 8, 6);
    } else if (code == 7 || code == 10 || code == 23) {  // swaps, inversion, roulette
        if (code == 23) {
            for (int i = 0; i < 5; ++i) {
                cairo_move_to(cr, c, c);
                // The arc follows a move to the centre, so cairo joins the two by a line and each
                // path closes into a wedge of 72 degrees, one per gem hue.
                cairo_arc(cr, c, c, 9 * u, i * 2 * kPi / 5, (i + 1) * 2 * kPi / 5);
                cairo_close_path(cr);
                SetColour(cr, Hsv(kGemHues[i], 0.9, 1.0));
                cairo_fill(cr);
            }
        } else {
            // Two cells on a diagonal with an arrow from the first to the second: grey to green
            // for code 10, red to blue for code 7.
            cell(6, 6, code == 10 ? grey : Hsv(0, 0.9, 1));
            cell(17, 17, code == 10 ? Hsv(130, 0.9, 1) : Hsv(212, 0.9, 1));
            SetColour(cr, white);
            arrow(12, 9, 18, 13);
        }
    } else if (code == 8) {  // freeze
        // Three lines through the centre, 60 degrees apart, make a star of six arms.
        for (int i = 0; i < 3; ++i) {
            double a = i * kPi / 3;
            cairo_move_to(cr, c - 9 * u * std::cos(a), c - 9 * u * std::sin(a));
            cairo_line_to(cr, c + 9 * u * std::cos(a), c + 9 * u * std::sin(a));
        }
        cairo_stroke(cr);
    } else if (code == 9) {  // level down
        arrow(14, 6, 14, 18);
    } else if (code == 11 || code == 17 || code == 18 || code == 30) {  // junk
        // Three grey cells in a row, or stacked in a column for code 17. The arrow tells the rest
        // apart: 11 has the row on top and points down from it, 30 has the row at the bottom and
        // points down onto it, 18 points right beneath it, 17 has none.
        for (int i = 0; i < 3; ++i) {
            if (code == 17) cell(11.5, 5 + 6 * i, grey);
            else cell(5 + 6.5 * i, code == 30 ? 18 : 5, grey);
        }
        SetColour(cr, white);
        if (code == 11) arrow(14, 12, 14, 22);
        if (code == 30) arrow(14, 4, 14, 13);
        if (code == 18) arrow(8, 20, 20, 20);
    } else if (code == 13 || code == 20) {  // a column from the side
        for (int i = 0; i < 3; ++i) cell(4, 5 + 6 * i, grey);
        SetColour(cr, white);
        arrow(11, 14, 21, 14);
    } else if (code == 14 || code == 15 || code == 16 || code == 19 || code == 21 || code == 22) {  // rising rows
        // Even cells take a gem hue and odd ones are grey, so the bottom row reads as blocks mixed
        // with junk. The six codes of this group get the same mark.
        for (int i = 0; i < 4; ++i) cell(4 + 5.2 * i, 19, i % 2 ? grey : Hsv(kGemHues[i], 0.9, 1));
        SetColour(cr, white);
        arrow(14, 16, 14, 7);
    } else if (code == 25 || code == 29) {  // bottom laser, column cutter
        if (code == 25) { SetColour(cr, {1, 0.4, 0.4}); cairo_move_to(cr, 4 * u, 20 * u); cairo_line_to(cr, 24 * u, 20 * u); cairo_stroke(cr); }
        else { SetColour(cr, {1, 0.4, 0.4}); cairo_move_to(cr, c, 4 * u); cairo_line_to(cr, c, 24 * u); cairo_stroke(cr); }
        Glow(cr, code == 25 ? c : c, code == 25 ? 20 * u : c, 6 * u, {1, 1, 0.7}, 0.9);
    } else if (code == 26 || code == 27 || code == 28) {  // help for one's own grid
        cairo_rectangle(cr, 12 * u, 6 * u, 4 * u, 16 * u);
        cairo_rectangle(cr, 6 * u, 12 * u, 16 * u, 4 * u);
        cairo_fill(cr);
    } else if (code >= 31 && code <= 34) {  // detonators: row, column, cross, thick cross
        SetColour(cr, {0.1, 0.1, 0.12});
        cairo_arc(cr, c, c, 5 * u, 0, 2 * kPi);
        cairo_fill(cr);
        SetColour(cr, {1, 0.8, 0.3});
        // Bar thickness is what separates 34 from 33: 3.5 units against 1.6.
        double t = code == 34 ? 3.5 * u : 1.6 * u;
        // Each test leaves out the one code that lacks this bar: 31 gets the row only, 32 the
        // column only, 33 and 34 both. The bars come after the dark disc and so lie over it.
        if (code != 32) cairo_rectangle(cr, 3 * u, c - t / 2, 22 * u, t);
        if (code != 31) cairo_rectangle(cr, c - t / 2, 3 * u, t, 22 * u);
        cairo_fill(cr);
    } else if ((code >= 38 && code <= 40) || (code >= 54 && code <= 56)) {  // duels
        // Two arrows crossing from the lower corners to the upper ones.
        arrow(6, 22, 20, 8);
        SetColour(cr, white);
        arrow(22, 22, 8, 8);
    } else if (code == 57) {  // blind
        cairo_save(cr);
        cairo_translate(cr, c, c);
        cairo_scale(cr, 1, 0.55);
        cairo_arc(cr, 0, 0, 9 * u, 0, 2 * kPi);
        // The scale is undone before stroking. The path keeps its squashed shape, because cairo
        // stores it already transformed and does not restore it, while the pen is round again and
        // the eye's outline is even.
        cairo_restore(cr);
        cairo_stroke(cr);
        cairo_move_to(cr, 5 * u, 23 * u);
        cairo_line_to(cr, 23 * u, 5 * u);
        cairo_stroke(cr);
    } else if (code >= 51 && code <= 53) {  // shield
        cairo_move_to(cr, 7 * u, 6 * u);
        cairo_line_to(cr, 21 * u, 6 * u);
        cairo_curve_to(cr, 21 * u, 16 * u, 17 * u, 20 * u, c, 23 * u);
        cairo_curve_to(cr, 11 * u, 20 * u, 7 * u, 16 * u, 7 * u, 6 * u);
        cairo_fill(cr);
    } else {  // the other timed effects and the modes: a clock whose hand tells them apart
        // Reached by codes 35 to 37, 41 to 50 and 58 to 63.
        cairo_arc(cr, c, c, 9 * u, 0, 2 * kPi);
        cairo_stroke(cr);
        // The hand turns clockwise from twelve by 0.7 radians per code, about 40 degrees, so codes
        // next to each other are plainly different. Code 45 gives 31.5 radians, five full turns
        // and about 5 degrees.
        double a = code * 0.7;
        cairo_move_to(cr, c, c);
        cairo_line_to(cr, c + 6 * u * std::sin(a), c - 6 * u * std::cos(a));
        cairo_stroke(cr);
        if (code == 58 || code == 59) { SetColour(cr, code == 58 ? Rgb{1, 0.3, 0.3} : Rgb{0.4, 1, 0.5}); cairo_arc(cr, c, c, 3 * u, 0, 2 * kPi); cairo_fill(cr); }
    }
}

// Paints the plate first and then the mark, in a square of s pixels. The marks scale with s, so
// the same code serves the 20-pixel stock icons and the 14-pixel family icons.
void BonusIcon(cairo_t* cr, int code, double s) {
    // Family by code range, hue by family; the code's own mark is a small figure of dots.
    int family = code <= 5 ? 0 : code <= 12 ? 1 : code <= 23 ? 2 : code <= 30 ? 3 : code <= 34 ? 4 : code <= 47 ? 5 : 6;
    // The thresholds are tested in rising order and the first match wins. Code 29 falls in family
    // 3 and gets hue 163; the seven families run from hue 10 to 316 in steps of 51.
    double hue = family * 51.0 + 10;
    RoundedRect(cr, 1, 1, s - 2, s - 2, s / 5);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, s);
    Rgb a = Hsv(hue, 0.7, 0.95), b = Hsv(hue, 0.9, 0.35);
    cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, {1, 1, 1}, 0.9);
    cairo_set_line_width(cr, std::max(1.0, s / 20));
    cairo_stroke(cr);
    Pictogram(cr, code, s);
}

} // namespace

// One still block at a chosen size, never flashing. It uses the same drawing as the strips, so it
// matches them for the same arena, kind and frame.
Picture BlockFrame(int arena, int kind, int frame, int size) {
    return Strip(size, size, 1, [&](cairo_t* cr, int) { DrawGem(cr, arena, kind, frame, size, false); });
}

// Adds to out and appends to samples; what either already holds is left to the caller. The names,
// cell sizes and frame counts given here go together: a picture's frame layout is fixed by its
// Strip or Grid call.
void AddMatchPictures(PackOutput& out, std::vector<SheetSample>& samples) {
    // Blocks: per arena, a strip of frames for each kind, its flash copy and a small preview copy.
    for (int arena = 0; arena < 20; ++arena) {
        for (int kind = 0; kind <= 6; ++kind) {
            std::string k = std::to_string(kind);
            // Arena 5, kind 3 becomes BLOCS05-3, FLASH05-3 and MINIBLOCS05-3, each of 16 frames.
            // The flash strip has the same frames as the plain one, so both can run on one frame
            // counter.
            Picture blocks = Strip(24, 24, kBlockFrames, [&](cairo_t* cr, int f) { DrawGem(cr, arena, kind, f, 24, false); });
            Picture flash = Strip(24, 24, kBlockFrames, [&](cairo_t* cr, int f) { DrawGem(cr, arena, kind, f, 24, true); });
            // Drawn afresh at 12 pixels rather than shrunk from the 24-pixel strip, which lets the
            // minimum line widths in DrawGem keep rims and marks visible.
            Picture mini = Strip(12, 12, kBlockFrames, [&](cairo_t* cr, int f) { DrawGem(cr, arena, kind, f, 12, false); });
            AddPicture(out, kGame, "BLOCS" + Two(arena) + "-" + k, blocks, PictureFormat::PngAlpha);
            AddPicture(out, kGame, "FLASH" + Two(arena) + "-" + k, flash, PictureFormat::PngAlpha);
            AddPicture(out, kGame, "MINIBLOCS" + Two(arena) + "-" + k, mini, PictureFormat::PngAlpha);
            // Arena 0 is also stored under names without an arena number.
            if (arena == 0) {
                AddPicture(out, kGame, "BLOCS" + k, blocks, PictureFormat::PngAlpha);
                AddPicture(out, kGame, "FLASH-BLOCS" + k, flash, PictureFormat::PngAlpha);
            }
        }
        // Only a tenth of this reaches the blast's hue below, so it stays fiery in each arena: 20
        // for arena 0, 54.2 for arena 19.
        double hue = arena * 18.0;
        AddPicture(out, "TEXTURE/BOMBES/", "BOMBE" + Two(arena),
                   Strip(24, 24, kBlockFrames, [&](cairo_t* cr, int f) { DrawGem(cr, arena, 6, f, 24, false); }),
                   PictureFormat::PngAlpha);
        // Sixteen frames because there are sixteen neighbour masks; the frame number is passed
        // straight in as the mask.
        AddPicture(out, "TEXTURE/BOMBES/", "BOMBPARTS" + Two(arena),
                   Strip(12, 12, 16, [&](cairo_t* cr, int m) { BombPart(cr, m, 20 + hue * 0.1); }), PictureFormat::PngAlpha);
    }
    Picture bombParts = Strip(12, 12, 16, [&](cairo_t* cr, int m) { BombPart(cr, m, 25); });
    AddPicture(out, kGame, "GAME-DAMIER-BOMB-PARTS", bombParts, PictureFormat::PngAlpha);

    // Board frames for player 1 (cyan) and player 2 (magenta).
    const double frameHue[2] = {190, 320};
    for (int p = 0; p < 2; ++p) {
        // Two naming schemes meet here. The bars number both players (-1 and -2), while the casing
        // pictures leave player 1 without a suffix and mark only player 2.
        std::string n = std::to_string(p + 1), suffix = p ? "-2" : "";
        AddPicture(out, kGame, "DAMIER-VERTICAL-" + n, BarPicture(8, 312, frameHue[p], true), PictureFormat::PngAlpha);
        AddPicture(out, kGame, "DAMIER-VERTICAL-BIS-" + n, BarPicture(4, 312, frameHue[p] + 20, true), PictureFormat::PngAlpha);
        AddPicture(out, kGame, "DAMIER-HORIZONTAL-" + n, BarPicture(136, 8, frameHue[p], false), PictureFormat::PngAlpha);
        AddPicture(out, kGame, "DAMIER-HORIZONTAL-BIS-" + n, BarPicture(136, 4, frameHue[p] + 20, false), PictureFormat::PngAlpha);
        // The glass casing under the bars: its sides run from the top of the casing to the
        // bottom bar, its top holds the next piece's plate.
        AddPicture(out, kGame, "DAMIER-COTE-GAUCHE" + suffix, Panel(12, 352, frameHue[p]), PictureFormat::PngAlpha);
        AddPicture(out, kGame, "DAMIER-COTE-DROIT" + suffix, Panel(12, 352, frameHue[p]), PictureFormat::PngAlpha);
        AddPicture(out, kGame, "DAMIER-HAUT" + suffix, Panel(144, 32, frameHue[p]), PictureFormat::PngAlpha);
    }
    AddPicture(out, kGame, "DAMIER-JOINTURE-HAUTE", Strip(32, 16, 1, [](cairo_t* cr, int) { Bar(cr, 32, 16, 250, false); }),
               PictureFormat::PngAlpha);
    AddPicture(out, kGame, "DAMIER-JOINTURE-BASSE", Strip(32, 16, 1, [](cairo_t* cr, int) { Bar(cr, 32, 16, 250, false); }),
               PictureFormat::PngAlpha);
    AddPicture(out, kGame, "DAMIER-BONUS-FOND", Panel(40, 220, 260), PictureFormat::PngAlpha);
    // Lights.
    AddPicture(out, kGame, "DAMIER-PASTILLE", Strip(12, 12, 1, [](cairo_t* cr, int) { Light(cr, 12, {0.3, 0.9, 1.0}, 0.3); }), PictureFormat::PngAlpha);
    AddPicture(out, kGame, "DAMIER-PASTILLE-2", Strip(12, 12, 1, [](cairo_t* cr, int) { Light(cr, 12, {1.0, 0.4, 0.9}, 0.3); }), PictureFormat::PngAlpha);
    AddPicture(out, kGame, "DAMIER-PASTILLE-FLASH-FULL", Strip(16, 16, 1, [](cairo_t* cr, int) { Light(cr, 16, {1, 1, 0.8}, 1.0); }), PictureFormat::PngAlpha);
    AddPicture(out, kGame, "DAMIER-PASTILLE-FLASH-EMPTY", Strip(16, 16, 1, [](cairo_t* cr, int) { Light(cr, 16, {0.4, 0.4, 0.5}, 0.0); }), PictureFormat::PngAlpha);
    // f / 3.0 spreads the four frames evenly from unlit to fully lit: 0, 1/3, 2/3 and 1. Dividing
    // by an integer 3 would leave the middle two dark.
    Picture leds = Strip(16, 16, 4, [](cairo_t* cr, int f) { Light(cr, 16, {0.3, 1.0, 0.4}, f / 3.0); });
    AddPicture(out, kGame, "BLOB-LED", leds, PictureFormat::PngAlpha);
    AddPicture(out, kGame, "BLOB-LED-FLASH", Strip(24, 24, 4, [](cairo_t* cr, int f) { Light(cr, 24, {1, 1, 0.6}, 0.4 + f * 0.2); }), PictureFormat::PngAlpha);
    // Bonus panel, chooser and selector icons: one icon per bonus code 0..63 (0 is the empty slot).
    AddPicture(out, kGame, "GAME-BONUS-FOND", Panel(96, 208, 265), PictureFormat::PngAlpha);
    AddPicture(out, kGame, "GAME-BONUS-DESSUS", Panel(96, 208, 265, 3, 0.15), PictureFormat::PngAlpha);
    AddPicture(out, kGame, "GAME-FOND-BONUS-MAGIC", Strip(96, 96, 1, [](cairo_t* cr, int) { Glow(cr, 48, 48, 48, {0.8, 0.4, 1.0}, 0.9); }), PictureFormat::PngAlpha);
    // Slot icons of the bonus stock, one per bonus code (frame = code); the family icons of the
    // selector column (frame = family); the chooser between a level point and a bonus.
    Picture icons = Grid(20, 20, 64, 8, [](cairo_t* cr, int code) { BonusIcon(cr, code, 20); });
    // Eight icons to a row, so code 29 lies in column 5 of row 3, at pixel (100, 60).
    AddPicture(out, kGame, "GAME-BONUS-ICONS", icons, PictureFormat::PngAlpha);
    constexpr int kFamilyMark[7] = {1, 8, 14, 11, 26, 33, 45};
    Picture families = Strip(14, 14, 7, [&](cairo_t* cr, int f) { BonusIcon(cr, kFamilyMark[f], 14); });
    AddPicture(out, kGame, "GAME-MINI-BONUS", families, PictureFormat::PngAlpha);
    // Two loops of eight frames in one strip: 0 to 7 show the golden upward arrow, 8 to 15 the
    // star in violet. The glow pulses once in each half, strongest at its third frame (0.9) and
    // weakest at its seventh (0.5).
    Picture chooser = Strip(14, 14, 16, [](cairo_t* cr, int f) {
        bool bonus = f >= 8;
        double pulse = 0.5 + 0.5 * std::sin((f % 8) * kPi / 4);
        Glow(cr, 7, 7, 7, bonus ? Rgb{1.0, 0.4, 1.0} : Rgb{1.0, 0.85, 0.3}, 0.5 + 0.4 * pulse);
        SetColour(cr, {1, 1, 1});
        if (bonus) {
            StarPath(cr, 7, 7, 5.5, 2.4, 5, 0);
            cairo_fill(cr);
        } else {
            cairo_move_to(cr, 7, 2);
            cairo_line_to(cr, 12, 8);
            cairo_line_to(cr, 9, 8);
            cairo_line_to(cr, 9, 12);
            cairo_line_to(cr, 5, 12);
            cairo_line_to(cr, 5, 8);
            cairo_line_to(cr, 2, 8);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
    });
    AddPicture(out, kGame, "GAME-BLOB-CHOOSE-BONUS", chooser, PictureFormat::PngAlpha);
    // The chooser's and the selector's slots: a rim of light around a clear window, in the
    // violet of the stock panels, so that the two slots read as part of the board's furniture.
    auto slotRim = [](int w, int h) {
        return Strip(w, h, 1, [w, h](cairo_t* cr, int) {
            // The dark line comes first, 2 pixels wide, covering 0 to 2 from the edge. The bright
            // line, 1 wide and centred on 1.5, then covers exactly 1 to 2, so one dark pixel stays
            // outside it. In the other order the dark line would hide the bright one. Nothing is
            // filled, which keeps the window clear.
            RoundedRect(cr, 1, 1, w - 2, h - 2, 4);
            SetColour(cr, {0.10, 0.04, 0.22}, 0.9);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            RoundedRect(cr, 1.5, 1.5, w - 3, h - 3, 3.5);
            SetColour(cr, {0.72, 0.55, 1.0}, 0.95);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        });
    };
    Picture chooseMask = slotRim(34, 76), chooseBonusMask = slotRim(18, 206);
    AddPicture(out, kGame, "CHOOSE-MASK", chooseMask, PictureFormat::PngAlpha);
    AddPicture(out, kGame, "CHOOSEBONUS-MASK", chooseBonusMask, PictureFormat::PngAlpha);
    // Level and speed displays.
    auto title = [](const std::string& text, double hue) {
        return Strip(96, 24, 1, [&](cairo_t* cr, int) { CentredLabel(cr, text, 48, 12, 16, Hsv(hue, 0.3, 1), {0.05, 0.02, 0.15}); });
    };
    AddPicture(out, kGame, "LVSP-TITLE", title("LEVEL", 40), PictureFormat::PngAlpha);
    AddPicture(out, kGame, "LVSP-TITLE-2", title("SPEED", 195), PictureFormat::PngAlpha);
    AddPicture(out, kGame, "LVSP-FLASH", Strip(64, 64, 1, [](cairo_t* cr, int) { Glow(cr, 32, 32, 32, {1, 1, 0.8}, 1); }), PictureFormat::PngAlpha);
    AddPicture(out, kGame, "LVSP-BLOB", Strip(48, 48, 1, [](cairo_t* cr, int) { Glow(cr, 24, 24, 24, {0.4, 0.8, 1}, 0.8); }), PictureFormat::PngAlpha);
    AddPicture(out, kGame, "LVSP-FOND", Panel(96, 56, 230), PictureFormat::PngAlpha);
    const char* rings[4] = {"LVSP-ROND", "LVSP-ROND-2", "LVSP-ROND-BIS", "LVSP-ROND-BIS-2"};
    for (int i = 0; i < 4; ++i) {
        // Even entries take the hue of the LEVEL title and odd ones that of SPEED; the first two
        // rings are large, the last two small. The order of the names in rings must follow this.
        double hue = (i % 2) ? 195 : 40, radius = i < 2 ? 24 : 18;
        AddPicture(out, kGame, rings[i], Strip(56, 56, 1, [=](cairo_t* cr, int) {
            SetColour(cr, Hsv(hue, 0.5, 1.0), 0.9); cairo_set_line_width(cr, 3); cairo_arc(cr, 28, 28, radius, 0, 2 * kPi); cairo_stroke(cr); }),
            PictureFormat::PngAlpha);
    }
    // Explosions, figures, particles.
    AddPicture(out, "TEXTURE/EXPLOSIONS/", "GAME-EXPLOSION",
               Grid(48, 48, 16, 4, [](cairo_t* cr, int f) { Explosion(cr, f, 16, 48, 48, 25); }), PictureFormat::PngAlpha);
    // Two columns keep the eight wide frames in 240 x 96 pixels.
    AddPicture(out, "TEXTURE/EXPLOSIONS/", "GAME-LINE-EXPLOSION",
               Grid(120, 24, 8, 2, [](cairo_t* cr, int f) { Explosion(cr, f, 8, 120, 24, 15); }), PictureFormat::PngAlpha);
    // A figure added to kFigures gets its picture here without further change.
    for (const auto& figure : kFigures) {
        AddPicture(out, kGame, std::string("GAME_FIGURE_") + figure.name, FigurePicture(figure), PictureFormat::PngAlpha);
    }
    // The position in this array is the style number that Particle switches on, so names and cases
    // must keep the same order.
    const char* particles[5] = {"GAME-PARTICULE", "GAME-PARTICULE-TURN", "GAME-PARTICULE-ONLY-COLORS",
                                "GAME-PARTICULE-ONLY-COLORS-AND-GRAY", "GAME-PARTICULE-ONLY-WHITE"};
    for (int s = 0; s < 5; ++s) {
        // Seven columns and five rows, 112 x 80 pixels for the 35 frames.
        AddPicture(out, kGame, particles[s], Grid(16, 16, 35, 7, [&](cairo_t* cr, int f) { Particle(cr, s, f, 16); }), PictureFormat::PngAlpha);
    }
    // Lasers.
    AddPicture(out, kGame, "GAME_TUBELASER", Strip(24, 24, 8, [](cairo_t* cr, int f) {
        Glow(cr, 12, 12, 12, {1, 0.3, 0.3}, 0.5 + f * 0.06); SetColour(cr, {1, 0.9, 0.9}); cairo_rectangle(cr, 4, 10, 16, 4); cairo_fill(cr); }),
        PictureFormat::PngAlpha);
    AddPicture(out, kGame, "GAME_CERCLETUBELASER", Strip(24, 24, 8, [](cairo_t* cr, int f) {
        // The ring grows by a pixel per frame, from radius 3 to 10; with its 2-pixel line it ends
        // at 11, just inside the 24-pixel cell.
        SetColour(cr, {1, 0.5, 0.4}, 0.9); cairo_set_line_width(cr, 2); cairo_arc(cr, 12, 12, 3 + f, 0, 2 * kPi); cairo_stroke(cr); }),
        PictureFormat::PngAlpha);
    auto beam = [](int w, int h, Rgb c) {
        // Frames one under the other: a row beam's four frames stay within a 256-pixel texture.
        return Grid(w, h, 4, h > w ? 4 : 1, [=](cairo_t* cr, int f) {
            // The longer side decides the direction. Column beams put their four frames side by
            // side, row beams one below the other: 12 x 96 gives a sheet of 48 x 96, 120 x 8 one
            // of 120 x 32.
            bool vertical = h > w;
            cairo_pattern_t* g = vertical ? cairo_pattern_create_linear(0, 0, w, 0) : cairo_pattern_create_linear(0, 0, 0, h);
            cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0);
            // The white core strengthens from 0.7 to 1.0 over the frames. Both edges are fully
            // transparent, so the beam fades out across its width and has no hard border.
            cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, 0.7 + 0.1 * f);
            cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
            cairo_set_source(cr, g);
            // Paints everything the clip allows, with no path of its own, so the limits of a frame
            // come from the context handed in and not from this function.
            cairo_paint(cr);
            cairo_pattern_destroy(g);
        });
    };
    AddPicture(out, kGame, "GAME_LINELASER", beam(120, 8, {1, 0.2, 0.3}), PictureFormat::PngAlpha);
    // The column beams are stretched to the arm they burn along: 96 pixels keep a frame in one texture.
    AddPicture(out, kGame, "GAME_LINELASER_VB_EXT", beam(12, 96, {1, 0.3, 0.2}), PictureFormat::PngAlpha);
    AddPicture(out, kGame, "GAME_LINELASER_VB_INT", beam(6, 96, {1, 1, 0.6}), PictureFormat::PngAlpha);
    AddPicture(out, kGame, "MIXBLOCS-FLASH", Strip(24, 24, 1, [](cairo_t* cr, int) { Glow(cr, 12, 12, 14, {1, 1, 1}, 1); }), PictureFormat::PngAlpha);
    // Freeze bar and ice, blind covers.
    AddPicture(out, kGame, "FREEZE-BARRE", Panel(120, 16, 195, 2, 0.6), PictureFormat::PngAlpha);
    AddPicture(out, kGame, "FREEZE-BARRE-CENTER", BarPicture(116, 10, 190, false), PictureFormat::PngAlpha);
    auto blind = [](bool up) {
        return Strip(40, 40, 1, [=](cairo_t* cr, int) {
            RoundedRect(cr, 1, 1, 38, 38, 10);
            SetColour(cr, {0.12, 0.05, 0.2});
            cairo_fill_preserve(cr);
            SetColour(cr, {0.7, 0.4, 1.0});
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            // Smaller y is higher: for up the middle point is at 14 and the ends at 28, for down
            // the middle is at 26 and the ends at 12.
            cairo_move_to(cr, 8, up ? 28 : 12);
            cairo_line_to(cr, 20, up ? 14 : 26);
            cairo_line_to(cr, 32, up ? 28 : 12);
            cairo_stroke(cr);
        });
    };
    AddPicture(out, kGame, "GAME_BLOB_BLIND_UP", blind(true), PictureFormat::PngAlpha);
    AddPicture(out, kGame, "GAME_BLOB_BLIND_DOWN", blind(false), PictureFormat::PngAlpha);
    AddPicture(out, kGame, "GAME-EYE", Strip(32, 32, 4, [](cairo_t* cr, int f) {
        // The eye opens over four frames, its half height going from 3.5 to 14 pixels. The path
        // keeps the scaled shape after the restore, and the pupil, drawn unscaled, stays round
        // throughout.
        cairo_save(cr); cairo_translate(cr, 16, 16); cairo_scale(cr, 1, 0.25 + 0.25 * f); cairo_arc(cr, 0, 0, 14, 0, 2 * kPi); cairo_restore(cr);
        SetColour(cr, {1, 1, 1}); cairo_fill(cr); SetColour(cr, {0.5, 0.1, 0.8}); cairo_arc(cr, 16, 16, 5, 0, 2 * kPi); cairo_fill(cr); }),
        PictureFormat::PngAlpha);
    // Banners.
    auto banner = [](const std::string& text, double hue) {
        // The plate is painted onto the canvas before the label, which would otherwise be covered.
        Picture plate = Panel(256, 64, hue, 3);
        Canvas c(256, 64);
        c.Paint(plate, 0, 0);
        CentredLabel(c.cr(), text, 128, 32, 30, {1, 1, 1}, Hsv(hue, 0.8, 0.3));
        return c.ToPicture();
    };
    AddPicture(out, kGame, "VB-START-OF-GAME1", banner("PLAY!", 45), PictureFormat::PngAlpha);
    // The end plates are opaque, with the title above a dark well in which the program counts
    // down (its digit centred 96 pixels below the plate's top, on the plate's middle column).
    auto endPlate = [](const std::string& text, double hue) {
        constexpr int w = 256, h = 140;
        Canvas c(w, h);
        c.Paint(Panel(w, h, hue, 3, 1.0), 0, 0);
        cairo_t* cr = c.cr();
        CentredLabel(cr, text, w / 2.0, 34, 30, {1, 1, 1}, Hsv(hue, 0.8, 0.3));
        // The well spans x 88 to 168 and y 64 to 128, centred on (128, 96), the spot where the
        // program puts its digit. Moving or resizing it has to keep that centre.
        RoundedRect(cr, w / 2.0 - 40, 96 - 32, 80, 64, 10);
        SetColour(cr, Hsv(hue, 0.7, 0.06), 1.0);
        cairo_fill_preserve(cr);
        SetColour(cr, Hsv(hue, 0.5, 0.9), 0.8);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        return c.ToPicture();
    };
    // The hues 190 and 320 are those of the board frames of player 1 and player 2.
    AddPicture(out, kGame, "VB-END-OF-GAME1", endPlate("GAME OVER", 190), PictureFormat::PngAlpha);
    AddPicture(out, kGame, "VB-END-OF-GAME2", endPlate("GAME OVER", 320), PictureFormat::PngAlpha);
    AddPicture(out, kGame, "VB-END-OF-GAME3", endPlate("LEVEL 10!", 110), PictureFormat::PngAlpha);
    // Info panel, plates, bars, buttons, marks and the small menus around the match.
    AddPicture(out, kGame, "GAME-INFO-FOND", Panel(700, 59, 240, 2, 0.9), PictureFormat::PngAlpha);
    AddPicture(out, kGame, "GAME-INFO-ZONE-FOND", Panel(8, 40, 240), PictureFormat::PngAlpha);
    AddPicture(out, kGame, "FOND-NUMBER", Panel(128, 40, 220), PictureFormat::PngAlpha);
    AddPicture(out, kGame, "IA-BARRE", Panel(100, 14, 30), PictureFormat::PngAlpha);
    AddPicture(out, kGame, "IA-BARRE-CENTER", BarPicture(84, 8, 30, false), PictureFormat::PngAlpha);
    auto arrows = [](double hue) {
        return Strip(32, 32, 9, [=](cairo_t* cr, int f) {
            int which = f % 3;  // previous, random, next; three states each: idle, over, pressed
            // Nine frames in three groups of three: f % 3 picks the mark and the whole-number f /
            // 3 the state. Frame 5 is the next arrow in the over state, with v = 0.8. The
            // parentheses matter, since the division must drop its remainder before the 0.2 is
            // applied.
            double v = 0.6 + 0.2 * (f / 3);
            RoundedRect(cr, 2, 2, 28, 28, 7);
            SetColour(cr, Hsv(hue, 0.7, v * 0.5));
            cairo_fill_preserve(cr);
            SetColour(cr, Hsv(hue, 0.4, v + 0.2));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            SetColour(cr, {1, 1, 1});
            if (which == 1) { StarPath(cr, 16, 16, 9, 4, 5, 0); cairo_fill(cr); }
            else {
                // Mirrors one triangle: with d = -1 the point is at x = 9 and the base at 21, with
                // d = 1 the point is at 23 and the base at 11.
                double d = which == 0 ? -1 : 1;
                cairo_move_to(cr, 16 + 7 * d, 16); cairo_line_to(cr, 16 - 5 * d, 8); cairo_line_to(cr, 16 - 5 * d, 24);
                cairo_close_path(cr); cairo_fill(cr);
            }
        });
    };
    AddPicture(out, kGame, "PLAYER-BUTTON1", arrows(190), PictureFormat::PngAlpha);
    AddPicture(out, kGame, "PLAYER-BUTTON2", arrows(320), PictureFormat::PngAlpha);
    AddPicture(out, kGame, "BACKGROUND-BUTTON", arrows(45), PictureFormat::PngAlpha);
    AddPicture(out, kGame, "CROSS", Strip(64, 64, 1, [](cairo_t* cr, int) {
        SetColour(cr, {1, 0.2, 0.2}, 0.85); cairo_set_line_width(cr, 9); cairo_move_to(cr, 10, 10); cairo_line_to(cr, 54, 54);
        cairo_move_to(cr, 54, 10); cairo_line_to(cr, 10, 54); cairo_stroke(cr); }), PictureFormat::PngAlpha);
    AddPicture(out, kGame, "INTERO", Strip(64, 64, 1, [](cairo_t* cr, int) {
        CentredLabel(cr, "?", 32, 32, 48, {1, 0.9, 0.3}, {0.2, 0.1, 0}); }), PictureFormat::PngAlpha);
    AddPicture(out, kGame, "SAISIE-BARRE", Panel(640, 24, 200, 2, 0.8), PictureFormat::PngAlpha);
    AddPicture(out, kGame, "WOOD_RESULT", Panel(300, 120, 28, 3), PictureFormat::PngAlpha);
    // The lit strip under a row of the exit menu, as wide as its longest text and a margin.
    AddPicture(out, kGame, "EXIT-MENU-ZONE-FOND", Panel(136, 23, 50, 1, 0.5), PictureFormat::PngAlpha);
    AddPicture(out, kGame, "RETURN-BUTTON", Strip(48, 48, 4, [](cairo_t* cr, int f) {
        Glow(cr, 24, 24, 24, {0.4, 0.7, 1}, 0.3 + 0.15 * f); SetColour(cr, {1, 1, 1}); cairo_set_line_width(cr, 4);
        // Angles grow clockwise on the screen, so running negatively from 0 to -pi passes over the
        // top, from the right end at (35, 26) to the left end at (13, 26). The arrowhead is set on
        // that left end and points down.
        cairo_arc_negative(cr, 24, 26, 11, 0, -kPi); cairo_stroke(cr); cairo_move_to(cr, 7, 20); cairo_line_to(cr, 13, 30);
        cairo_line_to(cr, 19, 20); cairo_close_path(cr); cairo_fill(cr); }), PictureFormat::PngAlpha);

    // One row per kind with its 16 frames side by side: i / 16 is the kind and i % 16 the frame.
    samples.push_back({"BLOCKS", Grid(24, 24, 7 * 16, 16, [](cairo_t* cr, int i) { DrawGem(cr, 0, i / 16, i % 16, 24, false); })});
    // Fourteen columns hold two arenas of seven kinds each, so the 20 arenas fill ten rows. Only
    // frame 0 is shown.
    samples.push_back({"BLOCKS OF EVERY ARENA", Grid(24, 24, 20 * 7, 14, [](cairo_t* cr, int i) { DrawGem(cr, i / 7, i % 7, 0, 24, false); })});
    samples.push_back({"BONUS ICONS", icons});
    samples.push_back({"FAMILY ICONS", families});
    samples.push_back({"CHOOSER", chooser});
    // The 9 is the number of entries in kFigures and has to follow it, as the loop below runs over
    // the whole table. The largest figures are 120 pixels across, so a step of 124 leaves at least
    // 4 between them.
    Picture figureRow(9 * 124, 124);
    for (std::size_t i = 0; i < std::size(kFigures); ++i) figureRow.Blit(FigurePicture(kFigures[i]), int(i) * 124, 0);
    samples.push_back({"FIGURES", figureRow});
    samples.push_back({"BOMB PARTS", bombParts});
}

} // namespace z3::content
