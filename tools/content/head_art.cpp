/*
 * Draws the characters' heads from rows of a text table. ReadHeadLooks turns each row into a
 * HeadLook, and HeadFrame composes one picture from it by layering glow, shape, eyes, mouth and
 * accessory. AddHeadPictures arranges such frames, and some of the layers alone, into the sheets
 * the pack stores. Shapes, eyes and accessories are chosen by comparing names, and most measures
 * are fractions of the head's size, so the same code serves heads from 48 to 112 pixels.
 */
#include "content/head_art.h"

#include "content/draw_kit.h"
#include "content/picture_files.h"
#include "content/text_sources.h"
#include "data/text_table.h"

#include <cmath>
#include <numbers>

namespace z3::content {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kAnimFrames = 4;
constexpr int kHeadSize = 96;
const std::string kHeads = "TEXTURE/HEADS/";

struct AnimName { const char* suffix; Expression expression; };
// The order matters: the mouth strip takes the first five entries by index, which leaves out
// BLINK, and the moods sample takes all six. The suffix becomes part of the file name.
constexpr AnimName kAnims[] = {{"IDLE", Expression::Idle}, {"LAUGH", Expression::Laugh}, {"SAD", Expression::Sad},
                               {"HAPPY", Expression::Happy}, {"REFUSE", Expression::Refuse}, {"BLINK", Expression::Blink}};

// Leaves a closed path on the context and paints nothing, so that HeadFrame can fill and then
// outline the same shape.
void HeadShape(cairo_t* cr, const std::string& shape, double s) {
    double c = s / 2;
    cairo_new_path(cr);
    if (shape == "SQUARE" || shape == "ROBOT") {
        RoundedRect(cr, s * 0.18, s * 0.16, s * 0.64, s * 0.7, shape == "ROBOT" ? s * 0.06 : s * 0.14);
    } else if (shape == "OVAL" || shape == "GHOST") {
        cairo_save(cr);
        cairo_translate(cr, c, s * 0.52);
        // The squeeze applies only while the path is built. Restoring before the caller strokes
        // keeps the outline equally thick all round; at size 96 the oval is about 54 wide and 69
        // high.
        cairo_scale(cr, 0.78, 1.0);
        cairo_arc(cr, 0, 0, s * 0.36, 0, 2 * kPi);
        cairo_restore(cr);
    } else if (shape == "ROCK") {
        const double pts[][2] = {{0.25, 0.14}, {0.7, 0.1}, {0.84, 0.35}, {0.8, 0.86}, {0.2, 0.88}, {0.14, 0.4}};
        for (auto& p : pts) cairo_line_to(cr, p[0] * s, p[1] * s);
        cairo_close_path(cr);
    } else if (shape == "BLOB") {
        cairo_move_to(cr, s * 0.15, s * 0.85);
        cairo_curve_to(cr, s * 0.05, s * 0.3, s * 0.35, s * 0.08, s * 0.5, s * 0.12);
        cairo_curve_to(cr, s * 0.7, s * 0.05, s * 0.98, s * 0.35, s * 0.85, s * 0.85);
        cairo_close_path(cr);
    } else {
        // Any name not matched above gets a round head, so a misspelt shape is not reported.
        cairo_arc(cr, c, s * 0.52, s * 0.35, 0, 2 * kPi);
    }
}

// Draws one of several kinds of eye; VISOR and ONE return early and GLOW skips the rest of the
// loop, so brows appear only on ordinary open eyes.
void Eyes(cairo_t* cr, const HeadLook& look, Expression e, int frame, double s) {
    double y = s * 0.46, dx = s * 0.13, r = s * 0.055;
    // A blink shuts on odd frames, an idle head shuts its eyes on the last of its four frames, and
    // a laughing head keeps them shut throughout.
    bool closed = (e == Expression::Blink && frame % 2 == 1) || (e == Expression::Idle && frame == 3) || e == Expression::Laugh;
    Rgb glow = Hsv(look.accentHue, 0.8, 1.0);
    if (look.eyes == "VISOR") {
        RoundedRect(cr, s * 0.26, y - s * 0.06, s * 0.48, s * 0.12, s * 0.05);
        SetColour(cr, {0.05, 0.05, 0.1});
        cairo_fill(cr);
        // The light moves a tenth of the head per frame, from 0.3 to 0.6 over frames 0 to 3, which
        // stays within the visor's 0.26 to 0.74. A visor cannot close, so it dims instead.
        double scan = s * (0.3 + 0.1 * frame);
        Glow(cr, scan, y, s * 0.08, glow, closed ? 0.4 : 1.0);
        return;
    }
    if (look.eyes == "ONE") {
        SetColour(cr, {1, 1, 1});
        cairo_arc(cr, s / 2, y, r * 2, 0, 2 * kPi);
        cairo_fill(cr);
        SetColour(cr, {0.05, 0.05, 0.1});
        // A single eye looks left and right on alternate frames and shows closing by shrinking the
        // pupil to 0.4 of its radius. The sideways step is 2 units at every head size.
        cairo_arc(cr, s / 2 + (frame % 2 ? 2 : -2), y + 1, closed ? r * 0.4 : r, 0, 2 * kPi);
        cairo_fill(cr);
        return;
    }
    for (int side = -1; side <= 1; side += 2) {
        double x = s / 2 + side * dx;
        if (look.eyes == "GLOW") {
            Glow(cr, x, y, r * 2.5, glow, closed ? 0.35 : 0.95);
            continue;
        }
        if (closed) {
            SetColour(cr, {0.1, 0.05, 0.05});
            cairo_set_line_width(cr, s * 0.02);
            cairo_move_to(cr, x - r, y);
            // Down is positive here, so laughing bends the closed lid upwards and other
            // expressions let it sag.
            cairo_curve_to(cr, x - r / 2, y + (e == Expression::Laugh ? -r : r / 2), x + r / 2,
                           y + (e == Expression::Laugh ? -r : r / 2), x + r, y);
            cairo_stroke(cr);
            continue;
        }
        // Names other than BIG and NARROW share the smallest size. DOTS also skips the white
        // below, leaving just the pupil.
        double rr = look.eyes == "BIG" ? r * 1.4 : look.eyes == "NARROW" ? r * 0.9 : r * 0.7;
        if (look.eyes != "DOTS") {
            SetColour(cr, {1, 1, 1});
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_scale(cr, 1, look.eyes == "NARROW" ? 0.6 : 1.0);
            cairo_arc(cr, 0, 0, rr, 0, 2 * kPi);
            cairo_restore(cr);
            cairo_fill(cr);
        }
        SetColour(cr, Hsv(look.accentHue, 0.7, 0.35));
        cairo_arc(cr, x + (e == Expression::Refuse ? (frame % 2 ? 2 : -2) : 0), y, rr * 0.55, 0, 2 * kPi);
        cairo_fill(cr);
        // Brows carry the mood.
        SetColour(cr, {0.1, 0.05, 0.05});
        cairo_set_line_width(cr, s * 0.025);
        // A positive tilt lowers the inner ends of the brows into a frown and a negative one
        // raises them. For Refuse at size 96 the left brow runs from 4.8 above its middle at the
        // outer end to 4.8 below it at the inner end; side mirrors this for the right brow.
        double tilt = e == Expression::Refuse ? 0.05 : e == Expression::Sad ? -0.04 : 0.0;
        cairo_move_to(cr, x - rr * 1.2, y - s * 0.09 - side * tilt * s * -1);
        cairo_line_to(cr, x + rr * 1.2, y - s * 0.09 + side * tilt * s * -1);
        cairo_stroke(cr);
    }
}

// Draws the mouth centred at 0.68 of the height, reaching 0.14 of the size to either side. Only
// Laugh is a filled shape; the others are strokes, so they depend on the line width set before the
// switch.
void Mouth(cairo_t* cr, Expression e, int frame, double s) {
    double x = s / 2, y = s * 0.68, w = s * 0.14;
    SetColour(cr, {0.25, 0.05, 0.08});
    cairo_set_line_width(cr, s * 0.025);
    switch (e) {
    case Expression::Laugh: {
        // Alternates between 0.06 and 0.09 of the head, so the mouth opens and shuts while
        // HeadFrame makes the head bounce.
        double open = s * (0.06 + 0.03 * (frame % 2));
        cairo_move_to(cr, x - w, y - open / 2);
        cairo_curve_to(cr, x - w, y + open * 1.5, x + w, y + open * 1.5, x + w, y - open / 2);
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    }
    case Expression::Happy:
        cairo_move_to(cr, x - w, y - s * 0.02);
        cairo_curve_to(cr, x - w / 2, y + s * 0.06, x + w / 2, y + s * 0.06, x + w, y - s * 0.02);
        cairo_stroke(cr);
        break;
    case Expression::Sad:
        cairo_move_to(cr, x - w, y + s * 0.04);
        cairo_curve_to(cr, x - w / 2, y - s * 0.03, x + w / 2, y - s * 0.03, x + w, y + s * 0.04);
        cairo_stroke(cr);
        // A tear that runs down over the frames.
        SetColour(cr, {0.5, 0.8, 1.0}, 0.9);
        // Starts just below the left eye at 0.52 of the height and sinks 0.05 per frame, to 0.67
        // at frame 3.
        cairo_arc(cr, s / 2 - s * 0.14, s * (0.52 + 0.05 * frame), s * 0.02, 0, 2 * kPi);
        cairo_fill(cr);
        break;
    case Expression::Refuse:
        cairo_move_to(cr, x - w, y);
        // Four half-width steps cross from the left corner to the right, going up on odd steps and
        // down on even ones.
        for (int i = 1; i <= 4; ++i) cairo_line_to(cr, x - w + i * w / 2, y + ((i % 2) ? -s * 0.02 : s * 0.02));
        cairo_stroke(cr);
        break;
    // Idle and Blink share a flat mouth whose right end dips slightly on frame 1.
    default:
        cairo_move_to(cr, x - w * 0.7, y);
        cairo_line_to(cr, x + w * 0.7, y + (frame == 1 ? s * 0.01 : 0));
        cairo_stroke(cr);
    }
}

// Draws the one extra named by the look, over whatever is already on the context. An unknown name
// draws nothing. Expects an empty path, since several branches start with an arc that would
// otherwise be joined to the old one.
void Accessory(cairo_t* cr, const HeadLook& look, int frame, double s) {
    const std::string& a = look.accessory;
    Rgb accent = Hsv(look.accentHue, 0.8, 0.95);
    cairo_set_line_width(cr, s * 0.03);
    if (a == "SCAR") {
        SetColour(cr, {0.5, 0.1, 0.1});
        cairo_move_to(cr, s * 0.6, s * 0.3);
        cairo_line_to(cr, s * 0.7, s * 0.6);
        cairo_stroke(cr);
    } else if (a == "HAIR") {
        SetColour(cr, accent);
        for (int i = 0; i < 5; ++i) {
            cairo_move_to(cr, s * (0.22 + 0.12 * i), s * 0.22);
            // The second control point sinks by 0.02 of the head per frame, so the hair sways. The
            // five strands are separate sub-paths, stroked together after the loop.
            cairo_curve_to(cr, s * (0.3 + 0.12 * i), s * 0.05, s * (0.5 + 0.1 * i), s * (0.08 + 0.02 * frame), s * (0.7 + 0.08 * i), s * 0.2);
        }
        cairo_stroke(cr);
    } else if (a == "DOME") {
        // With y pointing down, angles from pi to 2 pi trace the upper half of the circle; the
        // headgear and the curls below rely on the same thing.
        cairo_arc(cr, s / 2, s * 0.4, s * 0.36, kPi, 2 * kPi);
        cairo_close_path(cr);
        SetColour(cr, {0.7, 0.95, 1.0}, 0.25);
        cairo_fill_preserve(cr);
        SetColour(cr, {0.9, 1, 1}, 0.8);
        cairo_stroke(cr);
        Glow(cr, s * 0.5, s * 0.22, s * 0.12, {1.0, 0.6, 0.8}, 0.6);  // the brain
    } else if (a == "ANTENNA") {
        SetColour(cr, {0.7, 0.7, 0.75});
        cairo_move_to(cr, s / 2, s * 0.16);
        cairo_line_to(cr, s / 2, s * 0.04);
        cairo_stroke(cr);
        Glow(cr, s / 2, s * 0.04, s * 0.06, accent, frame % 2 ? 1.0 : 0.5);
    } else if (a == "CIRCLET" || a == "CROWN") {
        SetColour(cr, a == "CROWN" ? Rgb{0.8, 0.95, 1.0} : Rgb{0.95, 0.9, 0.6});
        if (a == "CROWN") {
            cairo_move_to(cr, s * 0.3, s * 0.2);
            // Even steps are tips at 0.04 and odd steps are notches at 0.2, which makes three
            // spikes.
            for (int i = 0; i < 5; ++i) cairo_line_to(cr, s * (0.3 + 0.1 * i + 0.05), s * ((i % 2) ? 0.2 : 0.04));
            cairo_line_to(cr, s * 0.7, s * 0.2);
            cairo_close_path(cr);
            cairo_fill(cr);
        } else {
            cairo_arc(cr, s / 2, s * 0.55, s * 0.34, kPi * 1.15, kPi * 1.85);
            cairo_stroke(cr);
            Glow(cr, s / 2, s * 0.22, s * 0.05, accent, 1.0);
        }
    } else if (a == "CAP" || a == "MINERHAT" || a == "HELMET" || a == "HOOD" || a == "BANDANA") {
        // These five share one half disc over the top of the head, and all but the hood add a mark
        // of their own. The hood is grey and partly see-through, so it ignores the accent hue.
        Rgb c = a == "HOOD" ? Rgb{0.35, 0.35, 0.5} : accent;
        SetColour(cr, c, a == "HOOD" ? 0.7 : 1.0);
        cairo_arc(cr, s / 2, s * 0.38, s * 0.33, kPi, 2 * kPi);
        cairo_close_path(cr);
        cairo_fill(cr);
        if (a == "CAP") { cairo_rectangle(cr, s * 0.5, s * 0.33, s * 0.34, s * 0.05); cairo_fill(cr); }
        if (a == "MINERHAT") Glow(cr, s / 2, s * 0.2, s * 0.1, {1, 1, 0.7}, 1.0);
        if (a == "HELMET") { SetColour(cr, {1, 1, 1}); StarPath(cr, s / 2, s * 0.22, s * 0.07, s * 0.03, 5, 0); cairo_fill(cr); }
        if (a == "BANDANA") { SetColour(cr, {1, 1, 1}); for (int i = 0; i < 4; ++i) { cairo_arc(cr, s * (0.3 + 0.13 * i), s * 0.3, s * 0.015, 0, 2 * kPi); cairo_fill(cr); } }
    } else if (a == "EARRINGS") {
        for (int side = -1; side <= 1; side += 2) Glow(cr, s / 2 + side * s * 0.3, s * 0.64, s * 0.05, accent, 1.0);
    } else if (a == "MOSS") {
        // A new Dice with a fixed seed on each call repeats the same numbers, so the moss does not
        // jump about between frames.
        Dice dice(7);
        for (int i = 0; i < 14; ++i) {
            SetColour(cr, Hsv(100, 0.6, dice.Range(0.4, 0.7)));
            cairo_arc(cr, s * dice.Range(0.25, 0.75), s * dice.Range(0.12, 0.22), s * 0.04, 0, 2 * kPi);
            cairo_fill(cr);
        }
    } else if (a == "MOHAWK") {
        SetColour(cr, accent);
        for (int i = 0; i < 5; ++i) {
            double x = s * (0.4 + 0.05 * i);
            cairo_move_to(cr, x - s * 0.03, s * 0.2);
            // Neighbouring tips differ by 0.01 of the head and swap heights on every frame, which
            // makes the crest flicker.
            cairo_line_to(cr, x, s * (0.02 + 0.01 * ((i + frame) % 2)));
            cairo_line_to(cr, x + s * 0.03, s * 0.2);
        }
        cairo_fill(cr);
    } else if (a == "GOGGLES") {
        SetColour(cr, accent);
        cairo_rectangle(cr, s * 0.16, s * 0.3, s * 0.68, s * 0.04);
        cairo_fill(cr);
    } else if (a == "BATON") {
        SetColour(cr, {1, 1, 1});
        cairo_move_to(cr, s * 0.78, s * 0.9);
        // The hand end stays put while the tip moves right by 0.02 of the head per frame.
        cairo_line_to(cr, s * (0.9 + 0.02 * frame), s * 0.55);
        cairo_stroke(cr);
        SetColour(cr, Hsv(40, 0.2, 0.95));
        for (int i = 0; i < 3; ++i) { cairo_arc(cr, s * (0.3 + 0.2 * i), s * 0.16, s * 0.06, kPi, 2 * kPi); cairo_fill(cr); }
    } else if (a == "BADGE") {
        SetColour(cr, {1, 0.85, 0.2});
        StarPath(cr, s * 0.5, s * 0.82, s * 0.06, s * 0.03, 6, 0);
        cairo_fill(cr);
    } else if (a == "HORNS") {
        SetColour(cr, Hsv(look.accentHue, 0.4, 0.3));
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, s / 2 + side * s * 0.18, s * 0.24);
            // side mirrors every x offset about the middle, so one set of numbers draws both
            // horns.
            cairo_curve_to(cr, s / 2 + side * s * 0.35, s * 0.15, s / 2 + side * s * 0.4, s * 0.05, s / 2 + side * s * 0.32, s * 0.0);
            cairo_line_to(cr, s / 2 + side * s * 0.26, s * 0.28);
            cairo_fill(cr);
        }
        Glow(cr, s / 2, s * 0.3, s * 0.07, {1, 0.4, 1}, 0.8 + 0.2 * (frame % 2));  // the third eye
    }
}

} // namespace

// Appends one look per row, taking the columns by position. The count is checked on the whole
// vector, so looks must come in empty; after a wrong count it still holds the rows that were read.
bool ReadHeadLooks(const std::string& contentDir, std::vector<HeadLook>& looks, std::string& error) {
    auto bytes = ReadSource(contentDir + "/art/characters.ini");
    if (!bytes) {
        error = "cannot read content/art/characters.ini";
        return false;
    }
    TextTable table = TextTable::Parse(std::span<const std::uint8_t>(*bytes));
    for (std::size_t r = 0; r < table.RowCount(); ++r) {
        HeadLook look;
        look.key = table.Text(r, 0);
        look.skinHue = table.Integer(r, 1);
        // Saturation and value are whole percentages in the table: 65 becomes 0.65.
        look.skinSat = table.Integer(r, 2) / 100.0;
        look.skinVal = table.Integer(r, 3) / 100.0;
        look.shape = table.Text(r, 4);
        look.eyes = table.Text(r, 5);
        look.accessory = table.Text(r, 6);
        look.accentHue = table.Integer(r, 7);
        looks.push_back(look);
    }
    // Other code leans on this number: AddHeadPictures takes looks 3 and 9 by index, and the
    // selection sheet has a cell per character.
    if (looks.size() != 19) {
        error = "content/art/characters.ini must describe 19 characters";
        return false;
    }
    return true;
}

// Paints from back to front, so the order of the calls decides what covers what: the accessory
// must come last to lie over the face.
Picture HeadFrame(const HeadLook& look, Expression e, int frame, int size) {
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    double s = size;
    cairo_save(cr);
    // Laughing bounces, refusing shakes, sadness droops.
    double dx = e == Expression::Refuse ? (frame % 2 ? 2.0 : -2.0) * s / 96 : 0;
    // Offsets are given for a 96-pixel head and scaled: a laugh moves up 2 on odd frames and down
    // 1 on even ones, which at size 48 is 1 and a half.
    double dy = e == Expression::Laugh ? (frame % 2 ? -2.0 : 1.0) * s / 96 : e == Expression::Sad ? 2.0 * s / 96 : 0;
    cairo_translate(cr, dx, dy);
    // Painted before the shape is traced, because Glow fills the current path and would use up the
    // head's outline.
    Glow(cr, s / 2, s / 2, s / 2, Hsv(look.accentHue, 0.8, 0.9), 0.35);
    HeadShape(cr, look.shape, s);
    Rgb skin = Hsv(look.skinHue, look.skinSat, look.skinVal);
    Rgb shade = Hsv(look.skinHue + 10, std::min(1.0, look.skinSat + 0.2), look.skinVal * 0.55);
    // The inner circle sits up and to the left of the outer one, so the head looks lit from that
    // side.
    cairo_pattern_t* g = cairo_pattern_create_radial(s * 0.4, s * 0.38, s * 0.05, s / 2, s / 2, s * 0.45);
    // A ghost is see-through, more so towards its rim, and lets the glow behind it show.
    cairo_pattern_add_color_stop_rgba(g, 0, skin.r, skin.g, skin.b, look.shape == "GHOST" ? 0.75 : 1);
    cairo_pattern_add_color_stop_rgba(g, 1, shade.r, shade.g, shade.b, look.shape == "GHOST" ? 0.45 : 1);
    cairo_set_source(cr, g);
    // Keeps the path for the outline stroked just below.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, Hsv(look.accentHue, 0.6, 0.25), 0.9);
    cairo_set_line_width(cr, s * 0.02);
    cairo_stroke(cr);
    if (look.shape == "ROBOT") {
        SetColour(cr, {0.9, 0.9, 1.0}, 0.7);
        // Puts a rivet near each corner: i below 2 selects the left side and odd i the lower row.
        for (int i = 0; i < 4; ++i) { cairo_arc(cr, s * (i < 2 ? 0.23 : 0.77), s * (i % 2 ? 0.8 : 0.22), s * 0.015, 0, 2 * kPi); cairo_fill(cr); }
    }
    Eyes(cr, look, e, frame, s);
    Mouth(cr, e, frame, s);
    Accessory(cr, look, frame, s);
    cairo_restore(cr);
    return c.ToPicture();
}

// Reads the looks first, so a bad table fails before any picture is added. Each character then
// gets its animation sheets and separate parts; the sheets shared by all characters follow.
bool AddHeadPictures(const std::string& contentDir, PackOutput& out, std::vector<SheetSample>& samples, std::string& error) {
    std::vector<HeadLook> looks;
    if (!ReadHeadLooks(contentDir, looks, error)) return false;
    const int n = static_cast<int>(looks.size());
    for (const auto& look : looks) {
        // Animations: a 2 x 2 grid of 96-pixel frames, JPEG with a PCX mask, as the head display
        // loads them with the character's alpha boost.
        for (const auto& anim : kAnims) {
            Picture sheet = Grid(kHeadSize, kHeadSize, kAnimFrames, 2, [&](cairo_t* cr, int f) {
                // A Picture cannot be a Cairo source directly, so the frame is first painted on a
                // Canvas whose surface can. Grid has already moved the origin to the cell, hence
                // the source at 0, 0.
                Canvas one(kHeadSize, kHeadSize);
                one.Paint(HeadFrame(look, anim.expression, f, kHeadSize), 0, 0);
                cairo_set_source_surface(cr, cairo_get_target(one.cr()), 0, 0);
                cairo_paint(cr);
            });
            AddPicture(out, kHeads, look.key + "_" + anim.suffix, sheet, PictureFormat::JpegPcxMask);
        }
        // The parts named by the head table.
        Picture face = HeadFrame(look, Expression::Idle, 0, 112);
        AddPicture(out, kHeads, look.key + "_BACK",
                   Strip(128, 128, 1, [&](cairo_t* cr, int) { Glow(cr, 64, 64, 64, Hsv(look.accentHue, 0.8, 0.9), 0.6); }),
                   PictureFormat::PngAlpha);
        AddPicture(out, kHeads, look.key + "_FACE", face, PictureFormat::PngAlpha);
        AddPicture(out, kHeads, look.key + "_EYES", Strip(84, 32, 4, [&](cairo_t* cr, int f) {
            // Draws the eyes as on the 112-pixel face and shifts them so the 84 x 32 cell shows x
            // 14 to 98 and y 38 to 70 of it. To lay the strip back over the face, use the same
            // offset.
            cairo_translate(cr, -14, -38);
            // Frames 0 to 2 are the same open eyes; frame 3 asks for the odd blink frame, the one
            // with closed lids.
            Eyes(cr, look, f == 3 ? Expression::Blink : Expression::Idle, f == 3 ? 1 : 0, 112); }), PictureFormat::PngAlpha);
        AddPicture(out, kHeads, look.key + "_MOUTH", Strip(60, 30, 5, [&](cairo_t* cr, int f) {
            // Cuts out x 26 to 86 and y 62 to 92 of the 112-pixel face; the mouth's middle line,
            // at about 76, lands near 14 in the cell.
            cairo_translate(cr, -26, -62);
            // The frame number picks the expression, in the order of kAnims.
            Mouth(cr, kAnims[f].expression, 0, 112); }), PictureFormat::PngAlpha);
        AddPicture(out, kHeads, look.key + "_EXTRA", Strip(112, 112, 2, [&](cairo_t* cr, int f) { Accessory(cr, look, f, 112); }),
                   PictureFormat::PngAlpha);
    }
    // Player selection: all heads in one sheet (frame = character) and their borders.
    Picture heads = Grid(48, 48, n, 5, [&](cairo_t* cr, int i) {
        Canvas one(48, 48);
        // The cell number is the character's row in the table, so reordering the rows reorders
        // this sheet and the borders alike.
        one.Paint(HeadFrame(looks[std::size_t(i)], Expression::Happy, 0, 48), 0, 0);
        cairo_set_source_surface(cr, cairo_get_target(one.cr()), 0, 0);
        cairo_paint(cr);
    });
    Picture borders = Grid(48, 48, n, 5, [&](cairo_t* cr, int i) {
        SetColour(cr, Hsv(looks[std::size_t(i)].accentHue, 0.7, 1.0));
        cairo_set_line_width(cr, 3);
        // Radius 22 plus half of the 3-wide line reaches 23.5, just inside the cell's half width
        // of 24, so the ring is not clipped.
        cairo_arc(cr, 24, 24, 22, 0, 2 * std::numbers::pi);
        cairo_stroke(cr);
    });
    AddPicture(out, kHeads, "HEADS_ANIM", heads, PictureFormat::PngAlpha);
    AddPicture(out, kHeads, "HEADS_BORDER_ANIM", borders, PictureFormat::PngAlpha);
    // The credits heads: four frames of 92 x 124 each, two team portraits.
    for (int who = 0; who < 2; ++who) {
        // Fixed table rows: head A uses index 9 and head B index 3. This is a copy, so the hue
        // shift below does not touch the character itself.
        HeadLook look = looks[who ? 3u : 9u];
        look.accentHue += 40;
        Picture sheet = Strip(92, 124, 4, [&](cairo_t* cr, int f) {
            Canvas one(92, 92);
            one.Paint(HeadFrame(look, f == 2 ? Expression::Laugh : Expression::Happy, f, 92), 0, 0);
            // A 92-high head in a 124-high cell leaves 32, split into 16 above and 16 below.
            cairo_set_source_surface(cr, cairo_get_target(one.cr()), 0, 16);
            cairo_paint(cr);
        });
        AddPicture(out, kHeads, who ? "CREDITS-HEAD-B" : "CREDITS-HEAD-A", sheet, PictureFormat::JpegPcxMask);
    }
    samples.push_back({"HEADS", heads});
    // Three rows of six expressions. Stepping by 7 picks characters 0, 7 and 14 of the 19; cell
    // 13, for example, is character 14 laughing.
    Picture moods = Grid(96, 96, 6 * 3, 6, [&](cairo_t* cr, int i) {
        Canvas one(96, 96);
        one.Paint(HeadFrame(looks[std::size_t(i / 6 * 7 % n)], kAnims[i % 6].expression, 0, 96), 0, 0);
        cairo_set_source_surface(cr, cairo_get_target(one.cr()), 0, 0);
        cairo_paint(cr);
    });
    samples.push_back({"HEAD ANIMATIONS", moods});
    return true;
}

} // namespace z3::content
