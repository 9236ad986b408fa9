/*
 * Renders glyph sheets from DejaVu faces with FreeType. For each glyph of a layout, RenderGlyph
 * yields a coverage map, Dilate widens it into an outline, and RenderFontSheet blends both into
 * the glyph's cell as straight-alpha pixels made by Pack. AddFonts runs this over a table of
 * styles and hands each sheet to the pack and to the caller's list.
 */
#include "content/font_sheets.h"

#include "content/picture_files.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <memory>

namespace z3::content {

namespace {

// Ends in a slash because the face's file name is appended directly.
constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

struct FtLibraryDeleter { void operator()(FT_Library l) const { FT_Done_FreeType(l); } };
struct FtFaceDeleter { void operator()(FT_Face f) const { FT_Done_Face(f); } };
using FtLibrary = std::unique_ptr<std::remove_pointer_t<FT_Library>, FtLibraryDeleter>;
using FtFace = std::unique_ptr<std::remove_pointer_t<FT_Face>, FtFaceDeleter>;

// Coverage of one glyph in a cell: 0..255 per pixel.
using Coverage = std::vector<std::uint8_t>;

// Centres the glyph's bitmap across the cell, ignoring its side bearings, and hangs it from the
// baseline: in a 31-pixel cell the baseline is row 23, so a letter rising 18 pixels starts at row
// 5. A glyph that fails to load leaves the cell blank without an error.
Coverage RenderGlyph(FT_Face face, unsigned char ch, int cellW, int cellH, int baseline) {
    Coverage cov(std::size_t(cellW) * cellH, 0);
    // The section sign is byte 0xA7 in the game's single-byte texts and U+00A7 in the face.
    if (FT_Load_Char(face, ch, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) return cov;
    const FT_Bitmap& bm = face->glyph->bitmap;
    int left = (cellW - static_cast<int>(bm.width)) / 2;
    int top = baseline - face->glyph->bitmap_top;
    for (unsigned y = 0; y < bm.rows; ++y) {
        for (unsigned x = 0; x < bm.width; ++x) {
            int cx = left + int(x), cy = top + int(y);
            // Glyphs larger than the cell are cropped, so they cannot write into a neighbouring
            // row of the map or outside it.
            if (cx < 0 || cy < 0 || cx >= cellW || cy >= cellH) continue;
            // Rows are pitch bytes apart, which may be more than the width.
            cov[std::size_t(cy) * cellW + cx] = bm.buffer[y * bm.pitch + x];
        }
    }
    return cov;
}

// Gives each pixel the strongest nearby coverage, weighted by distance. With radius 1.6 the weight
// is full up to 1.1 pixels, 0.1 at 2 pixels and gone at 2.1, which keeps the outline's rim soft.
// Neighbours outside the cell are ignored.
Coverage Dilate(const Coverage& in, int w, int h, double radius) {
    Coverage out(in.size(), 0);
    int r = static_cast<int>(std::ceil(radius));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int best = 0;
            for (int dy = -r; dy <= r; ++dy) {
                for (int dx = -r; dx <= r; ++dx) {
                    double d = std::sqrt(double(dx * dx + dy * dy));
                    if (d > radius + 0.5) continue;
                    int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                    double fall = std::clamp(radius + 0.5 - d, 0.0, 1.0);
                    best = std::max(best, int(in[std::size_t(sy) * w + sx] * fall));
                }
            }
            out[std::size_t(y) * w + x] = static_cast<std::uint8_t>(best);
        }
    }
    return out;
}

// Packs alpha into the top byte, then red, green and blue. Clamping stops a channel from spilling
// into the next one's bits.
std::uint32_t Pack(double a, Rgb c) {
    auto b = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return (b(a) << 24) | (b(c.r) << 16) | (b(c.g) << 8) | b(c.b);
}

} // namespace

bool RenderFontSheet(const FontLayout& layout, const FontStyle& style, Picture& sheet, std::string& error) {
    FT_Library rawLib = nullptr;
    if (FT_Init_FreeType(&rawLib) != 0) {
        error = "FreeType cannot start";
        return false;
    }
    FtLibrary lib(rawLib);
    FT_Face rawFace = nullptr;
    std::string path = std::string(kFontDir) + style.face;
    if (FT_New_Face(lib.get(), path.c_str(), 0, &rawFace) != 0) {
        error = "missing font face " + path + " (install fonts-dejavu-core)";
        return false;
    }
    // Declared after lib so that it is destroyed first: closing the library releases its faces
    // too, and the face must not be freed after that.
    FtFace face(rawFace);
    FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(style.pixelSize));
    const int w = layout.cellWidth, h = layout.cellHeight;
    // Capitals sit a little above the middle; descenders keep room below.
    const int baseline = static_cast<int>(std::lround(h * 0.74));
    // One clear pixel surrounds every cell: 7 columns of 35 and 7 rows of 31 give 253 x 225. Glyph
    // 8 then starts at (37, 33).
    sheet = Picture(1 + layout.columns * (w + 1), 1 + layout.rows * (h + 1), 0);
    for (std::size_t i = 0; i < layout.glyphs.size(); ++i) {
        int col = int(i) % layout.columns, row = int(i) / layout.columns;
        int ox = 1 + col * (w + 1), oy = 1 + row * (h + 1);
        // The cast keeps byte 0xA7 at 167 where char is signed.
        Coverage fill = RenderGlyph(face.get(), static_cast<unsigned char>(layout.glyphs[i]), w, h, baseline);
        Coverage edge = style.outlineWidth > 0 ? Dilate(fill, w, h, style.outlineWidth) : Coverage(fill.size(), 0);
        for (int y = 0; y < h; ++y) {
            // The gradient spans the cell, not the letter, so letters of different heights share
            // the same colour at the same row. The cell must be more than one pixel high.
            double t = double(y) / (h - 1);
            Rgb grad{style.top.r + (style.bottom.r - style.top.r) * t, style.top.g + (style.bottom.g - style.top.g) * t,
                     style.top.b + (style.bottom.b - style.top.b) * t};
            for (int x = 0; x < w; ++x) {
                double f = fill[std::size_t(y) * w + x] / 255.0, e = edge[std::size_t(y) * w + x] / 255.0;
                if (style.shadowOnly) {
                    // The shadow is the dilated shape, dark and soft.
                    double a = std::max(f, e) * 0.85;
                    sheet.at(ox + x, oy + y) = a > 0 ? Pack(a, style.outline) : 0;
                    continue;
                }
                // Letter over outline: the outline counts only where the letter leaves room, so f
                // 0.5 and e 0.4 give an alpha of 0.7.
                double a = f + e * (1 - f);
                // Leaves the pixel clear and avoids dividing by zero below.
                if (a <= 0) continue;
                // Dividing by the alpha turns the weighted sum back into a straight colour.
                Rgb c{(grad.r * f + style.outline.r * e * (1 - f)) / a, (grad.g * f + style.outline.g * e * (1 - f)) / a,
                      (grad.b * f + style.outline.b * e * (1 - f)) / a};
                sheet.at(ox + x, oy + y) = Pack(a, c);
            }
        }
    }
    return true;
}

// The table's order is a contract: GeneratePack labels the returned sheets by position. A failure
// stops the loop, with earlier fonts already in out and sheets.
bool AddFonts(PackOutput& out, std::vector<Picture>& sheets, std::string& error) {
    struct Entry {
        const FontLayout* layout;
        FontStyle style;
        const char* file;
        PictureFormat format;
    };
    const Rgb white{1, 1, 1}, gold{1.0, 0.78, 0.25}, ink{0.05, 0.02, 0.15};
    const Entry entries[] = {
        {&kFontLarge1, {"DejaVuSans-Bold.ttf", 25, white, gold, ink, 1.6, false}, "FONT1", PictureFormat::PngPcxMask},
        {&kFontLarge2, {"DejaVuSans-Bold.ttf", 25, {0.8, 0.95, 1.0}, {0.25, 0.55, 1.0}, ink, 1.6, false}, "FONT2",
         PictureFormat::BmpPcxMask},
        {&kFontShadow, {"DejaVuSans-Bold.ttf", 25, ink, ink, {0, 0, 0}, 2.2, true}, "FONTSHADOW1", PictureFormat::PngAlpha},
        {&kFontSmall, {"DejaVuSans-Bold.ttf", 14, white, {0.85, 0.88, 1.0}, ink, 1.0, false}, "FONT3",
         PictureFormat::PngPcxMask},
        {&kFontLevel1, {"DejaVuSansMono-Bold.ttf", 30, {1, 1, 0.7}, {1, 0.45, 0.1}, ink, 1.8, false}, "LVSP-FONT",
         PictureFormat::PngAlpha},
        {&kFontLevel2, {"DejaVuSansMono-Bold.ttf", 30, {0.8, 1, 1}, {0.1, 0.7, 1}, ink, 1.8, false}, "LVSP-FONT-2",
         PictureFormat::PngAlpha},
        {&kFontCredits, {"DejaVuSans-Bold.ttf", 26, {1, 0.95, 0.8}, {0.95, 0.5, 0.9}, ink, 1.4, false}, "CREDITSFONT",
         PictureFormat::PngAlpha},
    };
    for (const auto& e : entries) {
        Picture sheet;
        if (!RenderFontSheet(*e.layout, e.style, sheet, error)) return false;
        AddPicture(out, "TEXTURE/FONTS/", e.file, sheet, e.format);
        sheets.push_back(std::move(sheet));
    }
    return true;
}

} // namespace z3::content
