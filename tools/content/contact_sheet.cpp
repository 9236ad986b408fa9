/*
 * Lays samples out on one sheet in two passes. The first walks them in order, asks ScaleOf for a
 * scale and records a place, which also settles the sheet's height. The second draws label,
 * checker ground and picture at the recorded place, and the result is encoded as PNG. Both passes
 * index by sample, so places and samples must stay in step.
 */
#include "content/contact_sheet.h"

#include "content/draw_kit.h"
#include "content/image_writers.h"

#include <algorithm>

namespace z3::content {

namespace {
constexpr int kSheetWidth = 1600;
constexpr int kGap = 10;
constexpr int kLabel = 16;
constexpr int kMaxHeight = 240;

// Fits the width into 1580 and the height into 240 without enlarging: a 3160 x 400 picture gets
// min(0.5, 0.6) = 0.5.
double ScaleOf(const Picture& p) {
    double s = std::min(1.0, double(kSheetWidth - 2 * kGap) / p.width);
    s = std::min(s, double(kMaxHeight) / p.height);
    // Tiny sprites are shown twice as large so that they can be judged.
    if (p.width <= 200 && p.height <= 100) s = 2.0;
    return s;
}
} // namespace

std::vector<std::uint8_t> BuildContactSheet(const std::vector<SheetSample>& samples) {
    // First pass: place every sample in rows.
    struct Place { double x, y, scale; };
    std::vector<Place> places;
    double x = kGap, y = kGap, rowHeight = 0;
    for (const auto& s : samples) {
        double scale = ScaleOf(s.picture);
        double w = std::max(s.picture.width * scale, 90.0), h = s.picture.height * scale + kLabel;
        // The second test keeps an empty row from wrapping, so a sample too wide for any row would
        // still be placed.
        if (x + w > kSheetWidth - kGap && x > kGap) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        places.push_back({x, y, scale});
        x += w + kGap;
        rowHeight = std::max(rowHeight, h);
    }
    int height = static_cast<int>(y + rowHeight + kGap);
    Canvas c(kSheetWidth, height);
    cairo_t* cr = c.cr();
    cairo_set_source_rgb(cr, 0.06, 0.05, 0.1);
    cairo_paint(cr);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto& s = samples[i];
        const auto& p = places[i];
        cairo_save(cr);
        cairo_move_to(cr, p.x, p.y + 11);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 11);
        cairo_set_source_rgb(cr, 0.75, 0.8, 0.95);
        cairo_show_text(cr, s.label.c_str());
        // Moved and scaled only after the label is drawn, so text keeps its size whatever the
        // picture's scale.
        cairo_translate(cr, p.x, p.y + kLabel);
        cairo_scale(cr, p.scale, p.scale);
        // A faint checker shows where the picture is transparent.
        cairo_rectangle(cr, 0, 0, s.picture.width, s.picture.height);
        cairo_set_source_rgb(cr, 0.13, 0.12, 0.18);
        cairo_fill(cr);
        Canvas layer(s.picture.width, s.picture.height);
        layer.Paint(s.picture, 0, 0);
        cairo_set_source_surface(cr, cairo_get_target(layer.cr()), 0, 0);
        // Nearest keeps the texels of doubled sprites crisp; reduced pictures are smoothed.
        cairo_pattern_set_filter(cairo_get_source(cr), p.scale >= 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    return EncodePng(c.ToPicture(), false);
}

} // namespace z3::content
