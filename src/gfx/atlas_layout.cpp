/*
 * Plans how equal-sized frames share one texture and fills in its pixels. ChooseAtlasLayout
 * searches for a size and border mode using AtlasColumns, and PlaceFrame then turns a frame index
 * into the texel where PackAtlasPixels and PackTilePixels write. LayoutOfEntry rebuilds the same
 * layout from a stored texture entry, so both must count columns by the same formula or indices
 * would land on different cells. The functions keep no state between calls.
 */
#include "gfx/atlas_layout.h"

#include "gfx/texture_bank.h"

#include <algorithm>

namespace z3 {

// Serves for rows too, given heights. A gap cell is the frame plus one, after one leading gap; a
// border cell is the frame plus two. For 256 texels and 32-wide frames that gives 8 with None, 255
// / 33 = 7 with Gap and 256 / 34 = 7 with Border.
std::uint32_t AtlasColumns(BorderMode mode, std::uint32_t tex, std::uint32_t frame) {
    switch (mode) {
    case BorderMode::None: return frame ? tex / frame : 0;
    case BorderMode::Gap: return tex > 0 ? (tex - 1) / (frame + 1) : 0;
    case BorderMode::Border: return tex / (frame + 2);
    }
    return 0;
}

std::optional<AtlasLayout> ChooseAtlasLayout(std::uint32_t fw, std::uint32_t fh, std::uint32_t n, bool borderRequest,
                                             const std::function<bool(std::uint32_t, std::uint32_t)>& accepts) {
    if (fw == 0 || fh == 0 || n == 0) return std::nullopt;
    const int startMode = borderRequest || n > 1 ? 2 : 0;
    // A frame too large for its border falls back to a tighter mode: a single 256 x 256 frame has
    // 256 / 258 = 0 columns in Border and 255 / 257 = 0 in Gap, and fits only in None.
    for (int m = startMode; m >= 0; --m) {
        auto mode = static_cast<BorderMode>(m);
        for (std::uint32_t w = 16; w <= 256; w *= 2) {
            for (std::uint32_t h = 16; h <= 256; h *= 2) {
                // Width is the outer loop, so narrow, tall textures win: five 30 x 30 frames in
                // Border take 32 x 256 (1 column, 8 rows) before 64 x 128 is tried.
                std::uint64_t columns = AtlasColumns(mode, w, fw), rows = AtlasColumns(mode, h, fh);
                if (n <= columns * rows && accepts(w, h)) {
                    return AtlasLayout{w, h, fw, fh, static_cast<std::uint32_t>(columns), static_cast<std::uint32_t>(rows), mode};
                }
            }
        }
    }
    return std::nullopt;
}

// Frames fill row by row. With 4 columns of 30 x 30 frames in Border, index 5 is column 1, row 1,
// at (33, 33); the +1 steps over the cell's own border. The index is not checked against the rows.
FramePlace PlaceFrame(const AtlasLayout& l, std::uint32_t i) {
    const std::uint32_t c = l.columns ? i % l.columns : 0, r = l.columns ? i / l.columns : 0;
    switch (l.mode) {
    case BorderMode::None: return {l.frameWidth * c, l.frameHeight * r};
    case BorderMode::Gap: return {(l.frameWidth + 1) * c + 1, (l.frameHeight + 1) * r + 1};
    case BorderMode::Border: return {(l.frameWidth + 2) * c + 1, (l.frameHeight + 2) * r + 1};
    }
    return {};
}

std::uint32_t PixelArgb(const Image& image, std::uint32_t x, std::uint32_t y) {
    switch (image.layout) {
    case ImageLayout::Argb32: return image.Pixel32(x, y);
    case ImageLayout::Rgb24: {
        // Three bytes a pixel, the lowest channel first: p[2] goes to the red bits and p[0] to the
        // blue.
        const std::uint8_t* p = image.Row(y) + std::size_t{x} * 3;
        return 0xFF000000u | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
    }
    case ImageLayout::Gray8: {
        std::uint32_t v = image.Pixel8(x, y);
        return 0xFF000000u | v << 16 | v << 8 | v;
    }
    }
    return 0;
}

std::vector<std::uint32_t> PackAtlasPixels(const AtlasLayout& l, const ImageList& frames, bool joinSeams) {
    std::vector<std::uint32_t> out(std::size_t{l.texWidth} * l.texHeight, 0);
    const std::uint32_t fw = l.frameWidth, fh = l.frameHeight;
    auto put = [&](std::int64_t x, std::int64_t y, std::uint32_t argb) {
        if (x >= 0 && y >= 0 && x < l.texWidth && y < l.texHeight) out[static_cast<std::size_t>(y) * l.texWidth + static_cast<std::size_t>(x)] = argb;
    };
    // A frame's pixel, clamped to its edges; when the frame is short of the first frame's size the
    // missing part stays transparent.
    auto source = [&](std::size_t f, std::int64_t x, std::int64_t y) -> std::uint32_t {
        const Image& img = frames[f];
        x = std::clamp<std::int64_t>(x, 0, fw - 1);
        y = std::clamp<std::int64_t>(y, 0, fh - 1);
        if (x >= img.width || y >= img.height) return 0;
        return PixelArgb(img, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    };
    // Frames beyond the layout's cells are left out.
    const std::size_t count = std::min<std::size_t>(frames.size(), std::size_t{l.columns} * l.rows);
    for (std::size_t f = 0; f < count; ++f) {
        const FramePlace p = PlaceFrame(l, static_cast<std::uint32_t>(f));
        for (std::uint32_t y = 0; y < fh; ++y) {
            for (std::uint32_t x = 0; x < fw; ++x) put(p.x + x, p.y + y, source(f, x, y));
        }
        if (l.mode != BorderMode::Border) continue;
        // Touching frames follow each other left to right: the previous one is the left
        // neighbour in the picture, the next one the right.
        const bool hasLeft = joinSeams && f > 0, hasRight = joinSeams && f + 1 < count;
        // Border pixels: copies of the frame's own edge, transparent; along a joined seam the
        // neighbour's edge pixels as they are.
        for (std::int64_t y = -1; y <= static_cast<std::int64_t>(fh); ++y) {
            for (std::int64_t x = -1; x <= static_cast<std::int64_t>(fw); ++x) {
                const bool inside = x >= 0 && y >= 0 && x < fw && y < fh;
                if (inside) continue;
                // Keeping the edge's colour under zero alpha lets filtering fade the frame out
                // without mixing in black.
                std::uint32_t argb = source(f, x, y) & 0x00FFFFFFu;
                const bool edgeX = x < 0 || x >= fw, edgeY = y < 0 || y >= fh;
                // Corners stay transparent copies of the frame's own corner, even beside a joined
                // seam.
                if (edgeX && !edgeY) {
                    if (x < 0 && hasLeft) argb = source(f - 1, fw - 1, y);
                    if (x >= fw && hasRight) argb = source(f + 1, 0, y);
                }
                put(p.x + x, p.y + y, argb);
            }
        }
    }
    return out;
}

std::vector<std::uint32_t> PackTilePixels(const AtlasLayout& l, const Image& picture, std::uint32_t x0, std::uint32_t y0) {
    std::vector<std::uint32_t> out(std::size_t{l.texWidth} * l.texHeight, 0);
    // Other modes get a fully transparent texture, and an empty picture has no edge pixel to clamp
    // to.
    if (l.mode != BorderMode::Border || picture.width == 0 || picture.height == 0) return out;
    const FramePlace p = PlaceFrame(l, 0);
    // The frame and its one-texel border, in picture coordinates.
    const std::int64_t left = std::int64_t{x0} - 1, top = std::int64_t{y0} - 1;
    const std::int64_t right = std::int64_t{x0} + l.frameWidth, bottom = std::int64_t{y0} + l.frameHeight;
    for (std::int64_t y = top; y <= bottom; ++y) {
        for (std::int64_t x = left; x <= right; ++x) {
            const std::int64_t tx = p.x + (x - x0), ty = p.y + (y - y0);
            if (tx < 0 || ty < 0 || tx >= l.texWidth || ty >= l.texHeight) continue;
            const bool inPicture = x >= 0 && y >= 0 && x < picture.width && y < picture.height;
            const auto cx = static_cast<std::uint32_t>(std::clamp<std::int64_t>(x, 0, picture.width - 1));
            const auto cy = static_cast<std::uint32_t>(std::clamp<std::int64_t>(y, 0, picture.height - 1));
            std::uint32_t argb = PixelArgb(picture, cx, cy);
            // Applies inside the frame as well: with a 640-wide picture, a 254-wide tile at x0 =
            // 508 repeats column 639 with alpha 0 from x = 640 on.
            if (!inPicture) argb &= 0x00FFFFFFu;
            out[static_cast<std::size_t>(ty) * l.texWidth + static_cast<std::size_t>(tx)] = argb;
        }
    }
    return out;
}

AtlasLayout LayoutOfEntry(const TextureEntry& e) {
    AtlasLayout l;
    l.texWidth = e.texWidth;
    l.texHeight = e.texHeight;
    l.detail = e.detail;
    // The entry's frame size is in screen units but its texture size in texels, so scaling must
    // precede the column count: 60 units at detail 2 are 120 texels, giving 256 / 122 = 2 bordered
    // columns, where unscaled 60 would give 4.
    l.frameWidth = std::uint32_t{e.frameWidth} * e.detail;
    l.frameHeight = std::uint32_t{e.frameHeight} * e.detail;
    l.mode = e.borderMode;
    l.columns = AtlasColumns(e.borderMode, e.texWidth, l.frameWidth);
    l.rows = AtlasColumns(e.borderMode, e.texHeight, l.frameHeight);
    return l;
}

} // namespace z3
