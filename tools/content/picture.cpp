/*
 * Draws with cairo and converts between its pixels and Picture. Callers draw in layout units; a
 * detail factor multiplies those into texels, set for a stretch of code by DetailScope and taken
 * by each Canvas when built. ToPicture and Paint convert in opposite directions, as cairo's ARGB32
 * stores colours multiplied by alpha and Picture stores them plain.
 */
#include "content/picture.h"

#include <algorithm>
#include <cmath>

namespace z3::content {

void Picture::Blit(const Picture& src, int x, int y) {
    // The position is in units but src is copied texel for texel, alpha included and unblended, so
    // both pictures need the same detail.
    x *= detail;
    y *= detail;
    for (int sy = 0; sy < src.height; ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= height) continue;
        for (int sx = 0; sx < src.width; ++sx) {
            int dx = x + sx;
            if (dx >= 0 && dx < width) at(dx, dy) = src.at(sx, sy);
        }
    }
}

namespace {
int g_drawingDetail = 1;

std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter> ScaledSurface(int texelWidth, int texelHeight, int detail) {
    std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, texelWidth, texelHeight));
    // A 152-unit width at detail 2 gives 304 texels, yet drawing code still counts to 152.
    cairo_surface_set_device_scale(surface.get(), detail, detail);
    return surface;
}
} // namespace

int DrawingDetail() { return g_drawingDetail; }
// Scopes nest: each puts back the detail it found, so they must end in reverse order of their
// start.
DetailScope::DetailScope(int detail) : previous_(g_drawingDetail) { g_drawingDetail = detail; }
DetailScope::~DetailScope() { g_drawingDetail = previous_; }

// The detail is fixed here; a later DetailScope leaves this canvas alone.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height), detail_(g_drawingDetail),
      surface_(ScaledSurface(width * g_drawingDetail, height * g_drawingDetail, g_drawingDetail)),
      cr_(cairo_create(surface_.get())) {
    cairo_set_antialias(cr_.get(), CAIRO_ANTIALIAS_GRAY);
}

Picture Canvas::ToPicture() const {
    cairo_surface_flush(surface_.get());
    Picture out(width_ * detail_, height_ * detail_);
    out.detail = detail_;
    const unsigned char* data = cairo_image_surface_get_data(surface_.get());
    int stride = cairo_image_surface_get_stride(surface_.get());
    for (int y = 0; y < out.height; ++y) {
        auto row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < out.width; ++x) {
            std::uint32_t p = row[x];
            std::uint32_t a = p >> 24;
            // Zero alpha would divide by zero below.
            if (a == 0) { out.at(x, y) = 0; continue; }
            // Rounds to nearest: 64 at alpha 128 gives (64 * 255 + 64) / 128 = 128.
            auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
            out.at(x, y) = (a << 24) | (un((p >> 16) & 255) << 16) | (un((p >> 8) & 255) << 8) | un(p & 255);
        }
    }
    return out;
}

void Canvas::Paint(const Picture& picture, double x, double y, double alpha) {
    auto surface = ScaledSurface(picture.width, picture.height, picture.detail);
    cairo_surface_t* s = surface.get();
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int py = 0; py < picture.height; ++py) {
        auto row = reinterpret_cast<std::uint32_t*>(data + std::size_t(py) * stride);
        for (int px = 0; px < picture.width; ++px) {
            std::uint32_t p = picture.at(px, py), a = p >> 24;
            auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            row[px] = (a << 24) | (pre((p >> 16) & 255) << 16) | (pre((p >> 8) & 255) << 8) | pre(p & 255);
        }
    }
    // Tells cairo that the pixels were changed directly, before they are used as a source.
    cairo_surface_mark_dirty(s);
    cairo_save(cr_.get());
    cairo_set_source_surface(cr_.get(), s, x, y);
    cairo_paint_with_alpha(cr_.get(), alpha);
    cairo_restore(cr_.get());
}

Rgb Hsv(double hue, double s, double v) {
    // Wraps the hue and counts it in sixths of the circle: -30 becomes 330, then 5.5, which falls
    // to the default case.
    hue = std::fmod(std::fmod(hue, 360.0) + 360.0, 360.0) / 60.0;
    int i = static_cast<int>(hue);
    double f = hue - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
    }
}

void SetColour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

} // namespace z3::content
