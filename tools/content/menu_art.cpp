/*
 * Paints the menu and selection screen pictures with cairo and adds them to the pack under two
 * folders. A builder function makes each picture; the ones with several states are strips whose
 * frame number is split into symbol and state by division and remainder. The symbol helpers draw
 * in whatever colour the caller has set last, so the colour has to be chosen before they are
 * called. The last function calls the builders, files their results and passes a selection of them
 * on to the contact sheet.
 */
#include "content/menu_art.h"

#include "content/draw_kit.h"
#include "content/picture_files.h"

#include <cmath>
#include <numbers>
#include <string>

namespace z3::content {

namespace {

constexpr double kPi = std::numbers::pi;
const std::string kMenuFolder = "TEXTURE/MENU/";
const std::string kGameFolder = "TEXTURE/GAME/";

// Hues of the three selection button rows: player 1 cyan, player 2 magenta, the arena gold. The
// rows also differ by their place on the screen, so colour is never the only cue.
constexpr double kPlayer1Hue = 190, kPlayer2Hue = 320, kArenaHue = 45;

// A bar that can be stretched sideways without its ends growing thick: dark glass between two
// glowing lines, fading out towards both ends.
Picture StretchPlate(int w, int h, double hue, double glass) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, 0, h);
    const Rgb top = Hsv(hue, 0.6, 0.30), bottom = Hsv(hue + 25, 0.8, 0.07);
    cairo_pattern_add_color_stop_rgba(body, 0, top.r, top.g, top.b, glass);
    cairo_pattern_add_color_stop_rgba(body, 1, bottom.r, bottom.g, bottom.b, glass);
    cairo_set_source(cr, body);
    // Leaves one pixel free at the top and bottom, so that the rim lines form the outer edge of
    // the glass.
    cairo_rectangle(cr, 0, 1, w, h - 2);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    const Rgb rim = Hsv(hue, 0.45, 1.0);
    for (double y : {1.5, h - 1.5}) {
        SetColour(cr, rim, 0.9);
        cairo_set_line_width(cr, 1.5);
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
        cairo_stroke(cr);
    }
    Picture p = c.ToPicture();
    // Both ends fade to nothing over a sixth of the width.
    const int fade = std::max(1, w / 6);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Distance to the nearer end, so one formula fades both sides alike.
            const int edge = std::min(x, w - 1 - x);
            if (edge >= fade) continue;
            std::uint32_t& px = p.at(x, y);
            // With w = 256 the fade is 42 pixels wide: column 0 keeps 0.5/42 of its alpha, about
            // 1%, and column 41 keeps 41.5/42, about 99%, so the fade meets the untouched middle
            // without a step. Only the top byte changes, which suits straight alpha; premultiplied
            // colours would have to be scaled as well.
            const auto alpha = static_cast<std::uint32_t>((px >> 24) * (edge + 0.5) / fade);
            px = (px & 0x00FFFFFFu) | (alpha << 24);
        }
    }
    return p;
}

// The menu's text button frame: dark glass, a violet-to-cyan rim, pointed ends.
Picture MenuFrame() {
    constexpr int w = 152, h = 28;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    // Builds a six-cornered path whose left and right tips lie at half height, 8 pixels beyond the
    // ends of the flat edges. It only sets the path; filling and stroking are left to the code
    // after it.
    auto outline = [&](double inset) {
        cairo_new_path(cr);
        cairo_move_to(cr, inset + 8, inset);
        cairo_line_to(cr, w - inset - 8, inset);
        cairo_line_to(cr, w - inset, h / 2.0);
        cairo_line_to(cr, w - inset - 8, h - inset);
        cairo_line_to(cr, inset + 8, h - inset);
        cairo_line_to(cr, inset, h / 2.0);
        cairo_close_path(cr);
    };
    // The 1.6 wide rim reaches 0.8 pixels outwards from this path, so an inset of 1.5 keeps it
    // from being cut off at the picture's border.
    outline(1.5);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(body, 0, 0.16, 0.10, 0.32, 0.88);
    cairo_pattern_add_color_stop_rgba(body, 0.5, 0.05, 0.03, 0.14, 0.88);
    cairo_pattern_add_color_stop_rgba(body, 1, 0.09, 0.05, 0.22, 0.88);
    cairo_set_source(cr, body);
    // Keeps the path, because the rim is stroked along the same outline below.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgb(rim, 0, 0.75, 0.45, 1.0);
    cairo_pattern_add_color_stop_rgb(rim, 0.5, 0.45, 0.90, 1.0);
    cairo_pattern_add_color_stop_rgb(rim, 1, 0.75, 0.45, 1.0);
    cairo_set_source(cr, rim);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_pattern_destroy(rim);
    // A faint sheen on the upper half.
    cairo_rectangle(cr, 10, 4, w - 20, h / 2.0 - 4);
    SetColour(cr, {1, 1, 1}, 0.07);
    cairo_fill(cr);
    return c.ToPicture();
}

// The U-turn arrow of RETURN.
void ReturnSymbol(cairo_t* cr, double cx, double cy) {
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    // Angles grow clockwise on the screen, so this half circle runs from the top through the right
    // side to the bottom. The next line carries on from its lower end as the bottom arm.
    cairo_arc(cr, cx + 2, cy, 9, -kPi / 2, kPi / 2);
    cairo_line_to(cr, cx - 6, cy + 9);
    // Starts a separate piece for the upper arm, which would otherwise be joined to the end of the
    // lower one. Both are then drawn by one stroke.
    cairo_move_to(cr, cx + 2, cy - 9);
    cairo_line_to(cr, cx - 5, cy - 9);
    cairo_stroke(cr);
    // The arrow head points left; its base at cx - 4 covers the end of the upper arm at cx - 5, so
    // no gap shows between them.
    cairo_move_to(cr, cx - 12, cy - 9);
    cairo_line_to(cr, cx - 4, cy - 16);
    cairo_line_to(cr, cx - 4, cy - 2);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// The power sign of EXIT.
void ExitSymbol(cairo_t* cr, double cx, double cy) {
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    // Leaves 0.75 radians open on either side of the top, a gap of about 86 degrees. The upright
    // bar below passes through it, from 3 pixels above the ring's line at cy - 10 down to near its
    // centre.
    cairo_arc(cr, cx, cy + 1, 11, -kPi / 2 + 0.75, 3 * kPi / 2 - 0.75);
    cairo_stroke(cr);
    cairo_move_to(cr, cx, cy - 13);
    cairo_line_to(cr, cx, cy - 1);
    cairo_stroke(cr);
}

// Frames 0 and 1: RETURN, normal and pressed; 2 and 3: EXIT.
Picture ReturnButtons() {
    return Strip(56, 56, 4, [](cairo_t* cr, int f) {
        const bool exit = f >= 2, pressed = f % 2 == 1;
        const double hue = exit ? 350 : 195;
        // A pressed button moves down by one pixel, and since glow, disc and symbol all use cy,
        // they move together.
        const double cx = 28, cy = 28 + (pressed ? 1 : 0);
        Glow(cr, cx, cy, 28, Hsv(hue, 0.7, 1.0), pressed ? 0.55 : 0.35);
        // The inner circle sits up and to the left of the disc's centre, which makes the light
        // seem to come from there.
        cairo_pattern_t* disc = cairo_pattern_create_radial(cx - 6, cy - 8, 2, cx, cy, 21);
        const Rgb inner = Hsv(hue, 0.6, pressed ? 0.75 : 0.45), outer = Hsv(hue + 15, 0.85, pressed ? 0.35 : 0.15);
        cairo_pattern_add_color_stop_rgb(disc, 0, inner.r, inner.g, inner.b);
        cairo_pattern_add_color_stop_rgb(disc, 1, outer.r, outer.g, outer.b);
        cairo_set_source(cr, disc);
        cairo_arc(cr, cx, cy, 21, 0, 2 * kPi);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(disc);
        SetColour(cr, Hsv(hue, 0.35, 1.0));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        // Must come before the symbol calls, which set line width and cap but no colour.
        SetColour(cr, {1, 1, 1}, pressed ? 1.0 : 0.92);
        if (exit) ExitSymbol(cr, cx, cy);
        else ReturnSymbol(cr, cx, cy);
    });
}

// Draws a rounded square in the current colour and cuts three pips out of it along the diagonal.
// For size 15 the pips sit 3.75 pixels from the centre and have a radius of about 1.7.
void DiePips(cairo_t* cr, double cx, double cy, double size) {
    RoundedRect(cr, cx - size / 2, cy - size / 2, size, size, size / 5);
    cairo_fill(cr);
    // Clearing makes the pips fully transparent, through the button body as well as the square,
    // instead of painting them in a colour.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    const double d = size / 4;
    for (auto [px, py] : {std::pair{-d, -d}, std::pair{0.0, 0.0}, std::pair{d, d}}) {
        // Each pip is filled on its own, because filling empties the path; otherwise the next arc
        // would be joined to this one by a line.
        cairo_arc(cr, cx + px, cy + py, size / 9, 0, 2 * kPi);
        cairo_fill(cr);
    }
    // The operator stays set on the context, so without this line later drawing on it would erase
    // instead of paint.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// Nine frames of w x h: previous from frame 0, next from 3, random from 6; each normal, pressed,
// disabled.
Picture SelectionButtons(int w, int h, double hue) {
    return Strip(w, h, 9, [=](cairo_t* cr, int f) {
        // Frame 7, for example, gives kind 2 and state 1: the random button, pressed.
        const int kind = f / 3, state = f % 3;
        const bool pressed = state == 1, disabled = state == 2;
        const double saturation = disabled ? 0.08 : 0.75;
        const double sink = pressed ? 1 : 0;
        // When pressed, the top edge drops by one pixel and the height shrinks by one, so the
        // bottom edge stays at h - 1.5 and the button looks pushed in.
        RoundedRect(cr, 1.5, 1.5 + sink, w - 3, h - 3 - sink, 7);
        cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, 0, h);
        const Rgb top = Hsv(hue, saturation, disabled ? 0.25 : pressed ? 0.85 : 0.55);
        const Rgb bottom = Hsv(hue + 15, saturation, disabled ? 0.12 : pressed ? 0.45 : 0.18);
        cairo_pattern_add_color_stop_rgba(body, 0, top.r, top.g, top.b, 0.92);
        cairo_pattern_add_color_stop_rgba(body, 1, bottom.r, bottom.g, bottom.b, 0.92);
        cairo_set_source(cr, body);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(body);
        SetColour(cr, disabled ? Rgb{0.45, 0.45, 0.5} : pressed ? Rgb{1, 1, 1} : Hsv(hue, 0.45, 1.0));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        SetColour(cr, {1, 1, 1}, disabled ? 0.35 : 1.0);
        const double cx = w / 2.0, cy = h / 2.0 + sink;
        if (kind == 2) {
            DiePips(cr, cx, cy, h * 0.5);
        } else {
            // Mirrors the arrow: with -1 the tip lies at cx - 7 and the base at cx + 5, so it
            // points left; with 1 it points right.
            const double d = kind == 0 ? -1 : 1;
            cairo_move_to(cr, cx + 7 * d, cy);
            cairo_line_to(cr, cx - 5 * d, cy - 8);
            cairo_line_to(cr, cx - 5 * d, cy + 8);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
    });
}

// A green gem disc with GO on it; the four frames turn a glint around its rim.
Picture GoButtons() {
    return Strip(65, 63, 4, [](cairo_t* cr, int f) {
        const double cx = 32.5, cy = 31.5;
        Glow(cr, cx, cy, 31, {0.35, 1.0, 0.45}, 0.45);
        cairo_pattern_t* disc = cairo_pattern_create_radial(cx - 7, cy - 9, 3, cx, cy, 25);
        cairo_pattern_add_color_stop_rgb(disc, 0, 0.55, 1.0, 0.55);
        cairo_pattern_add_color_stop_rgb(disc, 0.6, 0.10, 0.62, 0.22);
        cairo_pattern_add_color_stop_rgb(disc, 1, 0.03, 0.30, 0.10);
        cairo_set_source(cr, disc);
        cairo_arc(cr, cx, cy, 25, 0, 2 * kPi);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(disc);
        SetColour(cr, {0.8, 1.0, 0.8});
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        // A quarter turn for each frame, starting at the top: frames 0 to 3 put the glint at the
        // top, right, bottom and left. Its centre, 22 pixels out, lies just inside the disc's edge
        // at 25.
        const double a = -kPi / 2 + f * kPi / 2;
        Glow(cr, cx + 22 * std::cos(a), cy + 22 * std::sin(a), 7, {1, 1, 1}, 0.9);
        CentredLabel(cr, "GO", cx, cy + 1, 22, {1, 1, 1}, {0.0, 0.25, 0.05});
    });
}

// Twelve soft rays, so that its turning shows.
Picture GoGlow() {
    return Strip(128, 128, 1, [](cairo_t* cr, int) {
        const double cx = 64, cy = 64;
        for (int i = 0; i < 12; ++i) {
            const double a = i * kPi / 6;
            // The ray's alpha reaches zero at radius 62, inside the 64 pixel half width, so no
            // hard edge shows while the picture turns.
            cairo_pattern_t* ray = cairo_pattern_create_radial(cx, cy, 8, cx, cy, 62);
            cairo_pattern_add_color_stop_rgba(ray, 0, 0.7, 1.0, 0.7, 0.9);
            cairo_pattern_add_color_stop_rgba(ray, 1, 0.2, 1.0, 0.4, 0.0);
            cairo_set_source(cr, ray);
            cairo_move_to(cr, cx, cy);
            // Since the centre is the current point, the arc is joined to it by a line and forms a
            // wedge. Each wedge spans 0.18 radians, about 10 of the 30 degrees between rays, which
            // leaves clear gaps.
            cairo_arc(cr, cx, cy, 62, a - 0.09, a + 0.09);
            cairo_close_path(cr);
            cairo_fill(cr);
            cairo_pattern_destroy(ray);
        }
        Glow(cr, cx, cy, 40, {0.5, 1.0, 0.6}, 0.6);
    });
}

Picture BeatenCross() {
    return Strip(64, 64, 1, [](cairo_t* cr, int) {
        Glow(cr, 32, 32, 32, {1.0, 0.15, 0.2}, 0.35);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The wide dark cross goes first and the narrower red one over it, leaving a dark edge of
        // 2.5 pixels on each side.
        for (auto [width, colour] : {std::pair{12.0, Rgb{0.25, 0, 0.02}}, std::pair{7.0, Rgb{1.0, 0.22, 0.25}}}) {
            SetColour(cr, colour, 0.95);
            cairo_set_line_width(cr, width);
            cairo_move_to(cr, 12, 12);
            cairo_line_to(cr, 52, 52);
            cairo_move_to(cr, 52, 12);
            cairo_line_to(cr, 12, 52);
            // Both bars go into one stroke, so the translucent colour isn't laid twice where they
            // cross.
            cairo_stroke(cr);
        }
    });
}

Picture UnknownMark() {
    return Strip(64, 64, 1, [](cairo_t* cr, int) {
        Glow(cr, 32, 32, 32, {1.0, 0.8, 0.2}, 0.35);
        SetColour(cr, {1.0, 0.85, 0.3}, 0.9);
        cairo_set_line_width(cr, 3);
        cairo_arc(cr, 32, 32, 24, 0, 2 * kPi);
        cairo_stroke(cr);
        CentredLabel(cr, "?", 32, 33, 38, {1.0, 0.92, 0.45}, {0.3, 0.15, 0.0});
    });
}

// The pointer's three layers, stacked and spun at its position: 0 a crisp reticle, 1 a soft halo
// ring, 2 a bright core. The hot spot is the centre.
Picture Pointer() {
    return Strip(19, 19, 3, [](cairo_t* cr, int f) {
        const double c = 9.5;
        if (f == 0) {
            // A dark ring 3.5 wide lies under the light one of 1.5, so a dark edge of one pixel on
            // either side keeps the reticle visible on bright backgrounds.
            SetColour(cr, {0.02, 0.05, 0.12}, 0.9);
            cairo_set_line_width(cr, 3.5);
            cairo_arc(cr, c, c, 6, 0, 2 * kPi);
            cairo_stroke(cr);
            SetColour(cr, {0.85, 0.97, 1.0});
            cairo_set_line_width(cr, 1.5);
            cairo_arc(cr, c, c, 6, 0, 2 * kPi);
            cairo_stroke(cr);
            for (int i = 0; i < 4; ++i) {
                const double a = i * kPi / 2;
                // Four ticks run outwards from the ring at radius 6 to radius 9, just within the
                // half width of 9.5.
                cairo_move_to(cr, c + 6 * std::cos(a), c + 6 * std::sin(a));
                cairo_line_to(cr, c + 9 * std::cos(a), c + 9 * std::sin(a));
            }
            cairo_stroke(cr);
            cairo_arc(cr, c, c, 1.3, 0, 2 * kPi);
            cairo_fill(cr);
        } else if (f == 1) {
            cairo_pattern_t* ring = cairo_pattern_create_radial(c, c, 3, c, c, 9.5);
            cairo_pattern_add_color_stop_rgba(ring, 0, 0.3, 0.8, 1.0, 0.0);
            // The brightest point lies at 3 + 0.6 * 6.5 = 6.9 pixels from the centre. The halo is
            // transparent up to radius 3 and again at 9.5, so it has no hard edge inside or out.
            cairo_pattern_add_color_stop_rgba(ring, 0.6, 0.3, 0.8, 1.0, 0.8);
            cairo_pattern_add_color_stop_rgba(ring, 1, 0.3, 0.8, 1.0, 0.0);
            cairo_set_source(cr, ring);
            cairo_arc(cr, c, c, 9.5, 0, 2 * kPi);
            cairo_fill(cr);
            cairo_pattern_destroy(ring);
        } else {
            Glow(cr, c, c, 9, {0.8, 0.5, 1.0}, 0.9);
            StarPath(cr, c, c, 8, 2, 4, 0);
            SetColour(cr, {1, 1, 1}, 0.95);
            cairo_fill(cr);
        }
    });
}

} // namespace

// Pictures that also go on the contact sheet are kept in locals, so they are drawn once and used
// twice; the others are built right in the call that adds them.
void AddMenuPictures(PackOutput& out, std::vector<SheetSample>& samples) {
    const Picture frame = MenuFrame();
    const Picture returns = ReturnButtons();
    const Picture go = GoButtons();
    const Picture pointer = Pointer();
    AddPicture(out, kMenuFolder, "CADRE-MENU", frame, PictureFormat::PngAlpha);
    AddPicture(out, kMenuFolder, "FOND-TITRE", StretchPlate(256, 32, 265, 0.85), PictureFormat::PngAlpha);
    AddPicture(out, kMenuFolder, "GO-BUTTON", go, PictureFormat::PngAlpha);
    AddPicture(out, kMenuFolder, "GO-BUTTON_GLOW", GoGlow(), PictureFormat::PngAlpha);
    AddPicture(out, kMenuFolder, "MOUSE", pointer, PictureFormat::PngAlpha);
    AddPicture(out, kGameFolder, "RETURN-BUTTON", returns, PictureFormat::PngAlpha);
    AddPicture(out, kGameFolder, "FOND-NUMBER", StretchPlate(128, 40, 225, 0.8), PictureFormat::PngAlpha);
    // Both player rows come from the same function and differ only in hue, so the first alone
    // stands for them on the contact sheet.
    const Picture player1 = SelectionButtons(34, 30, kPlayer1Hue);
    AddPicture(out, kGameFolder, "PLAYER-BUTTON1", player1, PictureFormat::PngAlpha);
    AddPicture(out, kGameFolder, "PLAYER-BUTTON2", SelectionButtons(34, 30, kPlayer2Hue), PictureFormat::PngAlpha);
    const Picture arena = SelectionButtons(52, 30, kArenaHue);
    AddPicture(out, kGameFolder, "BACKGROUND-BUTTON", arena, PictureFormat::PngAlpha);
    AddPicture(out, kGameFolder, "CROSS", BeatenCross(), PictureFormat::PngAlpha);
    AddPicture(out, kGameFolder, "INTERO", UnknownMark(), PictureFormat::PngAlpha);

    samples.push_back({"MENU FRAME", frame});
    samples.push_back({"RETURN AND EXIT", returns});
    samples.push_back({"SELECTION BUTTONS", player1});
    samples.push_back({"ARENA BUTTONS", arena});
    samples.push_back({"GO", go});
    samples.push_back({"POINTER", pointer});
}

} // namespace z3::content
