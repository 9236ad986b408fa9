#pragma once
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace z3::content {

// A picture as the generator hands it to the writers: straight (not premultiplied) 0xAARRGGBB.
// `width` and `height` count texels; `detail` is how many texels a unit of the game's 640 x 480
// screen has each way (2 for the sharper pictures of a window at twice the size).
struct Picture {
    int width = 0, height = 0;
    int detail = 1;
    std::vector<std::uint32_t> argb;

    Picture() = default;
    Picture(int w, int h, std::uint32_t fill = 0) : width(w), height(h), argb(std::size_t(w) * h, fill) {}
    std::uint32_t& at(int x, int y) { return argb[std::size_t(y) * width + x]; }
    std::uint32_t at(int x, int y) const { return argb[std::size_t(y) * width + x]; }
    std::uint8_t Alpha(int x, int y) const { return static_cast<std::uint8_t>(at(x, y) >> 24); }
    // Copies src with its top-left corner at (x, y) units, clipped.
    void Blit(const Picture& src, int x, int y);
};

// The detail of every Canvas made from now on (1 unless a DetailScope says otherwise). Drawing
// code works in units of the 640 x 480 screen whatever the detail: a Canvas of w x h units has
// w x h x detail x detail texels, and Cairo scales every path, font and painted surface to them.
int DrawingDetail();
class DetailScope {
public:
    explicit DetailScope(int detail);
    ~DetailScope();
    DetailScope(const DetailScope&) = delete;
    DetailScope& operator=(const DetailScope&) = delete;

private:
    int previous_;
};

struct CairoSurfaceDeleter { void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); } };
struct CairoDeleter { void operator()(cairo_t* c) const { cairo_destroy(c); } };

// A Cairo drawing surface with antialiasing fixed, so that drawings do not depend on the machine.
// Its size is in units; its surface has DrawingDetail() texels a unit (Cairo's device scale), so
// a canvas painted onto another of the same detail keeps its size in units.
class Canvas {
public:
    Canvas(int width, int height);
    cairo_t* cr() const { return cr_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }
    int detail() const { return detail_; }
    Picture ToPicture() const;
    // Paints a picture onto the canvas at (x, y) units, at its own size in units.
    void Paint(const Picture& picture, double x, double y, double alpha = 1.0);

private:
    int width_, height_, detail_;
    std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter> surface_;
    std::unique_ptr<cairo_t, CairoDeleter> cr_;
};

// Colour helpers: hue in degrees, saturation and value 0..1.
struct Rgb { double r, g, b; };
Rgb Hsv(double hue, double saturation, double value);
void SetColour(cairo_t* cr, Rgb c, double alpha = 1.0);

} // namespace z3::content
