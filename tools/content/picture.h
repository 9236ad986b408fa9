#pragma once
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace z3::content {

// A picture as the generator hands it to the writers: straight (not premultiplied) 0xAARRGGBB.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;

    Picture() = default;
    Picture(int w, int h, std::uint32_t fill = 0) : width(w), height(h), argb(std::size_t(w) * h, fill) {}
    std::uint32_t& at(int x, int y) { return argb[std::size_t(y) * width + x]; }
    std::uint32_t at(int x, int y) const { return argb[std::size_t(y) * width + x]; }
    std::uint8_t Alpha(int x, int y) const { return static_cast<std::uint8_t>(at(x, y) >> 24); }
    // Copies src with its top-left corner at (x, y), clipped.
    void Blit(const Picture& src, int x, int y);
};

struct CairoSurfaceDeleter { void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); } };
struct CairoDeleter { void operator()(cairo_t* c) const { cairo_destroy(c); } };

// A Cairo drawing surface with antialiasing fixed, so that drawings do not depend on the machine.
class Canvas {
public:
    Canvas(int width, int height);
    cairo_t* cr() const { return cr_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }
    Picture ToPicture() const;
    // Paints a picture onto the canvas at (x, y).
    void Paint(const Picture& picture, double x, double y, double alpha = 1.0);

private:
    int width_, height_;
    std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter> surface_;
    std::unique_ptr<cairo_t, CairoDeleter> cr_;
};

// Colour helpers: hue in degrees, saturation and value 0..1.
struct Rgb { double r, g, b; };
Rgb Hsv(double hue, double saturation, double value);
void SetColour(cairo_t* cr, Rgb c, double alpha = 1.0);

} // namespace z3::content
