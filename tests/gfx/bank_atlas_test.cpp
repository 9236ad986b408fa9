// Picture loading, atlas packing and the banks, on the null backend.
#include <gtest/gtest.h>

#include "gfx/atlas_layout.h"
#include "gfx/graphics_device.h"
#include "gfx/mesh.h"
#include "gfx/texture_bank.h"
#include "image/bmp_writer.h"
#include "platform/null_backend.h"
#include "support/temp_dir.h"

namespace z3 {
namespace {

// Checks how frames are laid out in a texture and how the loaders fill the banks from them. The
// layout tests are pure arithmetic: a size and framing are chosen, a frame is placed, and the
// pixels are packed at those places. The bank tests need a graphics device, so their fixture
// creates one on the null backend, whose stored pixels, vertices and resource counts can be read
// back. Textures, sprite groups and meshes sit in separate global banks and refer to each other by
// name, so a texture must exist before a mesh is made for it. The predicate here accepts every
// size, which leaves the choice to the search alone.
bool AnySize(std::uint32_t, std::uint32_t) { return true; }

// Each row gives the frame size, the frame count and whether a border is asked for, then the
// expected texture and framing. More than one frame gets a border even when none is asked for; gap
// and then no border are the fallbacks when the bordered cells do not fit.
TEST(AtlasLayoutTest, SizeSearchTakesTheFirstFittingSize) {
    struct Case {
        const char* what;
        std::uint32_t fw, fh, n;
        bool border;
        std::uint32_t w, h;
        BorderMode mode;
    };
    // A bordered cell is the frame plus two pixels. That is why 17 frames of 30 need 128 x 256: 64
    // x 256 has only 2 x 8 = 16 cells. 254 + 2 just fills 256, while 255 + 2 does not fit. At 84
    // the cells are 86 wide and 256 holds 2 x 2 of them, too few for 9, so the gap framing with
    // its 3 x 3 is taken.
    const Case cases[] = {
        {"one frame, no border", 16, 16, 1, false, 16, 16, BorderMode::None},
        {"one frame with border", 16, 16, 1, true, 32, 32, BorderMode::Border},
        {"two frames get borders", 16, 16, 2, false, 32, 64, BorderMode::Border},
        // 32-pixel cells: 4 columns x 8 rows is the first size (width outer) holding 17.
        {"17 frames of 30 x 30", 30, 30, 17, false, 128, 256, BorderMode::Border},
        {"a full 254 tile keeps its border", 254, 254, 1, true, 256, 256, BorderMode::Border},
        {"255 wide falls back to no border", 255, 255, 1, true, 256, 256, BorderMode::None},
        {"gap mode when borders leave too few cells", 84, 84, 9, false, 256, 256, BorderMode::Gap},
        {"no border when neither framing fits", 127, 127, 2, false, 128, 256, BorderMode::None},
    };
    for (const Case& c : cases) {
        auto layout = ChooseAtlasLayout(c.fw, c.fh, c.n, c.border, AnySize);
        ASSERT_TRUE(layout) << c.what;
        EXPECT_EQ(layout->texWidth, c.w) << c.what;
        EXPECT_EQ(layout->texHeight, c.h) << c.what;
        EXPECT_EQ(layout->mode, c.mode) << c.what;
    }
    EXPECT_FALSE(ChooseAtlasLayout(300, 10, 1, false, AnySize)) << "wider than any texture";
    // Even without borders a 256 x 256 texture holds only 2 x 2 frames of 100, so ten cannot fit.
    // The search then gives an empty result and no partial layout.
    EXPECT_FALSE(ChooseAtlasLayout(100, 100, 10, false, AnySize)) << "too many frames";
    // The device's own answer counts: a device of square textures only.
    auto square = ChooseAtlasLayout(16, 16, 2, false, [](std::uint32_t w, std::uint32_t h) { return w == h; });
    // Two bordered frames would take 32 x 64, which this predicate refuses. 32 x 32 holds one
    // 18-pixel cell, so the next square size is used.
    ASSERT_TRUE(square);
    EXPECT_EQ(square->texWidth, 64u);
    EXPECT_EQ(square->texHeight, 64u);
}

// Frames are numbered along the rows. Tile and frame are square here, so the same column
// arithmetic serves for the rows.
TEST(AtlasLayoutTest, FramePlacesPerMode) {
    AtlasLayout l{64, 64, 10, 10, 0, 0, BorderMode::None};
    for (BorderMode mode : {BorderMode::None, BorderMode::Gap, BorderMode::Border}) {
        l.mode = mode;
        l.columns = AtlasColumns(mode, 64, 10);
        l.rows = AtlasColumns(mode, 64, 10);
        // Without a border this is index 7 of 6 columns, so row 1, column 1 at pixel 10. With a
        // border the cell pitch is 12 and the frame starts one pixel inside its cell: 12 + 1 = 13.
        const FramePlace p = PlaceFrame(l, l.columns + 1); // second row, second column
        switch (mode) {
        case BorderMode::None: EXPECT_EQ(l.columns, 6u); EXPECT_EQ(p.x, 10u); EXPECT_EQ(p.y, 10u); break;
        case BorderMode::Gap: EXPECT_EQ(l.columns, 5u); EXPECT_EQ(p.x, 12u); EXPECT_EQ(p.y, 12u); break;
        case BorderMode::Border: EXPECT_EQ(l.columns, 5u); EXPECT_EQ(p.x, 13u); EXPECT_EQ(p.y, 13u); break;
        }
    }
}

// Makes a picture of one colour. The size must be one MakeImage32 accepts, because its result is
// used without a check.
Image Filled(std::uint32_t w, std::uint32_t h, std::uint32_t argb) {
    Image image = *MakeImage32(w, h);
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) image.SetPixel32(x, y, argb);
    }
    return image;
}

// The first pixel of frame 0 differs from the rest, so a corner copy can be told from an edge
// copy. The edge checks use row 2, which is row 1 of the frame and clear of that pixel.
TEST(AtlasLayoutTest, BorderRepeatsEdgesTransparentlyAndSeamsJoin) {
    Image a = Filled(4, 4, 0xFF112233u);
    a.SetPixel32(0, 0, 0xFFAABBCCu);
    const ImageList frames{a, Filled(4, 4, 0xFF445566u)};
    const AtlasLayout l = *ChooseAtlasLayout(4, 4, 2, true, AnySize);
    ASSERT_EQ(l.mode, BorderMode::Border);
    // The packed pixels are one flat array, so a row is texWidth long, not the width of the frames
    // in it.
    const auto at = [&](const std::vector<std::uint32_t>& px, std::uint32_t x, std::uint32_t y) { return px[y * l.texWidth + x]; };

    // Cells are 4 + 2 = 6 wide: frame 0 covers x 1 to 4 with borders at 0 and 5, and frame 1 has
    // its border at 6 and its pixels from 7. Border copies keep the colour but have alpha 0.
    const auto plain = PackAtlasPixels(l, frames);
    EXPECT_EQ(at(plain, 1, 1), 0xFFAABBCCu);      // frame 0's first pixel
    EXPECT_EQ(at(plain, 0, 0), 0x00AABBCCu);      // corner copy, transparent
    EXPECT_EQ(at(plain, 5, 2), 0x00112233u);      // right edge copy
    EXPECT_EQ(at(plain, 7, 1), 0xFF445566u);      // frame 1 at (7, 1)
    EXPECT_EQ(at(plain, 6, 2), 0x00445566u);      // frame 1's own left border

    // With joined seams the facing side borders swap edges and stay opaque, so neighbouring frames
    // drawn side by side can be sampled across the join.
    const auto joined = PackAtlasPixels(l, frames, true);
    EXPECT_EQ(at(joined, 5, 2), 0xFF445566u) << "right border takes the next frame's edge";
    EXPECT_EQ(at(joined, 6, 2), 0xFF112233u) << "left border takes the previous frame's edge";
    EXPECT_EQ(at(joined, 0, 2), 0x00112233u) << "no previous frame: own edge";
    EXPECT_EQ(at(joined, 2, 0), 0x00112233u) << "top and bottom are not seams";
}

// Every test gets a new device and releases it afterwards, so bank contents and resource counts do
// not carry over. If the device cannot be made, the failed assertion in SetUp keeps the test body
// from running.
class BankTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CreateGraphicsDeviceOn(CreateNullBackend(640, 480))); }
    void TearDown() override { ReleaseGraphics(); }
    // The cast holds because SetUp put a NullBackend there; the reference must not be used after
    // ReleaseGraphics.
    NullBackend& backend() { return static_cast<NullBackend&>(*g_gfx.backend); }
};

// A new device already has 20 scratch textures in the pool. Emptying the banks must drop
// everything else and leave those 20 again, in the pool and in the backend alike; the backend
// counts would show a handle that outlived its entry.
TEST_F(BankTest, ScratchTexturesComeBackAfterEveryEmptying) {
    EXPECT_EQ(g_texturePool.size(), 20u);
    ASSERT_NE(FindTexture("TEMP_64_2"), nullptr);
    EXPECT_EQ(FindTexture("TEMP_256_3")->texWidth, 256);
    ASSERT_NE(BuildAtlas("SHEET", {Filled(8, 8, 0xFF000000u)}, false, false), nullptr);
    ASSERT_TRUE(CreateSpriteMesh("SHEET", "SHEET", {}));
    RegisterSpriteGroup("SHEET", "SHEET", 1, 0);
    EmptyAllBanks();
    EXPECT_EQ(FindTexture("SHEET"), nullptr);
    EXPECT_EQ(FindSpriteGroup("SHEET"), nullptr);
    EXPECT_EQ(g_meshBank.size(), 0u);
    EXPECT_EQ(g_texturePool.size(), 20u);
    EXPECT_EQ(backend().TextureCount(), 20u) << "emptied textures are released";
    EXPECT_EQ(backend().BufferCount(), 0u);
}

// The name is the key, and a second build under it hands back the first entry unchanged. A caller
// therefore cannot take a non-null result as proof that its own frames were loaded.
TEST_F(BankTest, AtlasEntryAndFirstNameWins) {
    ImageList frames(5, Filled(30, 20, 0xFF808080u));
    TextureEntry* e = BuildAtlas("SHEET", frames, false, true);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->frameCount, 5);
    EXPECT_EQ(e->frameWidth, 30);
    EXPECT_EQ(e->borderMode, BorderMode::Border);
    EXPECT_TRUE(e->dynamic);
    EXPECT_TRUE(backend().FindTexture(e->texture.get())->dynamic);
    TextureEntry* again = BuildAtlas("SHEET", {Filled(8, 8, 0)}, false, false);
    EXPECT_EQ(again, e) << "the entry already under the name is kept";
    EXPECT_EQ(FindTexture("SHEET")->frameWidth, 30);
    // 20 scratch textures and the one sheet.
    EXPECT_EQ(backend().TextureCount(), 21u) << "the dropped duplicate released its texture";
}

TEST_F(BankTest, FailedTextureLeavesNothing) {
    backend().FailTextureCreation(true);
    EXPECT_EQ(BuildAtlas("SHEET", {Filled(8, 8, 0)}, false, false), nullptr);
    EXPECT_EQ(FindTexture("SHEET"), nullptr);
    // Creation has to work again before the next check, so that HUGE fails only because no texture
    // size holds a 300-pixel frame.
    backend().FailTextureCreation(false);
    EXPECT_EQ(BuildAtlas("HUGE", {Filled(300, 300, 0)}, false, false), nullptr);
}

// Rounding each product differs from rounding the sum: here the sum is 124.2 and would give 124,
// not 125. The single frame has no border, so pixel 0 of the texture is its first pixel.
TEST_F(BankTest, GreyCopyRoundsEachProduct) {
    TextureEntry* e = BuildAtlas("G", {Filled(16, 16, 0x80C86432u)}, false, false);
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(MakeGreyTexture(*e));
    // 0.299 x 200 = 59.8 -> 60, 0.587 x 100 = 58.7 -> 59, 0.114 x 50 = 5.7 -> 6: 125, alpha kept.
    EXPECT_EQ(backend().FindTexture(e->greyTexture.get())->pixels[0], 0x807D7D7Du);
    TextureEntry* w = BuildAtlas("W", {Filled(16, 16, 0xFFFFFFFFu)}, false, false);
    ASSERT_TRUE(MakeGreyTexture(*w));
    EXPECT_EQ(backend().FindTexture(w->greyTexture.get())->pixels[0], 0xFFFFFFFFu) << "76 + 150 + 29 capped";
}

// Tiles are cut at 254 pixels so that each fills a 256 texture with its border. 640 = 254 + 254 +
// 132 and 480 = 254 + 226, giving three columns and two rows, numbered along the rows. Each tile
// has a texture, a group and a mesh under the same name.
TEST_F(BankTest, TiledBackgroundOfSixTiles) {
    EXPECT_EQ(LoadTiledImage(Filled(640, 480, 0xFF203040u), "BACK"), 6u);
    for (int t = 0; t < 6; ++t) {
        const std::string name = "BACK" + std::to_string(t);
        const TextureEntry* e = FindTexture(name);
        ASSERT_NE(e, nullptr) << name;
        EXPECT_EQ(e->borderMode, BorderMode::Border);
        EXPECT_EQ(e->frameWidth, t % 3 == 2 ? 132 : 254) << name;
        EXPECT_EQ(e->frameHeight, t / 3 == 1 ? 226 : 254) << name;
        ASSERT_NE(FindSpriteGroup(name), nullptr);
        EXPECT_NE(g_meshBank.Find(name), nullptr);
    }
    EXPECT_EQ(FindTexture("BACK6"), nullptr);
}

TEST_F(BankTest, SpriteGroupFramesAndMeshGeometry) {
    // The last two arguments are the frame count and the first atlas index, so frame 2 has index 4
    // + 2 = 6. No SHEET texture exists here: a group only stores the name.
    const SpriteGroup* g = RegisterSpriteGroup("RUN", "SHEET", 3, 4);
    ASSERT_EQ(g->frames.size(), 3u);
    EXPECT_EQ(g->frames[2].index, 6);
    EXPECT_EQ(g->frames[2].duration, 10);
    EXPECT_EQ(g->frames[2].textureName, "SHEET");

    ASSERT_NE(BuildAtlas("ODD", {Filled(35, 31, 0xFF000000u)}, false, false), nullptr);
    // Centring halves in whole numbers, 35 / 2 = 17 and 31 / 2 = 15, and the far side takes the
    // odd pixel: -17 to 18 is still 35 wide and 15 to -16 still 31 high. The texture is 64 x 32,
    // so u and v stop at the frame's edge and not at 1.
    ASSERT_TRUE(CreateSpriteMesh("ODD", "ODD", {.centred = true}));
    const Mesh* mesh = g_meshBank.Find("ODD");
    const auto* buffer = backend().FindBuffer(mesh->buffer.get());
    ASSERT_NE(buffer, nullptr);
    const TexturedVertex& tl = buffer->textured[0];
    const TexturedVertex& br = buffer->textured[3];
    EXPECT_EQ(tl.x, -17);
    EXPECT_EQ(tl.y, 15);
    EXPECT_EQ(br.x, 18);
    EXPECT_EQ(br.y, -16);
    EXPECT_EQ(tl.nz, -1);
    EXPECT_FLOAT_EQ(br.u, 35.0f / 64);
    EXPECT_FLOAT_EQ(br.v, 31.0f / 32);
    EXPECT_FALSE(CreateSpriteMesh("NONE", "MISSING", {}));
}

// A tiny 8-bit PCX picture, every value written as a run of one.
std::vector<std::uint8_t> Pcx(std::uint16_t w, std::uint16_t h, std::uint8_t value) {
    std::vector<std::uint8_t> b(128, 0);
    b[0] = 10;
    b[1] = 5;
    b[2] = 1;
    b[3] = 8;
    // The header stores the last column and row, hence the minus one. Only the low byte of each
    // size is written, so pictures must stay under 256 pixels.
    b[8] = static_cast<std::uint8_t>(w - 1);
    b[10] = static_cast<std::uint8_t>(h - 1);
    b[65] = 1;
    b[66] = static_cast<std::uint8_t>(w);
    for (int i = 0; i < w * h; ++i) {
        // The top two bits mark a run and the low six give its length. Without this prefix a value
        // of 0xC0 or more would itself be read as a run.
        b.push_back(0xC1);
        b.push_back(value);
    }
    return b;
}

// PIC exists only as BMP and the other pictures only as PCX. The names show which extensions fall
// back to another: JPG, PNG and no extension find the BMP, while a request for PCX or BMP finds
// only that kind. Letter case does not matter.
TEST_F(BankTest, ExtensionOrderAndMasks) {
    test::TempDir dir;
    ASSERT_TRUE(SaveBmp((dir / "PIC.BMP").string(), Filled(4, 2, 0xFF102030u)));
    dir.write("MASK.PCX", Pcx(4, 2, 77));
    dir.write("ONLY.PCX", Pcx(4, 2, 9));
    const std::string base = dir.path().string() + "/";

    struct Case {
        const char* name;
        bool found;
    };
    for (const Case& c : {Case{"PIC.JPG", true}, Case{"pic", true}, Case{"PIC.png", true}, Case{"PIC.PCX", false},
                          Case{"ONLY.pcx", true}, Case{"ONLY.BMP", false}, Case{"NOTHING", false}}) {
        // Starts true so that the check below proves the loader clears it, even when no file is
        // found.
        bool hasAlpha = true;
        auto image = LoadImageFile(base + c.name, hasAlpha);
        EXPECT_EQ(image.has_value(), c.found) << c.name;
        EXPECT_FALSE(hasAlpha) << c.name;
        if (image && image->layout == ImageLayout::Argb32) {
            EXPECT_EQ(image->Pixel32(0, 0), 0xFF102030u) << "BMP made opaque";
        }
    }

    struct MaskCase {
        std::string mask;
        std::uint32_t boost;
        std::uint8_t alpha;
    };
    // The mask value becomes the alpha after the boost is added, capped at 255: 77 + 3 = 80, but
    // 77 + 200 gives 255. An empty name, a bare folder or a bare extension counts as no mask and
    // leaves the picture opaque.
    for (const MaskCase& c : {MaskCase{base + "MASK.PCX", 0, 77}, MaskCase{base + "mask.pcx", 200, 255},
                              MaskCase{base + "MASK.PCX", 3, 80}, MaskCase{base, 0, 255}, MaskCase{base + ".pcx", 0, 255},
                              MaskCase{"", 0, 255}}) {
        auto image = LoadImageWithMask(base + "PIC", c.mask, c.boost);
        ASSERT_TRUE(image) << c.mask;
        // The last pixel of the 4 x 2 picture, so the mask must have been applied to its end.
        EXPECT_EQ(image->Pixel32(3, 1) >> 24, c.alpha) << c.mask << " boost " << c.boost;
    }
    // A transparent pixel stays transparent whatever the boost.
    dir.write("ZERO.PCX", Pcx(4, 2, 0));
    EXPECT_EQ(LoadImageWithMask(base + "PIC", base + "ZERO.PCX", 50)->Pixel32(0, 0) >> 24, 0u);
    // A mask smaller than the picture covers what it has and no more.
    dir.write("SMALL.PCX", Pcx(2, 1, 5));
    auto partial = LoadImageWithMask(base + "PIC", base + "SMALL.PCX", 0);
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->Pixel32(1, 0) >> 24, 5u);
    EXPECT_EQ(partial->Pixel32(3, 1) >> 24, 255u);
}

TEST_F(BankTest, SpriteSheetCutPackedAndRegistered) {
    test::TempDir dir;
    Image sheet = Filled(40, 20, 0xFF000000u);
    for (std::uint32_t x = 0; x < 10; ++x) sheet.SetPixel32(20 + x, 10, 0xFFFF0000u); // third frame, row 1
    ASSERT_TRUE(SaveBmp((dir / "SHEET.BMP").string(), sheet));
    // Seven of the eight cells are used, so the last cell of the second row is left out. The red
    // line lies in column 2 of row 1, which is frame 1 x 4 + 2 = 6.
    SheetGrid grid{.columns = 4, .rows = 2, .count = 7, .frameWidth = 10, .frameHeight = 10};
    ASSERT_TRUE(LoadSpriteSheet(dir.path().string() + "/", "SHEET", ".BMP", "HERO", grid, {.grey = true}));
    const TextureEntry* e = FindTexture("HERO");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->frameCount, 7);
    EXPECT_TRUE(e->greyTexture);
    EXPECT_EQ(FindSpriteGroup("HERO")->frames.size(), 7u);
    const Mesh* mesh = g_meshBank.Find("HERO");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->frameCount, 7u);
    // Frame 6 is row 1, column 2; its first row holds the red line.
    const FramePlace p = PlaceFrame(LayoutOfEntry(*e), 6);
    // The frame has moved from its place in the sheet to one in the atlas, so its position comes
    // from the layout rebuilt from the entry.
    EXPECT_EQ(backend().FindTexture(e->texture.get())->pixels[p.y * e->texWidth + p.x], 0xFFFF0000u);

    // A sheet that cannot be read must not leave a group that names a texture which was never
    // made.
    EXPECT_FALSE(LoadSpriteSheet(dir.path().string() + "/", "MISSING", ".BMP", "GONE", grid, {}));
    EXPECT_EQ(FindSpriteGroup("GONE"), nullptr);
}

} // namespace
} // namespace z3
