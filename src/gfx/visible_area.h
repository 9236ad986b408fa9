#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "gfx/atlas_layout.h"

namespace z3 {

// A rectangle of a frame's texels, [x0, x1) x [y0, y1), counted from the frame's top-left texel.
struct TexelRect {
    std::uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const TexelRect&) const = default;
};

// The pixels of a texture (0xAARRGGBB, rows top to bottom), as the backend reads them back.
struct TexelView {
    std::span<const std::uint32_t> pixels;
    std::uint32_t width = 0, height = 0;
};

// Where a frame of a texture can show anything: rectangles covering every point of the frame at
// which bilinear filtering reads a texel with an alpha above 0, and as little else as a handful
// of rectangles allows. A point reads the four texels whose centres lie within one texel of it,
// so a rectangle reaches one texel past the visible texels it covers; texels just outside the
// frame (an atlas border, a neighbouring frame) count, since filtering at the frame's edge reads
// them too. Outside the rectangles every read has alpha 0. Empty for a frame with nothing to show,
// the whole frame as one rectangle when it shows something everywhere.
std::vector<TexelRect> VisibleArea(const TexelView& texture, const FramePlace& place, std::uint32_t frameWidth,
                                   std::uint32_t frameHeight);

} // namespace z3
