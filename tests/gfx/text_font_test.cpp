/*
 * Follows text from font sheets to draw calls: sheets are packed into atlases, characters are
 * mapped to glyph numbers, glyph numbers are laid out as vertices, and a text object turns its
 * string into a mesh when it is drawn. The fixture writes its own sheets and points the global
 * catalogue at them, but loads nothing, so a test can alter the catalogue before it calls
 * LoadFonts. The layout tests need no device, because LayOutText works from an atlas description
 * and frame numbers alone.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/game_tables.h"
#include "gfx/font.h"
#include "gfx/graphics_device.h"
#include "gfx/text_mesh.h"
#include "gfx/text_object.h"
#include "gfx/texture_bank.h"
#include "image/bmp_writer.h"
#include "support/temp_dir.h"

namespace z3 {
namespace {

// The four font sheets drawn in a temporary folder and named by the texture catalogue, on the
// bookkeeping backend.
class TextFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateGraphicsDeviceOn(CreateNullBackend(640, 480)));
        // Kept before the loop below overwrites catalogue entries in the global tables; TearDown
        // puts the copy back.
        savedTables_ = g_tables;
        const std::string folder = dir_.path().string() + "/";
        for (const FontLayout& f : kFontLayouts) {
            std::string file = std::string("SHEET") + std::to_string(f.catalogueEntry);
            WriteSheet(folder + file + ".bmp", f);
            g_tables.textureFolder[f.catalogueEntry] = folder;
            g_tables.textureFileName[f.catalogueEntry] = file;
            g_tables.textureMaskFileName[f.catalogueEntry] = "";
        }
    }
    void TearDown() override {
        // The banks go first, while the backend that made the buffers held by their meshes still
        // exists.
        EmptyAllBanks();
        g_tables = savedTables_;
        ReleaseGraphics();
    }
    static void WriteSheet(const std::string& path, const FontLayout& f) {
        // One separating pixel precedes the first cell and one follows each cell, so two columns
        // of width 35 need 1 + 2 x 36 = 73 pixels.
        auto sheet = MakeImage32(1 + (f.cellWidth + 1u) * f.columns, 1 + (f.cellHeight + 1u) * f.rows);
        ASSERT_TRUE(sheet);
        for (std::uint32_t y = 0; y < sheet->height; ++y) {
            for (std::uint32_t x = 0; x < sheet->width; ++x) sheet->SetPixel32(x, y, 0xFF000000u | (x * 7 + y));
        }
        ASSERT_TRUE(SaveBmp(path, *sheet));
    }
    // Gives 0 for a missing mesh, for one that is not a text mesh and for one without a buffer, so
    // 0 means that nothing is built.
    static std::uint32_t VertexCount(const std::string& meshName) {
        auto* mesh = dynamic_cast<TextMesh*>(g_meshBank.Find(meshName));
        return mesh && mesh->buffer ? mesh->verticesPerFrame : 0;
    }
    // A running total, so tests compare it with a value taken just before the draw in question.
    static std::uint64_t Draws() { return g_gfx.backend->counters().draws; }

    // A text object with its own mesh on the font's texture.
    static std::unique_ptr<TextObject> MakeText(const std::string& font, const std::string& meshName,
                                                const std::string& text) {
        // The mesh is created empty under the name the object already holds. SetText only marks it
        // for rebuilding; the vertices are made in Draw.
        auto t = std::make_unique<TextObject>();
        t->SetFont(font);
        t->SetMeshName(meshName);
        EXPECT_NE(CreateTextMesh(meshName, font), nullptr);
        t->SetText(text);
        return t;
    }

    test::TempDir dir_;
    GameTables savedTables_;
};

TEST_F(TextFontTest, FontsPackIntoOneAtlasEach) {
    LoadFonts();
    const TextureEntry* large = FindTexture("FONT-1");
    const TextureEntry* small = FindTexture("FONT-3");
    ASSERT_NE(large, nullptr);
    ASSERT_NE(small, nullptr);
    // 47 cells of 35 x 31 do not fit 256 x 256 with two border pixels (42 places), with one they do.
    EXPECT_EQ(large->borderMode, BorderMode::Gap);
    // With one-pixel gaps 7 columns take 1 + 7 x 36 = 253 pixels and 7 rows take 1 + 7 x 32 = 225,
    // which gives 49 places for the 47 cells.
    EXPECT_EQ(large->texWidth, 256);
    EXPECT_EQ(large->texHeight, 256);
    EXPECT_EQ(small->borderMode, BorderMode::Border);
    EXPECT_EQ(small->texWidth, 256);
    EXPECT_EQ(small->texHeight, 256);
    for (const char* name : {"FONT-1", "FONT-2", "FONT-SHADOW-1", "FONT-3"}) {
        const Font* font = FindFont(name);
        ASSERT_NE(font, nullptr) << name;
        EXPECT_EQ(font->cellWidth, font->nominalWidth);
        ASSERT_NE(FindSpriteGroup(name), nullptr);
        EXPECT_EQ(FindSpriteGroup(name)->frames.size(), font->glyphs.size());
    }
    EXPECT_EQ(FindFont("FONT-3")->cellHeight, 23);
    EmptyAllBanks();
    EXPECT_EQ(FindFont("FONT-1"), nullptr);
}

TEST_F(TextFontTest, CharacterMapsFollowTheGlyphOrder) {
    LoadFonts();
    struct Case { const char* font; char c; std::int32_t glyph; };
    // A glyph number is the character's place in its own font, so it differs between fonts: '0' is
    // 26 where digits follow the capitals, but 52 in FONT-3, where small letters come between. -1
    // marks a character the font lacks. '\xA7' is negative where char is signed, which a lookup by
    // character code has to allow for.
    for (Case k : {Case{"FONT-1", 'A', 0}, Case{"FONT-1", 'Z', 25}, Case{"FONT-1", '0', 26}, Case{"FONT-1", '\'', 36},
                   Case{"FONT-2", '>', 46}, Case{"FONT-SHADOW-1", '?', 40}, Case{"FONT-3", 'a', 26},
                   Case{"FONT-3", '0', 52}, Case{"FONT-3", '\'', 62}, Case{"FONT-3", '(', 73},
                   Case{"FONT-3", '-', 75}, Case{"FONT-3", '\xA7', 76}, Case{"FONT-1", 'a', -1},
                   Case{"FONT-1", '(', -1}, Case{"FONT-1", '\xA7', -1}, Case{"FONT-3", ' ', -1},
                   Case{"FONT-3", '~', -1}}) {
        const Font& font = *FindFont(k.font);
        const Glyph* g = font.Find(k.c);
        EXPECT_EQ(FontHasGlyph(font, k.c), k.glyph >= 0) << k.font << " " << k.c;
        if (g && k.glyph >= 0) {
            EXPECT_EQ(g->glyphNumber, k.glyph) << k.font << " " << k.c;
            EXPECT_EQ(g->groupName, k.font);
        }
    }
    Font f;
    MapGlyphs(f, "G", "AB", 0);
    // Numbers count up from the last argument, so this call offers B as 10 and C as 11; B already
    // has 1 and keeps it.
    MapGlyphs(f, "H", "BC", 10);
    EXPECT_EQ(f.Find('B')->glyphNumber, 1); // the first mapping stays
    EXPECT_EQ(f.Find('C')->glyphNumber, 11);
}

TEST_F(TextFontTest, AMissingSheetLeavesOnlyThatFontOut) {
    // Must come after SetUp has filled the catalogue and before LoadFonts reads it.
    g_tables.textureFileName[18] = "NOSUCHSHEET";
    LoadFonts();
    EXPECT_EQ(FindFont("FONT-SHADOW-1"), nullptr);
    EXPECT_NE(FindFont("FONT-1"), nullptr);
    auto t = MakeText("FONT-SHADOW-1", "SHADOW-TEXT", "HELLO");
    std::uint64_t before = Draws();
    t->Draw();
    EXPECT_EQ(Draws(), before);
}

TEST(TextLayout, GlyphsAndSpacesAdvanceByTheCellWidth) {
    AtlasLayout atlas{256, 256, 35, 31, 7, 7, BorderMode::Gap};
    const std::int32_t text[] = {0, kSpaceFrame, 1}; // "A B"
    // Three advances of 35 make 105, so the line starts at -52.5, A ends at -17.5 and the space
    // carries B to 17.5. The space takes width but no vertices, which leaves 2 x 6 = 12.
    auto v = LayOutText(atlas, text, {1.0f, true, false, false});
    ASSERT_EQ(v.size(), 12u);
    EXPECT_FLOAT_EQ(v[0].x, -52.5f); // total 105, centred
    EXPECT_FLOAT_EQ(v[2].x, -17.5f);
    EXPECT_FLOAT_EQ(v[6].x, 17.5f); // B after the space
    EXPECT_FLOAT_EQ(v[1].y, 0.0f);   // hangs below the position
    EXPECT_FLOAT_EQ(v[0].y, -31.0f);
    // Glyph 1 sits at (37, 1) with one-pixel gaps: its texture rectangle.
    EXPECT_FLOAT_EQ(v[7].u, 37.0f / 256.0f);
    EXPECT_FLOAT_EQ(v[7].v, 1.0f / 256.0f);
    EXPECT_FLOAT_EQ(v[8].u, 72.0f / 256.0f);
    // The cell runs from 37 to 37 + 35 = 72 across and from 1 to 1 + 31 = 32 down.
    EXPECT_FLOAT_EQ(v[6].v, 32.0f / 256.0f);
    for (const auto& vertex : v) {
        EXPECT_EQ(vertex.z, 0.0f);
        EXPECT_EQ(vertex.nz, -1.0f);
    }

    auto centred = LayOutText(atlas, text, {0.5f, false, true, false});
    EXPECT_FLOAT_EQ(centred[1].y, 15.5f);
    EXPECT_FLOAT_EQ(centred[0].y, -15.5f);
    // Not centred across, B starts after A's 35 and half a cell of 17.5.
    EXPECT_FLOAT_EQ(centred[6].x, 52.5f); // a half-width space
    EXPECT_TRUE(LayOutText(atlas, std::vector<std::int32_t>(5, kSpaceFrame), {}).empty());
}

TEST(TextLayout, DoubleSidedGlyphsHaveABackFace) {
    AtlasLayout atlas{256, 256, 16, 23, 14, 10, BorderMode::Border};
    const std::int32_t text[] = {3};
    auto v = LayOutText(atlas, text, {1.0f, false, false, true});
    ASSERT_EQ(v.size(), 12u);
    // Twice the signed area of the triangle starting at vertex i; its sign tells which way the
    // corners run. Vertices 0 to 5 are the front and 6 to 11 the back, so a front triangle and the
    // one six further on must differ in sign.
    auto winding = [&](std::size_t i) {
        return (v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) - (v[i + 1].y - v[i].y) * (v[i + 2].x - v[i].x);
    };
    for (std::size_t front : {0u, 3u}) {
        EXPECT_LT(winding(front) * winding(front + 6), 0.0f) << front;
        EXPECT_NE(winding(front), 0.0f);
    }
}

TEST_F(TextFontTest, MeshIsRebuiltOnlyForANewDrawableText) {
    LoadFonts();
    auto t = MakeText("FONT-1", "GAME-INFO-TEXT1", "A B");
    std::uint64_t before = Draws();
    t->Draw();
    EXPECT_EQ(VertexCount("GAME-INFO-TEXT1"), 12u);
    EXPECT_EQ(Draws(), before + 1);
    EXPECT_FALSE(t->rebuild);

    t->SetFont("FONT-3"); // the font alone does not rebuild
    EXPECT_FALSE(t->rebuild);
    t->SetText("A B");
    EXPECT_FALSE(t->rebuild);
    t->SetText("ab"); // not in the large font: the old mesh stays, undrawn this frame
    before = Draws();
    // Back to the large font before drawing: Draw uses the font set at that moment, and FONT-1 has
    // no small letters.
    t->SetFont("FONT-1");
    t->Draw();
    EXPECT_EQ(Draws(), before);
    EXPECT_EQ(VertexCount("GAME-INFO-TEXT1"), 12u);
    t->Draw(); // and shown again later, as it was
    EXPECT_EQ(Draws(), before + 1);

    auto small = MakeText("FONT-3", "GAME-INFO-TEXT2", "ab");
    small->doubleSided = true;
    small->Draw();
    // Two glyphs of six vertices, each with a front and a back.
    EXPECT_EQ(VertexCount("GAME-INFO-TEXT2"), 24u);

    auto blank = MakeText("FONT-1", "GAME-INFO-TEXT3", "   ");
    before = Draws();
    blank->Draw();
    EXPECT_EQ(VertexCount("GAME-INFO-TEXT3"), 0u);
    EXPECT_EQ(Draws(), before);
    // Spaces still count in the bounds, 3 x 35 = 105, though they build no mesh.
    EXPECT_EQ(blank->TextBounds(3).width, 105);

    t.reset(); // the object takes its mesh with it
    EXPECT_EQ(g_meshBank.Find("GAME-INFO-TEXT1"), nullptr);
    EXPECT_NE(g_meshBank.Find("GAME-INFO-TEXT2"), nullptr);
}

TEST_F(TextFontTest, TextsBeyondSixteenBitVertexCountsAreRefused) {
    LoadFonts();
    TextMesh* mesh = CreateTextMesh("LONG", "FONT-1");
    // At six vertices a glyph, 10922 glyphs make 65532, which still fits in 16 bits; one more
    // makes 65538.
    std::vector<std::int32_t> frames(10922, 0);
    EXPECT_TRUE(BuildTextMesh(*mesh, "FONT-1", frames, {}));
    EXPECT_EQ(mesh->verticesPerFrame, 65532u);
    frames.push_back(0);
    EXPECT_FALSE(BuildTextMesh(*mesh, "FONT-1", frames, {}));
    // A refused build also drops the buffer of the earlier successful one, so the old text does
    // not stay on the mesh.
    EXPECT_FALSE(mesh->buffer);
    EXPECT_FALSE(BuildTextMesh(*mesh, "NO-TEXTURE", frames, {}));
}

TEST_F(TextFontTest, BoundsMeasureCellsTimesCharactersAtTheCurrentScale) {
    LoadFonts();
    TextObject t;
    t.SetFont("FONT-1");
    EXPECT_EQ(t.TextBounds(3), ObjectRect{}); // no text
    t.SetText("HELLO");
    // The size covers the first n characters, limited to the text's length, but centring uses the
    // whole text: with n = 2 the width is 70 while the left edge is -175 / 2, cut to -87. At scale
    // 150, n = 99 counts as 5 and 262.5 becomes 262. With n = 0 the size is empty, yet the centred
    // offset remains.
    struct Case { std::int32_t scale, scaleY; bool cx, cy; std::size_t n; ObjectRect want; };
    for (Case c : {Case{100, 100, false, false, 5, {0, 0, 175, 31}}, Case{100, 100, true, true, 2, {-87, -15, 70, 31}},
                   Case{150, 100, true, false, 99, {-131, 0, 262, 31}}, Case{100, 50, false, true, 0, {0, -7, 0, 0}}}) {
        t.scale.Set(c.scale);
        t.scaleY.Set(c.scaleY);
        t.centreX = c.cx;
        t.centreY = c.cy;
        EXPECT_EQ(t.TextBounds(c.n), c.want) << c.scale << " " << c.n;
    }
    t.SetFont("FONT-9");
    EXPECT_EQ(t.TextBounds(5), ObjectRect{});
}

} // namespace
} // namespace z3
