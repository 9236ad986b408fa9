#include "gfx/visible_area.h"

#include <algorithm>

namespace z3 {

namespace {

// Rows of texels judged together: each band has its own spans, so a round or slanted picture is
// followed closely (a disc of 256 texels in 16 bands) without a swarm of small quads.
constexpr std::uint32_t kBandRows = 16;
// Spans of a band closer than this are joined: a few transparent texels cost less to shade than
// another quad costs to set up.
constexpr std::uint32_t kJoinGap = 8;

} // namespace

std::vector<TexelRect> VisibleArea(const TexelView& t, const FramePlace& place, std::uint32_t w, std::uint32_t h) {
    if (w == 0 || h == 0) return {};
    // A view that does not hold the frame tells nothing: the whole frame may show.
    const bool readable = t.pixels.size() == std::size_t{t.width} * t.height && std::uint64_t{place.x} + w <= t.width &&
                          std::uint64_t{place.y} + h <= t.height;
    if (!readable) return {{0, 0, w, h}};

    // Frame-relative texel (x, y), one texel past the frame's edges included; texels beyond the
    // texture are the edge texels again (clamped reads), which the frame already holds.
    const auto visible = [&](std::int64_t x, std::int64_t y) {
        x += place.x;
        y += place.y;
        if (x < 0 || y < 0 || x >= t.width || y >= t.height) return false;
        return (t.pixels[static_cast<std::size_t>(y) * t.width + static_cast<std::size_t>(x)] >> 24) != 0;
    };

    std::vector<TexelRect> rects;
    std::vector<bool> reach(std::size_t{w} + 2); // column c - 1 of the band (and the rows next to it) shows
    for (std::uint32_t b0 = 0; b0 < h; b0 += kBandRows) {
        const std::uint32_t b1 = std::min(h, b0 + kBandRows);
        for (std::int64_t x = -1; x <= static_cast<std::int64_t>(w); ++x) {
            bool any = false;
            for (std::int64_t y = std::int64_t{b0} - 1; y <= b1 && !any; ++y) any = visible(x, y);
            reach[static_cast<std::size_t>(x + 1)] = any;
        }
        std::vector<TexelRect> spans;
        for (std::uint32_t c = 0; c < w; ++c) {
            if (!reach[c] && !reach[c + 1] && !reach[c + 2]) continue;
            if (!spans.empty() && c - spans.back().x1 < kJoinGap) {
                spans.back().x1 = c + 1;
            } else {
                spans.push_back({c, b0, c + 1, b1});
            }
        }
        // Each span down to the rows it needs, so that a picture's top and bottom are cut closely.
        for (TexelRect& s : spans) {
            const auto needs = [&](std::uint32_t row) {
                for (std::int64_t y = std::int64_t{row} - 1; y <= row + 1; ++y)
                    for (std::int64_t x = std::int64_t{s.x0} - 1; x <= s.x1; ++x)
                        if (visible(x, y)) return true;
                return false;
            };
            while (!needs(s.y0)) ++s.y0;
            while (!needs(s.y1 - 1)) --s.y1;
        }
        // A span right under one of the same width in the band above lengthens it.
        for (const TexelRect& s : spans) {
            auto above = std::find_if(rects.begin(), rects.end(), [&](const TexelRect& r) {
                return r.y1 == b0 && s.y0 == b0 && r.x0 == s.x0 && r.x1 == s.x1;
            });
            if (above != rects.end()) {
                above->y1 = s.y1;
            } else {
                rects.push_back(s);
            }
        }
    }
    return rects;
}

} // namespace z3
