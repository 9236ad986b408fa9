// A text drawn on a real OpenGL context (SDL's offscreen driver with Mesa): the right glyphs of the
// sheet, in the right places. Without a context this fails rather than skips.
#include <string>

#include <gtest/gtest.h>

#include "support/offscreen_device.h"
#include "data/game_tables.h"
#include "gfx/font.h"
#include "gfx/graphics_device.h"
#include "gfx/text_mesh.h"
#include "gfx/text_object.h"
#include "gfx/texture_bank.h"
#include "image/bmp_writer.h"
#include "platform/window.h"
#include "support/temp_dir.h"

namespace z3 {
namespace {

// Every cell of the sheet in its own colour, so that a pixel tells which glyph was drawn.
std::uint32_t CellColour(std::uint32_t glyph) { return 0xFF000080u | (glyph * 3) << 16 | (255 - glyph * 3) << 8; }

TEST(TextPixel, GlyphsLandWhereTheTextPutsThem) {
    std::unique_ptr<Window> window;
    ASSERT_TRUE(test::OpenOffscreenDevice(window, "text pixel test"));

    test::TempDir dir;
    GameTables saved = g_tables;
    const FontLayout& small = kFontLayouts[3];
    auto sheet = MakeImage32(1 + 17 * small.columns, 1 + 24 * small.rows);
    ASSERT_TRUE(sheet);
    for (std::uint32_t glyph = 0; glyph < small.characters.size(); ++glyph) {
        std::uint32_t x0 = 1 + 17 * (glyph % small.columns), y0 = 1 + 24 * (glyph / small.columns);
        for (std::uint32_t y = 0; y < 23; ++y) {
            for (std::uint32_t x = 0; x < 16; ++x) sheet->SetPixel32(x0 + x, y0 + y, CellColour(glyph));
        }
    }
    ASSERT_TRUE(SaveBmp((dir / "SMALL.bmp").string(), *sheet));
    g_tables.textureFolder[small.catalogueEntry] = dir.path().string() + "/";
    g_tables.textureFileName[small.catalogueEntry] = "SMALL";
    g_tables.textureMaskFileName[small.catalogueEntry] = "";
    ASSERT_TRUE(LoadFont(small));

    TextObject text;
    text.screenSpace = true;
    text.alwaysBlend = false;
    text.Place(100, 100);
    text.SetFont("FONT-3");
    text.SetMeshName("PIXEL-TEXT");
    ASSERT_NE(CreateTextMesh("PIXEL-TEXT", "FONT-3"), nullptr);
    text.SetText("A b");
    RenderFrame([&] { text.Draw(); });
    auto shot = CaptureScreen(false);
    ASSERT_TRUE(shot);

    // Quads start at the position and hang below it, 16 pixels a character.
    EXPECT_EQ(shot->Pixel32(108, 112) & 0xFFFFFFu, CellColour(0) & 0xFFFFFFu);  // A
    EXPECT_EQ(shot->Pixel32(124, 112) & 0xFFFFFFu, 0u);                           // the space
    EXPECT_EQ(shot->Pixel32(140, 112) & 0xFFFFFFu, CellColour(27) & 0xFFFFFFu); // b
    EXPECT_EQ(shot->Pixel32(108, 97) & 0xFFFFFFu, 0u);                            // above the line
    EXPECT_EQ(shot->Pixel32(108, 126) & 0xFFFFFFu, 0u);                           // below the cell

    EmptyAllBanks();
    g_tables = saved;
    ReleaseGraphics();
}

} // namespace
} // namespace z3
