#pragma once
#include "content/picture.h"

#include <functional>
#include <string>
#include <vector>

namespace z3::content {

// Small drawing vocabulary shared by the match, menu, head and arena pictures.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A glowing panel: dark glass with a bright rim in the given hue.
Picture Panel(int w, int h, double hue, double rimWidth = 2.0, double glassAlpha = 0.85);
// A soft round glow, brightest in the middle.
void Glow(cairo_t* cr, double cx, double cy, double radius, Rgb colour, double alpha);
// Five-pointed star path.
// The labels' text face, centred on (cx, cy), as a new path to fill and stroke as one likes.
void TextPath(cairo_t* cr, const std::string& text, double cx, double cy, double size);
// The size at which the labels' face sets `text` no wider than maxWidth, at most `size`.
double SizeToFit(cairo_t* cr, const std::string& text, double size, double maxWidth);
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn);
// Text in a DejaVu face through Cairo's toy API with hinting switched off (same output everywhere).
void CentredLabel(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb fill, Rgb edge);

// A strip of frames side by side: frame i drawn by draw(cr, i) in a w x h cell.
Picture Strip(int w, int h, int frames, const std::function<void(cairo_t*, int)>& draw);
// A grid of frames, columns per row.
Picture Grid(int w, int h, int frames, int columns, const std::function<void(cairo_t*, int)>& draw);

// The deterministic random numbers of the generator (a plain LCG, fixed seeds).
class Dice {
public:
    explicit Dice(std::uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
    std::uint32_t Next() { state_ = state_ * 1664525u + 1013904223u; return state_ >> 8; }
    double Unit() { return (Next() & 0xFFFFFF) / double(0x1000000); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

private:
    std::uint32_t state_;
};

// A starry space backdrop with a nebula in the given hue.
Picture SpaceBackdrop(int w, int h, double hue, std::uint32_t seed, double nebula = 1.0);

} // namespace z3::content
