/*
 * Draws the arena backgrounds, their previews and the menu, logo and network pictures with Cairo,
 * and adds them to the pack. The arena half is driven by a table: each of its 20 rows becomes a
 * look, the look a full background, and the coloured, grey and overview versions are all shrunk
 * from that one background. The other half is a list of pictures drawn from constants in the code.
 * The painters share only the Cairo context they are given, so each shape has to end in a fill or
 * stroke that empties the path before the next one starts. Some pictures are also pushed to the
 * caller's samples.
 */
#include "content/scene_art.h"

#include "content/draw_kit.h"
#include "content/image_writers.h"
#include "content/picture_files.h"
#include "content/text_sources.h"
#include "data/text_table.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace z3::content {

namespace {

constexpr double kPi = std::numbers::pi;
// Ends in a slash because AddPicture joins folder and name with nothing between them.
const std::string kMenu = "TEXTURE/MENU/";

// The halo goes down first, then the shaded ball over it, then the ring across the front of both.
// Nothing hides the ring's far half, so it shows as a whole ellipse.
void Planet(cairo_t* cr, double cx, double cy, double r, double hue, bool ring) {
    Glow(cr, cx, cy, r * 1.35, Hsv(hue, 0.6, 1.0), 0.35);
    // The gradient's small start circle sits up and left of the centre, which puts the light
    // there. It must stay inside the end circle, or part of the ball would get no colour: its
    // centre is about 0.57 r away and its radius 0.1 r, so it reaches 0.67 r.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.4, cy - r * 0.4, r * 0.1, cx, cy, r);
    Rgb a = Hsv(hue, 0.5, 1.0), b = Hsv(hue + 20, 0.9, 0.15);
    cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
    cairo_set_source(cr, g);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    if (ring) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, 1.0, 0.25);
        // Cairo transforms points as they enter the path, so the flattened ellipse outlives the
        // restore. Stroking after the restore also keeps the line equally thick all round, instead
        // of a quarter as thick at the top and bottom.
        cairo_arc(cr, 0, 0, r * 1.6, 0, 2 * kPi);
        cairo_restore(cr);
        // Colour and width after the restore: the saved state would undo them.
        SetColour(cr, Hsv(hue + 40, 0.4, 1.0), 0.6);
        cairo_set_line_width(cr, r * 0.12);
        cairo_stroke(cr);
    }
}

void Swirl(cairo_t* cr, double s, double hue, int arms, double thickness) {
    for (int arm = 0; arm < arms; ++arm) {
        // With an empty path the first cairo_line_to acts as a move, so no stray line leads into
        // the arm.
        cairo_new_path(cr);
        for (int i = 0; i <= 120; ++i) {
            double t = i / 120.0;
            // An arm turns 3.5 radians, about 200 degrees, on its way out. With 5 arms, arm 1
            // starts at 72 degrees.
            double a = arm * 2 * kPi / arms + t * 3.5;
            double r = s * 0.48 * t;
            cairo_line_to(cr, s / 2 + r * std::cos(a), s / 2 + r * std::sin(a));
        }
        SetColour(cr, Hsv(hue + arm * 25, 0.7, 1.0), 0.55);
        cairo_set_line_width(cr, thickness);
        cairo_stroke(cr);
    }
    Glow(cr, s / 2, s / 2, s * 0.2, {1, 1, 1}, 0.6);
}

// The arena's own landmark on top of its space backdrop.
void Feature(cairo_t* cr, const std::string& f, double hue, Dice& dice, double w, double h) {
    // The feature word from the arena table picks one branch, and a word that matches none leaves
    // the backdrop bare. Branches that use dice depend on the order of their draws: adding,
    // dropping or moving one changes everything drawn after it for the same seed.
    Rgb accent = Hsv(hue, 0.7, 1.0);
    if (f == "PLANET" || f == "MOON" || f == "SUN") {
        // On a 480 high picture the centre is at y = 144, so the sun's radius of 140 just fits
        // under the top edge.
        double r = f == "SUN" ? 140 : 110;
        Planet(cr, w * 0.72, h * 0.3, r, hue, f == "PLANET");
        if (f == "SUN") Glow(cr, w * 0.72, h * 0.3, 260, {1, 0.9, 0.5}, 0.5);
    } else if (f == "GATE" || f == "RINGS" || f == "CORE") {
        int rings = f == "RINGS" ? 6 : 3;
        // Radii grow by 45 from 120. The sixth ring of RINGS has 345, more than half the width of
        // 640, so its sides run off the picture, while its line has thinned from 6 to 3.
        for (int i = 0; i < rings; ++i) {
            cairo_save(cr);
            cairo_translate(cr, w / 2, h / 2);
            cairo_scale(cr, 1.0, f == "CORE" ? 1.0 : 0.45);
            cairo_arc(cr, 0, 0, 120 + i * 45, 0, 2 * kPi);
            cairo_restore(cr);
            SetColour(cr, Hsv(hue + i * 15, 0.6, 1.0), 0.45);
            cairo_set_line_width(cr, 6 - i * 0.6);
            cairo_stroke(cr);
        }
        if (f == "CORE") Glow(cr, w / 2, h / 2, 140, {1, 0.6, 1}, 0.8);
    } else if (f == "GRID" || f == "DECK" || f == "STUDIO" || f == "LAB") {
        SetColour(cr, accent, 0.25);
        cairo_set_line_width(cr, 1);
        // Lines fan out from one vanishing point at 45 per cent of the height. The outer ones aim
        // far beyond the bottom corners, so the floor fills the width.
        for (int i = -10; i <= 10; ++i) {
            cairo_move_to(cr, w / 2, h * 0.45);
            cairo_line_to(cr, w / 2 + i * 80, h);
        }
        // The gap below the horizon grows by 1.45 a row, which makes the floor seem to come
        // nearer: with h = 480 the rows run from y = 222 to about 297.
        for (int j = 0; j < 8; ++j) {
            double y = h * 0.45 + std::pow(1.45, j) * 6;
            cairo_move_to(cr, 0, y);
            cairo_line_to(cr, w, y);
        }
        cairo_stroke(cr);
        if (f == "LAB") Planet(cr, w * 0.2, h * 0.25, 60, hue, false);
    } else if (f == "TOWER" || f == "DOCK" || f == "SCRAP") {
        // Silhouettes are opaque and stand on the bottom edge, so a later one covers the windows
        // of an earlier one. The x drawn is a left edge, so a block may be cut off at the right.
        for (int i = 0; i < 9; ++i) {
            double bw = dice.Range(30, 70), bh = dice.Range(80, f == "TOWER" ? 340 : 180), x = dice.Range(0, w);
            SetColour(cr, Hsv(hue, 0.5, 0.12));
            cairo_rectangle(cr, x, h - bh, bw, bh);
            cairo_fill(cr);
            SetColour(cr, accent, 0.6);
            for (int k = 0; k < 6; ++k) {
                // The ranges keep each 3 x 3 window inside its block: the narrowest, 30 wide, gets
                // offsets from 4 to 22, so a window ends at 25 at most.
                cairo_rectangle(cr, x + dice.Range(4, bw - 8), h - bh + dice.Range(6, bh - 6), 3, 3);
                cairo_fill(cr);
            }
        }
    } else if (f == "STONES" || f == "CRYSTALS" || f == "ICE") {
        for (int i = 0; i < 14; ++i) {
            double x = dice.Range(0, w), base = h, height = dice.Range(60, 200), half = dice.Range(15, 40);
            cairo_move_to(cr, x - half, base);
            cairo_line_to(cr, x + dice.Range(-10, 10), base - height);
            cairo_line_to(cr, x + half, base);
            cairo_close_path(cr);
            // Only the chosen side of the conditional runs, so STONES makes no draw for the hue.
            // With the same seed its shapes therefore part from those of CRYSTALS and ICE after
            // the first spike.
            Rgb c = f == "STONES" ? Hsv(hue, 0.2, 0.3) : Hsv(hue + dice.Range(-20, 20), 0.6, 0.8);
            SetColour(cr, c, f == "STONES" ? 1.0 : 0.55);
            cairo_fill(cr);
        }
    } else if (f == "COMETS") {
        for (int i = 0; i < 8; ++i) {
            double x = dice.Range(0, w), y = dice.Range(0, h * 0.7);
            // The gradient lies along the very line that is stroked: white at the head (x, y),
            // fading to nothing at the tail 160 left and 60 up. The two pairs of offsets have to
            // change together.
            cairo_pattern_t* g = cairo_pattern_create_linear(x, y, x - 160, y - 60);
            cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.9);
            cairo_pattern_add_color_stop_rgba(g, 1, accent.r, accent.g, accent.b, 0);
            cairo_set_source(cr, g);
            cairo_set_line_width(cr, 3);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x - 160, y - 60);
            cairo_stroke(cr);
            cairo_pattern_destroy(g);
        }
    } else if (f == "WAVES" || f == "COVE") {
        for (int j = 0; j < 7; ++j) {
            cairo_new_path(cr);
            double y0 = h * 0.55 + j * 30;
            // Steps of 8 reach x = 640 exactly, so the line meets the right edge. Adding j shifts
            // each row by one radian, which keeps the crests from standing in columns.
            for (int x = 0; x <= w; x += 8) cairo_line_to(cr, x, y0 + 10 * std::sin(x / 40.0 + j));
            SetColour(cr, Hsv(hue + j * 5, 0.7, 0.8), 0.3);
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
        }
    } else if (f == "OPERA") {
        // Beams start from a point 20 above the picture and are 30 wide at the bottom with gaps of
        // 30. Each is filled on its own at 7 per cent, so light builds up where they overlap.
        for (int i = 0; i < 12; ++i) {
            cairo_move_to(cr, w / 2, -20);
            cairo_line_to(cr, w / 2 + (i - 5.5) * 60, h);
            cairo_line_to(cr, w / 2 + (i - 5.5) * 60 + 30, h);
            cairo_close_path(cr);
            SetColour(cr, Hsv(hue + i * 10, 0.5, 1.0), 0.07);
            cairo_fill(cr);
        }
    }
}

// The layers go on in a fixed order: space, landmark, then the shade over both. The hue and seeds
// come from the arena's row, so editing a row changes that arena alone.
Picture ArenaBackground(const ArenaLook& a) {
    Picture back = SpaceBackdrop(640, 480, a.hue, a.seed);
    Canvas c(640, 480);
    c.Paint(back, 0, 0);
    Dice dice(a.seed * 31);
    Feature(c.cr(), a.feature, a.hue, dice, 640, 480);
    // Darken the middle where the two boards stand, so that blocks stay readable.
    cairo_pattern_t* g = cairo_pattern_create_radial(320, 290, 60, 320, 290, 330);
    // Black is at 40 per cent up to 60 units from (320, 290), about 20 at a distance of 195 and
    // gone at 330. Beyond that the last stop goes on, so painting the whole canvas leaves the
    // corners untouched.
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0.4);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
    cairo_set_source(c.cr(), g);
    cairo_paint(c.cr());
    cairo_pattern_destroy(g);
    return c.ToPicture();
}

// Scales each axis on its own, so the shape is kept only if w : h matches the source. The calls
// here all go from 4 : 3 to 4 : 3.
Picture Shrink(const Picture& p, int w, int h) {
    Canvas c(w, h);
    Canvas src(p.width, p.height);
    src.Paint(p, 0, 0);
    // The scale has to come before the source is set, because Cairo ties a source to the
    // transformation in force at that moment.
    cairo_scale(c.cr(), double(w) / p.width, double(h) / p.height);
    cairo_set_source_surface(c.cr(), cairo_get_target(src.cr()), 0, 0);
    // The filter belongs to the current source pattern, so it can only be set once the source is
    // in place; setting another source would lose it.
    cairo_pattern_set_filter(cairo_get_source(c.cr()), CAIRO_FILTER_BEST);
    cairo_paint(c.cr());
    return c.ToPicture();
}

// Takes its picture by value, so the caller's coloured copy is unchanged. Alpha is kept as it is.
Picture Grey(Picture p) {
    for (auto& px : p.argb) {
        std::uint32_t r = (px >> 16) & 255, g = (px >> 8) & 255, b = px & 255;
        // The weights add up to 256, so the shift by 8 brings white back to exactly 255; the next
        // line dims that to 170. Pure red gives 76, then 50.
        std::uint32_t y = (r * 77 + g * 150 + b * 29) >> 8;
        y = y * 2 / 3;
        px = (px & 0xFF000000u) | (y << 16) | (y << 8) | y;
    }
    return p;
}

} // namespace

// Both checks come before the clear, so when either fails the caller's looks are as they were and
// error says why.
bool ReadArenaLooks(const std::string& contentDir, std::vector<ArenaLook>& looks, std::string& error) {
    auto bytes = ReadSource(contentDir + "/art/arenas.ini");
    if (!bytes) {
        error = "cannot read content/art/arenas.ini";
        return false;
    }
    TextTable table = TextTable::Parse(std::span<const std::uint8_t>(*bytes));
    // AddArenaPictures loops to a fixed 20 and indexes the looks without a check, so the exact
    // count matters here. Another number of arenas means changing both places and the 5 x 4
    // sheets.
    if (table.RowCount() != 20) {
        error = "content/art/arenas.ini must describe 20 arenas";
        return false;
    }
    looks.clear();
    for (std::size_t i = 0; i < table.RowCount(); ++i) {
        // The braces fill ArenaLook by position, so the table's columns and the order of its
        // fields must stay in step.
        looks.push_back({table.Text(i, 0), double(table.Integer(i, 1)), table.Text(i, 2), std::uint32_t(table.Integer(i, 3))});
    }
    return true;
}

// Returns false only if the table can't be read, and by then nothing has been added to out or
// samples.
bool AddArenaPictures(const std::string& contentDir, PackOutput& out, std::vector<SheetSample>& samples, std::string& error) {
    std::vector<ArenaLook> looks;
    if (!ReadArenaLooks(contentDir, looks, error)) return false;
    std::vector<Picture> minis;
    // Five across and four down. Arena 7 is in column 7 % 5 = 2 and row 7 / 5 = 1, so its picture
    // lands at (320, 120).
    Picture overview(160 * 5, 120 * 4);
    for (std::size_t i = 0; i < 20; ++i) {
        const ArenaLook& a = looks[i];
        char name[16];
        // Two digits, from 00 to 19, shared by every file of one arena.
        std::snprintf(name, sizeof name, "%02zu", i);
        Picture back = ArenaBackground(a);
        AddPicture(out, "TEXTURE/BACKGROUND/", std::string("ARENA") + name, back, PictureFormat::Jpeg);
        // Previews: 64 x 48 with rounded corners cut by the mask.
        Picture mini = Shrink(back, 64, 48);
        Canvas mask(64, 48);
        RoundedRect(mask.cr(), 0, 0, 64, 48, 6);
        cairo_set_source_rgb(mask.cr(), 1, 1, 1);
        cairo_fill(mask.cr());
        Picture maskPicture = mask.ToPicture();
        AddPicture(out, "TEXTURE/MINI/", std::string("MINI") + name, mini, PictureFormat::Bmp);
        AddPicture(out, "TEXTURE/MINI/", std::string("MINIGREY") + name, Grey(mini), PictureFormat::Bmp);
        // Added directly because AddPicture puts the M after the name: it would write MINI00M.PCX,
        // not MINIMASK00.PCX.
        out.Add(std::string("TEXTURE/MINI/MINIMASK") + name + ".PCX", EncodePcx8Mask(maskPicture));
        minis.push_back(mini);
        // Shrunk again from the full background, since enlarging the 64 x 48 preview would blur
        // it.
        overview.Blit(Shrink(back, 160, 120), int(i % 5) * 160, int(i / 5) * 120);
    }
    // All previews in one sheet, frame = arena, for the player selection's "MINI-BACKGROUND_ANIM".
    Picture sheet(64 * 5, 48 * 4);
    // Uses the same grid as the overview, with cells of 64 x 48: arena 19 goes to (256, 144) and
    // ends exactly at the sheet's corner.
    for (std::size_t i = 0; i < minis.size(); ++i) sheet.Blit(minis[i], int(i % 5) * 64, int(i / 5) * 48);
    AddPicture(out, "TEXTURE/MINI/", "MINI-BACKGROUND_ANIM", sheet, PictureFormat::PngOpaque);
    samples.push_back({"ARENAS", overview});
    samples.push_back({"ARENA PREVIEWS", sheet});
    return true;
}

// Each Strip call gives a frame's size, the number of frames and a painter that receives the frame
// number. Painters that ignore the number have one frame. The pictures don't depend on one
// another, but their names are what the pack stores, so renaming one changes its path.
void AddScenePictures(PackOutput& out, std::vector<SheetSample>& samples) {
    AddPicture(out, kMenu, "DECORBIS", SpaceBackdrop(640, 480, 250, 5, 1.2), PictureFormat::Jpeg);
    AddPicture(out, kMenu, "DECOR", SpaceBackdrop(640, 480, 200, 6, 0.8), PictureFormat::Jpeg);
    AddPicture(out, kMenu, "VORTEX", Strip(256, 256, 1, [](cairo_t* cr, int) { Swirl(cr, 256, 260, 5, 10); }), PictureFormat::PngAlpha);
    AddPicture(out, kMenu, "VORTEX2", Strip(256, 256, 1, [](cairo_t* cr, int) { Swirl(cr, 256, 180, 3, 6); }), PictureFormat::PngAlpha);
    AddPicture(out, kMenu, "VORTEX-3", Strip(256, 256, 1, [](cairo_t* cr, int) {
        // The ring's top is at 128 - 110 = 18, which is where the next line centres its spot of
        // light. Moving one means moving the other.
        SetColour(cr, {0.7, 0.5, 1.0}, 0.7); cairo_set_line_width(cr, 8); cairo_arc(cr, 128, 128, 110, 0, 2 * kPi); cairo_stroke(cr);
        Glow(cr, 128, 18, 20, {1, 1, 1}, 0.6); }), PictureFormat::PngAlpha);
    AddPicture(out, kMenu, "VORTEX-ZONE", Strip(128, 128, 1, [](cairo_t* cr, int) { Swirl(cr, 128, 300, 4, 5); }), PictureFormat::PngAlpha);
    AddPicture(out, kMenu, "PLANETE", Strip(128, 128, 1, [](cairo_t* cr, int) { Planet(cr, 64, 64, 44, 20, false); }), PictureFormat::JpegPcxMask);
    // The ring reaches 1.6 x 34 = 54.4 from the centre, plus half its line, so it fits the 64 on
    // each side. A radius of 44, as in PLANETE, would put it at 70 and cut it off.
    AddPicture(out, kMenu, "PLANETE2", Strip(128, 128, 1, [](cairo_t* cr, int) { Planet(cr, 64, 64, 34, 200, true); }), PictureFormat::JpegPcxMask);
    AddPicture(out, kMenu, "SPACESHIP", Strip(64, 32, 1, [](cairo_t* cr, int) {
        cairo_move_to(cr, 60, 16); cairo_line_to(cr, 10, 4); cairo_line_to(cr, 18, 16); cairo_line_to(cr, 10, 28); cairo_close_path(cr);
        SetColour(cr, {0.8, 0.85, 0.95}); cairo_fill(cr); Glow(cr, 12, 16, 10, {0.4, 0.8, 1}, 0.9); }), PictureFormat::PngAlpha);
    // From frame 0 to 3 the puff grows from 8 to 14 and fades from 0.7 to 0.34, staying within the
    // 16 units around its centre.
    AddPicture(out, kMenu, "SMOKE", Strip(32, 32, 4, [](cairo_t* cr, int f) { Glow(cr, 16, 16, 8 + 2 * f, {0.6, 0.6, 0.7}, 0.7 - 0.12 * f); }), PictureFormat::PngAlpha);
    AddPicture(out, kMenu, "ZANDREL-EYE", Strip(128, 64, 1, [](cairo_t* cr, int) {
        cairo_save(cr); cairo_translate(cr, 64, 32); cairo_scale(cr, 1, 0.45); cairo_arc(cr, 0, 0, 60, 0, 2 * kPi); cairo_restore(cr);
        SetColour(cr, {0.95, 0.85, 1.0}); cairo_fill(cr); Glow(cr, 64, 32, 24, {0.7, 0.1, 1.0}, 1.0);
        // The pupil's colour is set before the save and so is still in force after the restore.
        // The scale turns the circle of 18 into a slit 5.4 by 18.
        SetColour(cr, {0.05, 0, 0.1}); cairo_save(cr); cairo_translate(cr, 64, 32); cairo_scale(cr, 0.3, 1); cairo_arc(cr, 0, 0, 18, 0, 2 * kPi);
        cairo_restore(cr); cairo_fill(cr); }), PictureFormat::BmpPcxMask);
    Picture sparkle = Strip(16, 16, 8, [](cairo_t* cr, int f) {
        // Over the eight frames the star's size goes from 3 to 7.2, just inside the half frame of
        // 8, while its glow rises from 0.3 to 0.86.
        Glow(cr, 8, 8, 8, {1, 1, 1}, 0.3 + 0.08 * f); StarPath(cr, 8, 8, 3 + f * 0.6, 1, 4, f * 0.2); SetColour(cr, {1, 1, 1}); cairo_fill(cr); });
    AddPicture(out, kMenu, "STAR_TITLE", sparkle, PictureFormat::PngAlpha);
    AddPicture(out, kMenu, "FOND-TITRE", Panel(400, 30, 250), PictureFormat::PngAlpha);
    AddPicture(out, kMenu, "CADRE-MENU", Panel(240, 40, 210), PictureFormat::PngAlpha);
    AddPicture(out, kMenu, "MENU-FOND", Panel(300, 130, 230), PictureFormat::PngAlpha);
    AddPicture(out, kMenu, "TITRE-BUTTON", Strip(128, 40, 4, [](cairo_t* cr, int f) {
        // The fill keeps the path so that the border follows the same outline. Half of the
        // border's 2 units lies outside the box, which the inset of 2 leaves room for.
        RoundedRect(cr, 2, 2, 124, 36, 10); SetColour(cr, Hsv(260, 0.6, 0.3 + 0.15 * f)); cairo_fill_preserve(cr);
        SetColour(cr, Hsv(260, 0.4, 1.0)); cairo_set_line_width(cr, 2); cairo_stroke(cr); }), PictureFormat::PngAlpha);
    Picture go = Strip(65, 63, 4, [](cairo_t* cr, int f) {
        Glow(cr, 32.5, 31.5, 31, {0.3, 1.0, 0.4}, 0.4 + 0.15 * f);
        SetColour(cr, Hsv(130, 0.8, 0.5 + 0.12 * f)); cairo_arc(cr, 32.5, 31.5, 24, 0, 2 * kPi); cairo_fill(cr);
        CentredLabel(cr, "GO", 32.5, 31.5, 22, {1, 1, 1}, {0, 0.2, 0}); });
    AddPicture(out, kMenu, "GO-BUTTON", go, PictureFormat::PngAlpha);
    // Has the frame size and centre of GO-BUTTON, so the two line up when drawn at the same
    // position.
    AddPicture(out, kMenu, "GO-BUTTON_GLOW", Strip(65, 63, 1, [](cairo_t* cr, int) { Glow(cr, 32.5, 31.5, 32, {0.6, 1, 0.6}, 0.9); }), PictureFormat::PngAlpha);
    AddPicture(out, kMenu, "V-ARROW-MENU", Strip(24, 24, 2, [](cairo_t* cr, int f) {
        cairo_move_to(cr, 4, 8); cairo_line_to(cr, 20, 8); cairo_line_to(cr, 12, 20); cairo_close_path(cr);
        SetColour(cr, f ? Rgb{1, 1, 0.6} : Rgb{0.7, 0.8, 1}); cairo_fill(cr); }), PictureFormat::PngAlpha);
    Picture penguin = Strip(128, 128, 1, [](cairo_t* cr, int) {
        // Painted from back to front: glow, body, belly, eyes, beak. Each part covers what is
        // below it, so the order can't be changed freely.
        Glow(cr, 64, 64, 64, {0.5, 0.7, 1}, 0.5);
        SetColour(cr, {0.08, 0.08, 0.12}); cairo_save(cr); cairo_translate(cr, 64, 70); cairo_scale(cr, 0.75, 1); cairo_arc(cr, 0, 0, 50, 0, 2 * kPi);
        cairo_restore(cr); cairo_fill(cr);
        SetColour(cr, {0.95, 0.95, 0.95}); cairo_save(cr); cairo_translate(cr, 64, 80); cairo_scale(cr, 0.55, 0.8); cairo_arc(cr, 0, 0, 45, 0, 2 * kPi);
        cairo_restore(cr); cairo_fill(cr);
        for (int side = -1; side <= 1; side += 2) {
            SetColour(cr, {1, 1, 1}); cairo_arc(cr, 64 + side * 12, 42, 7, 0, 2 * kPi); cairo_fill(cr);
            // Pupils sit one unit further in and one lower than the whites, so the eyes turn
            // slightly towards the beak.
            SetColour(cr, {0, 0, 0}); cairo_arc(cr, 64 + side * 11, 43, 3, 0, 2 * kPi); cairo_fill(cr);
        }
        SetColour(cr, {1, 0.65, 0.1}); cairo_move_to(cr, 56, 54); cairo_line_to(cr, 72, 54); cairo_line_to(cr, 64, 64); cairo_close_path(cr); cairo_fill(cr); });
    AddPicture(out, kMenu, "CREDITS-PINGUIN", penguin, PictureFormat::PngAlpha);
    for (int b = 0; b < 5; ++b) {
        AddPicture(out, kMenu, "BLOB" + std::to_string(b), Strip(96, 96, 1, [=](cairo_t* cr, int) {
            // Hues are 60 degrees apart: 40, 100, 160, 220 and 280.
            double hue = 40 + b * 60;
            Glow(cr, 48, 48, 48, Hsv(hue, 0.8, 1.0), 0.5);
            cairo_pattern_t* g = cairo_pattern_create_radial(38, 36, 4, 48, 48, 34);
            Rgb a = Hsv(hue, 0.4, 1.0), c = Hsv(hue, 0.9, 0.4);
            cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
            cairo_pattern_add_color_stop_rgb(g, 1, c.r, c.g, c.b);
            cairo_set_source(cr, g); cairo_arc(cr, 48, 48, 34, 0, 2 * kPi); cairo_fill(cr); cairo_pattern_destroy(g); }),
            PictureFormat::PngAlpha);
    }
    // Logo pages: the studio, the engine, the game's title, the warning.
    const char* logoText[4][2] = {{"ZANDREL3", "A FALLING GEMS FIGHT"}, {"THE RING AWAITS", "NINETEEN FIGHTERS"},
                                  {"MADE WITH", "SDL2  OPENGL  CAIRO"}, {"ZANDREL3", "PRESS ANY KEY"}};
    for (int i = 0; i < 4; ++i) {
        Picture back = SpaceBackdrop(640, 480, 260 + i * 25, 100u + i, 0.8);
        Canvas c(640, 480);
        c.Paint(back, 0, 0);
        Glow(c.cr(), 320, 220, 220, Hsv(280 + i * 20, 0.7, 1.0), 0.35);
        // A margin of 60 pixels each side: the longest title would otherwise touch the edges.
        const double titleSize = SizeToFit(c.cr(), logoText[i][0], 64, 520);
        CentredLabel(c.cr(), logoText[i][0], 320, 210, titleSize, {1, 0.95, 1}, Hsv(280, 0.8, 0.25));
        CentredLabel(c.cr(), logoText[i][1], 320, 290, 24, Hsv(200, 0.3, 1), {0.05, 0.02, 0.15});
        Picture logo = c.ToPicture();
        AddPicture(out, "TEXTURE/LOGO/", "LOGO" + std::to_string(i), logo, PictureFormat::Jpeg);
        // Only the first page goes to the samples, at half its size.
        if (i == 0) samples.push_back({"LOGO", Shrink(logo, 320, 240)});
    }
    // Title scene layers, the display check, the dialogue frames and the network page.
    AddPicture(out, kMenu, "FOND-STARS", SpaceBackdrop(640, 480, 230, 7, 0.0), PictureFormat::Jpeg);
    // The hue 230, seed 7 and 0.0 of FOND-STARS are repeated in AddPresentationPictures, which
    // paints the title's layers over that sky for its sample. Change them in both places.
    AddPicture(out, kMenu, "FOND", SpaceBackdrop(640, 480, 290, 8, 1.6), PictureFormat::Jpeg);
    AddPicture(out, kMenu, "DECOR-TITLE", SpaceBackdrop(640, 480, 300, 9, 0.6), PictureFormat::Jpeg);
    AddPicture(out, kMenu, "DECOR-DISPLAY", SpaceBackdrop(640, 480, 180, 10, 0.9), PictureFormat::Jpeg);
    AddPicture(out, kMenu, "FOND-P", Panel(64, 64, 280), PictureFormat::PngAlpha);
    AddPicture(out, kMenu, "CADRE_DIALOG", Panel(300, 110, 35, 2, 0.75), PictureFormat::PngAlpha);
    AddPicture(out, kMenu, "BARRE_DIALOG", Panel(12, 200, 35), PictureFormat::PngAlpha);
    AddPicture(out, kMenu, "NETWORK-COMMAND", Panel(120, 34, 200), PictureFormat::PngAlpha);
    AddPicture(out, kMenu, "NETWORK-LIANE", Strip(16, 64, 1, [](cairo_t* cr, int) {
        SetColour(cr, {0.4, 0.9, 0.6}, 0.8); cairo_set_line_width(cr, 3); cairo_move_to(cr, 8, 0);
        // The strand enters and leaves at x = 8, so copies stacked 64 apart join into one line.
        cairo_curve_to(cr, 0, 20, 16, 40, 8, 64); cairo_stroke(cr); }), PictureFormat::PngAlpha);
    AddPicture(out, kMenu, "NETWORK-SESSION-BUTTON", Strip(36, 36, 2, [](cairo_t* cr, int f) {
        RoundedRect(cr, 2, 2, 32, 32, 8); SetColour(cr, Hsv(200, 0.6, 0.4 + 0.3 * f)); cairo_fill(cr);
        SetColour(cr, {1, 1, 1}); cairo_move_to(cr, 10, 22); cairo_line_to(cr, 18, 12); cairo_line_to(cr, 26, 22); cairo_close_path(cr); cairo_fill(cr); }),
        PictureFormat::PngAlpha);
    // The label serves as file name, as text and, through its second character, as the choice of
    // colour.
    for (const char* label : {"P1", "P2"}) {
        AddPicture(out, kMenu, label, Strip(48, 32, 1, [=](cairo_t* cr, int) {
            CentredLabel(cr, label, 24, 16, 22, label[1] == '1' ? Rgb{0.5, 0.9, 1} : Rgb{1, 0.5, 0.9}, {0.05, 0.02, 0.15}); }),
            PictureFormat::PngAlpha);
    }
    AddPicture(out, kMenu, "GAME-CADRE-TEMP", Panel(320, 360, 260, 4, 0.3), PictureFormat::PngAlpha);
    AddPicture(out, kMenu, "GAME-DECORBIS-TEMP", SpaceBackdrop(256, 256, 260, 11, 1.4), PictureFormat::Jpeg);
    AddPicture(out, kMenu, "GAME-VORTEX-TEMP", Strip(256, 256, 1, [](cairo_t* cr, int) { Swirl(cr, 256, 220, 6, 8); }), PictureFormat::PngAlpha);
    // These three were kept in variables so that the samples show the very pictures that went into
    // the pack.
    samples.push_back({"GO BUTTON", go});
    samples.push_back({"PENGUIN", penguin});
    samples.push_back({"SPARKLE", sparkle});
}

} // namespace z3::content
