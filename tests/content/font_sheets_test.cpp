/*
 * Renders glyph sheets in memory and judges them by pixel alpha: grid lines must be clear and
 * cells must hold ink. A second test gives the renderer an unknown face and expects a failure that
 * names it.
 */
#include "content/font_sheets.h"

#include <gtest/gtest.h>

namespace z3::content {
namespace {

// Every glyph has ink inside its own cell, and the one-pixel gaps the loader skips stay empty, so
// no glyph bleeds into a neighbour when the sheet is cut.
TEST(FontSheets, GlyphsStayInsideTheirCells) {
    const FontStyle style{"DejaVuSans-Bold.ttf", 25, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, 1.6, false};
    const FontStyle small{"DejaVuSans-Bold.ttf", 14, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, 1.0, false};
    for (const FontLayout* layout : {&kFontLarge1, &kFontSmall}) {
        Picture sheet;
        std::string error;
        ASSERT_TRUE(RenderFontSheet(*layout, layout == &kFontSmall ? small : style, sheet, error)) << error;
        const int w = layout->cellWidth, h = layout->cellHeight;
        // One leading gap, then one gap after each cell: seven columns 35 wide would give 1 + 7 *
        // 36 = 253.
        ASSERT_EQ(sheet.width, 1 + layout->columns * (w + 1));
        ASSERT_EQ(sheet.height, 1 + layout->rows * (h + 1));
        for (int y = 0; y < sheet.height; ++y) {
            for (int x = 0; x < sheet.width; ++x) {
                if (x % (w + 1) == 0 || y % (h + 1) == 0) {
                    ASSERT_EQ(sheet.Alpha(x, y), 0) << layout->name << " gap at " << x << "," << y;
                }
            }
        }
        for (std::size_t i = 0; i < layout->glyphs.size(); ++i) {
            // Glyphs fill rows left to right. With 7 columns of 35 x 31 cells, glyph 8 is in
            // column 1, row 1, so its origin is 37, 33.
            int ox = 1 + int(i) % layout->columns * (w + 1), oy = 1 + int(i) / layout->columns * (h + 1);
            // A pixel counts as ink only above half alpha, so faint edge pixels add nothing.
            int ink = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) ink += sheet.Alpha(ox + x, oy + y) > 128;
            EXPECT_GT(ink, 4) << layout->name << " glyph '" << layout->glyphs[i] << "' is empty";
        }
    }
}

TEST(FontSheets, MissingFaceIsAnErrorNotACrash) {
    Picture sheet;
    std::string error;
    EXPECT_FALSE(RenderFontSheet(kFontLarge1, {"NoSuchFace.ttf", 20, {}, {}, {}, 0, false}, sheet, error));
    EXPECT_NE(error.find("NoSuchFace.ttf"), std::string::npos);
}

} // namespace
} // namespace z3::content
