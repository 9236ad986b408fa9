// What the renderer's states look like on a real OpenGL context (SDL's offscreen driver with
// Mesa). Without a working context every test here fails: a skipped pixel test hides a broken
// renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "support/offscreen_device.h"
#include "gfx/graphics_device.h"
#include "gfx/mesh.h"
#include "gfx/renderer.h"
#include "gfx/screen_object.h"
#include "gfx/texture_bank.h"
#include "platform/window.h"

namespace z3 {
namespace {

// Signed channels, so that two colours can be subtracted without wrapping round.
struct Rgb {
    int r, g, b;
};

// The alpha in the top byte is dropped; the tests compare colours only.
Rgb RgbOf(std::uint32_t argb) {
    return {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF), static_cast<int>(argb & 0xFF)};
}

// The caller names its case in what, because the failing line here is the same for all of them.
void ExpectNear(Rgb got, Rgb want, int tolerance, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

// Opens a fresh device for each test and offers helpers that build one-colour sprites, draw them
// and read pixels back. Meshes and textures share one name, by which Draw() finds both.
class PixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::OpenOffscreenDevice(window_, "pixel test"));
        // With a back buffer of exactly this size one screen unit is one pixel, which the
        // coordinates in the tests rely on.
        ASSERT_EQ(g_gfx.backBufferW, 640u);
        ASSERT_EQ(g_gfx.backBufferH, 480u);
    }
    void TearDown() override {
        // The graphics resources go first, while the window they were made with still exists.
        ReleaseGraphics();
        window_.reset();
    }

    // A one-frame texture of 16 x 16 pixels of one colour, with its sprite mesh (anchor top-left).
    static void MakeSolid(const std::string& name, std::uint32_t argb, bool grey = false) {
        auto image = MakeImage32(16, 16);
        ASSERT_TRUE(image);
        for (std::uint32_t y = 0; y < 16; ++y) {
            for (std::uint32_t x = 0; x < 16; ++x) image->SetPixel32(x, y, argb);
        }
        ImageList frames{*image};
        TextureEntry* entry = BuildAtlas(name, frames, false, false);
        ASSERT_NE(entry, nullptr);
        // Colour modes 5 to 8 work on the grey copy instead of the texture itself.
        if (grey) {
            ASSERT_TRUE(MakeGreyTexture(*entry));
        }
        ASSERT_TRUE(CreateSpriteMesh(name, name, {}));
    }

    // Scale is in percent, so 100 shows a frame at its own size. Blending is off here so that a
    // test sees only the blending it asks for.
    static RenderAttributes ScreenSprite(float x, float y, float scale = 100) {
        RenderAttributes a;
        a.x = x;
        a.y = y;
        a.screenSpace = true;
        a.scaleX = a.scaleY = a.scaleZ = scale;
        a.alwaysBlend = false;
        return a;
    }

    static void Draw(const std::string& name, const RenderAttributes& a) {
        // DrawMesh() takes no attributes as arguments; they have to be in this global before the
        // call.
        g_renderAttributes = a;
        const Mesh* mesh = g_meshBank.Find(name);
        ASSERT_NE(mesh, nullptr);
        EXPECT_TRUE(DrawMesh(*mesh, FindTexture(name), 0));
    }

    // The background (the whole screen in one colour), then the object over it at (100, 100).
    static Rgb DrawOver(std::uint32_t background, std::uint32_t texture, const RenderAttributes& object,
                        bool grey = false) {
        MakeSolid("BACK", background);
        MakeSolid("OBJECT", texture, grey);
        RenderFrame([&] {
            // 4000 percent of 16 pixels is 640, enough to cover the 640 x 480 screen.
            Draw("BACK", ScreenSprite(0, 0, 4000));
            Draw("OBJECT", object);
        });
        auto shot = CaptureScreen(false);
        // An ASSERT cannot be used in a function that returns a value, hence the check and the
        // early return.
        EXPECT_TRUE(shot);
        if (!shot) return {};
        // Frees the names BACK and OBJECT, which the next call builds again in other colours.
        EmptyAllBanks();
        // The middle of the 16 x 16 object, clear of its edges, where filtering or rounding could
        // mix in the background.
        return RgbOf(shot->Pixel32(108, 108));
    }

    std::unique_ptr<Window> window_;
};

// Mode 1 replaces or mixes, mode 2 adds to the background and mode 3 subtracts from it, each cut
// off at 0 and 255. Always blending weights the texture by its alpha, about one half: mode 1 gives
// 100 + 50 = 150 in red, mode 2 gives 100 + 100 = 200 and mode 3 gives 100 - 100 = 0.
TEST_F(PixelTest, BlendModesOverAKnownBackground) {
    struct Case {
        int mode;
        bool alwaysBlend;
        Rgb want;
    };
    // Texture (200, 50, 0) with alpha 128 over (100, 100, 100).
    const Case cases[] = {
        {1, false, {200, 50, 0}},  {1, true, {150, 75, 50}},   {2, false, {255, 150, 100}},
        {2, true, {200, 125, 100}}, {3, false, {0, 50, 100}}, {3, true, {0, 75, 100}},
    };
    for (const Case& c : cases) {
        RenderAttributes a = ScreenSprite(100, 100);
        a.blendMode = c.mode;
        a.alwaysBlend = c.alwaysBlend;
        // Keeps the alpha test out of it, so the result depends on blending alone.
        a.alphaTest = false;
        ExpectNear(DrawOver(0xFF646464u, 0x80C83200u, a), c.want, 2,
                   "blend mode " + std::to_string(c.mode) + (c.alwaysBlend ? " always blending" : " opaque"));
    }
}

// Mode 0 leaves the texture alone; 1 mixes in the colour by its alpha, 2 adds it, 3 multiplies by
// it and 4 doubles that product. Modes 5 to 8 do the same to the grey copy. In red, mode 1 gives
// 100 + 32 = 132, mode 3 gives 200 * 64 / 255 = 50, and mode 7 gives 125 * 64 / 255 = 31.
TEST_F(PixelTest, ColourModesOnTextureAndGreyCopy) {
    // Texture (200, 100, 50); colour alpha 128, (64, 128, 192). Grey copy: 60 + 59 + 6 = 125.
    const Rgb want[9] = {{200, 100, 50}, {132, 114, 121}, {255, 228, 242}, {50, 50, 38},  {100, 100, 75},
                         {94, 126, 159}, {189, 253, 255}, {31, 63, 94},    {63, 125, 188}};
    for (int mode = 0; mode <= 8; ++mode) {
        RenderAttributes a = ScreenSprite(100, 100);
        a.colour = 0x804080C0u;
        a.colourMode = mode;
        ExpectNear(DrawOver(0xFF000000u, 0xFFC86432u, a, true), want[mode], 2, "colour mode " + std::to_string(mode));
    }
}

// A brightness of 100 is worth about 127 of 255 and 200 is worth the full range: 200 - 127 = 73 in
// red, 100 + 127 = 227 in green.
TEST_F(PixelTest, BrightnessAddsOrSubtractsAGrey) {
    const struct {
        float brightness;
        Rgb want;
    } cases[] = {{-100, {73, 0, 0}}, {100, {255, 227, 177}}, {200, {255, 255, 255}}};
    for (const auto& c : cases) {
        RenderAttributes a = ScreenSprite(100, 100);
        a.brightness = c.brightness;
        ExpectNear(DrawOver(0xFF000000u, 0xFFC86432u, a), c.want, 1, "brightness " + std::to_string(c.brightness));
    }
    // With a colour mode the brightness goes on the next stage.
    RenderAttributes a = ScreenSprite(100, 100);
    // The texture is halved to (100, 50, 25) and then gains 127. The other order would cut red off
    // at 255 first and end near (128, 114, 89).
    a.colour = 0xFF808080u;
    a.colourMode = 3;
    a.brightness = 100;
    ExpectNear(DrawOver(0xFF000000u, 0xFFC86432u, a), {227, 177, 152}, 2, "modulate then brighten");
}

// Blending is not requested here, so an opacity below 100 has to switch it on by itself. Over
// black the result is the opacity's share of 255: 99 percent gives 252. At 100 the tolerance is 0,
// since nothing may be mixed in.
TEST_F(PixelTest, OpacityBelowFullBlendsWithMaterialAlpha) {
    RenderAttributes a = ScreenSprite(100, 100);
    a.opacity = 100;
    ExpectNear(DrawOver(0xFF000000u, 0xFFFFFFFFu, a), {255, 255, 255}, 0, "opacity 100");
    a.opacity = 99;
    ExpectNear(DrawOver(0xFF000000u, 0xFFFFFFFFu, a), {252, 252, 252}, 1, "opacity 99");
    a.opacity = 50;
    ExpectNear(DrawOver(0xFF000000u, 0xFFFFFFFFu, a), {128, 128, 128}, 1, "opacity 50");
}

TEST_F(PixelTest, AlphaTestDropsTransparentPixels) {
    // Additive drawing ignores alpha, so only the alpha test keeps a transparent texel out.
    for (bool test : {false, true}) {
        RenderAttributes a = ScreenSprite(100, 100);
        // The texel is (100, 0, 0) with alpha 0, so adding it turns a red of 50 into 150 unless
        // the test drops it.
        a.blendMode = 2;
        a.alphaTest = test;
        Rgb want = test ? Rgb{50, 50, 50} : Rgb{150, 50, 50};
        ExpectNear(DrawOver(0xFF323232u, 0x00640000u, a), want, 1, test ? "alpha test on" : "alpha test off");
    }
}

TEST_F(PixelTest, StencilMaskLimitsMaskedDrawing) {
    MakeSolid("WRITER", 0xFF000000u);
    MakeSolid("RED", 0xFFFF0000u);
    RenderFrame([&] {
        // The writer covers 100..115 and must be drawn before the masked sprite, which is kept
        // only where the writer has been. It shows black, so red at (108, 108) can only come from
        // the masked sprite.
        RenderAttributes writer = ScreenSprite(100, 100);
        writer.stencilWriter = true;
        writer.colourMode = 3;
        writer.colour = 0xFF000000u;
        Draw("WRITER", writer);
        RenderAttributes masked = ScreenSprite(80, 80, 400); // covers 80..143
        masked.stencilMasked = true;
        Draw("RED", masked);
        RenderAttributes plain = ScreenSprite(300, 300);
        Draw("RED", plain); // no mask: drawn anywhere
    });
    auto shot = CaptureScreen(false);
    ASSERT_TRUE(shot);
    EXPECT_EQ(RgbOf(shot->Pixel32(108, 108)).r, 255) << "inside the mask";
    // This point and (90, 90) lie within the large red sprite but beyond the writer, one on either
    // side of it.
    EXPECT_EQ(RgbOf(shot->Pixel32(130, 130)).r, 0) << "outside the mask";
    EXPECT_EQ(RgbOf(shot->Pixel32(90, 90)).r, 0) << "outside the mask";
    EXPECT_EQ(RgbOf(shot->Pixel32(308, 308)).r, 255) << "unmasked object";
}

// The pixels an object covers: the bounding box of everything not black.
struct Box {
    // Starts inside out, so the first lit pixel sets all four sides; with none lit, x1 and y1 stay
    // -1. Both ends are inclusive, so the width is x1 - x0 + 1.
    int x0 = 10000, y0 = 10000, x1 = -1, y1 = -1;
};
Box LitBox(const Image& shot) {
    Box b;
    for (std::uint32_t y = 0; y < shot.height; ++y) {
        for (std::uint32_t x = 0; x < shot.width; ++x) {
            // The alpha byte is masked off because captured black is opaque and would not compare
            // as 0.
            if ((shot.Pixel32(x, y) & 0xFFFFFF) == 0) continue;
            b.x0 = std::min(b.x0, static_cast<int>(x));
            b.y0 = std::min(b.y0, static_cast<int>(y));
            b.x1 = std::max(b.x1, static_cast<int>(x));
            b.y1 = std::max(b.y1, static_cast<int>(y));
        }
    }
    return b;
}

TEST_F(PixelTest, ScreenSpaceMatchesCameraAtReferenceDepth) {
    MakeSolid("WHITE", 0xFFFFFFFFu);
    // A camera at the origin looking along +z whose field of view makes one unit one pixel at
    // depth 500, the depth the match boards use.
    const float depth = 500;
    // Half the field of view has the tangent 240 / 500, so 240 units above the axis at depth 500
    // meet the top edge of the screen.
    const glm::mat4 proj = PerspectiveFovLH(2 * std::atan(240.0f / depth), 640.0f / 480.0f, 1.0f, 10000.0f);
    SetCamera(proj, proj, glm::mat4(1.0f));

    RenderAttributes a = ScreenSprite(200, 150, 200);
    RenderFrame([&] { Draw("WHITE", a); });
    auto flat = CaptureScreen(false);
    // The same attributes are drawn again with only the space and depth changed, so a difference
    // can come only from the camera path.
    a.screenSpace = false;
    a.z = depth;
    RenderFrame([&] { Draw("WHITE", a); });
    auto seen = CaptureScreen(false);
    ASSERT_TRUE(flat && seen);
    Box f = LitBox(*flat), s = LitBox(*seen);
    EXPECT_EQ(f.x0, 200);
    // 16 pixels at 200 percent make 32, from 200 to 231 inclusive.
    EXPECT_EQ(f.x1, 231);
    EXPECT_EQ(f.y1 - f.y0, 31);
    EXPECT_NEAR(s.x0, f.x0, 1);
    EXPECT_NEAR(s.y0, f.y0, 1);
    EXPECT_NEAR(s.x1, f.x1, 1);
    EXPECT_NEAR(s.y1, f.y1, 1);
    // Further away it shrinks towards the centre.
    a.z = 2 * depth;
    RenderFrame([&] { Draw("WHITE", a); });
    auto far = CaptureScreen(false);
    ASSERT_TRUE(far);
    Box d = LitBox(*far);
    EXPECT_NEAR(d.x1 - d.x0 + 1, 16, 1);
    // The left edge is 120 pixels from the centre at 320; at twice the depth that halves to 60, so
    // it moves to 260.
    EXPECT_NEAR(d.x0, 320 - (320 - 200) / 2, 1);
}

// The left half is red and the right half blue. The flipped copy must stay in its own place and
// show blue on its left, so flipping turns the frame within its rectangle and does not swing it
// about the anchor.
TEST_F(PixelTest, FlippedSpriteMirrorsItsFrame) {
    auto image = MakeImage32(16, 16);
    ASSERT_TRUE(image);
    for (std::uint32_t y = 0; y < 16; ++y) {
        for (std::uint32_t x = 0; x < 16; ++x) image->SetPixel32(x, y, x < 8 ? 0xFFFF0000u : 0xFF0000FFu);
    }
    ImageList frames{*image};
    ASSERT_NE(BuildAtlas("HALF", frames, false, false), nullptr);
    ASSERT_TRUE(CreateSpriteMesh("HALF", "HALF", {}));
    RenderAttributes a = ScreenSprite(100, 100);
    RenderFrame([&] {
        Draw("HALF", a);
        a.x = 200;
        a.flipX = true;
        Draw("HALF", a);
    });
    auto shot = CaptureScreen(false);
    ASSERT_TRUE(shot);
    EXPECT_EQ(RgbOf(shot->Pixel32(102, 108)).r, 255);
    EXPECT_EQ(RgbOf(shot->Pixel32(202, 108)).b, 255);
}

// A frame drawn at its own size on pixel corners is sampled point for point (it is cheaper on a
// CPU rasteriser); that is only right when every pixel shows exactly its own texel, mirrored,
// centred on its anchor or not. A picture whose neighbouring texels all differ shows any slip.
TEST_F(PixelTest, AFrameDrawnPixelForPixelShowsEachTexelAsItIs) {
    auto image = MakeImage32(32, 32);
    ASSERT_TRUE(image);
    // Scatters the position over all three colour channels; unsigned overflow in the product is
    // well defined and harmless. The alpha is full so that nothing is blended or dropped.
    const auto texel = [](std::uint32_t x, std::uint32_t y) { return 0xFF000000u | ((x * 97 + y * 61 + 1) * 2654435761u >> 8 & 0xFFFFFFu); };
    for (std::uint32_t y = 0; y < 32; ++y)
        for (std::uint32_t x = 0; x < 32; ++x) image->SetPixel32(x, y, texel(x, y));
    ImageList frames{*image};
    ASSERT_NE(BuildAtlas("NOISE", frames, false, false), nullptr);
    ASSERT_TRUE(CreateSpriteMesh("NOISE", "NOISE", {}));
    SpriteMeshOptions centred;
    centred.centred = true;
    ASSERT_NE(BuildAtlas("NOISE-CENTRED", frames, false, false), nullptr);
    ASSERT_TRUE(CreateSpriteMesh("NOISE-CENTRED", "NOISE-CENTRED", centred));
    RenderFrame([&] {
        RenderAttributes a = ScreenSprite(100, 100);
        Draw("NOISE", a);
        a.x = 200;
        a.flipX = true;
        Draw("NOISE", a);
        // The anchor is in the middle of the 32 pixels, so 316 - 16 = 300 is the left edge, and
        // the rows are the same as for the other two.
        Draw("NOISE-CENTRED", ScreenSprite(316, 116));
    });
    auto shot = CaptureScreen(false);
    ASSERT_TRUE(shot);
    // A frame hanging from y = 100 covers the rows from 101 on.
    const std::uint32_t top = 101;
    // Counting gives a single message in place of up to 3072, one for each pixel of the three
    // sprites.
    int wrong = 0;
    for (std::uint32_t y = 0; y < 32; ++y) {
        for (std::uint32_t x = 0; x < 32; ++x) {
            // The captured alpha is forced to full, so only the colours are compared.
            wrong += (shot->Pixel32(100 + x, top + y) | 0xFF000000u) != texel(x, y);
            wrong += (shot->Pixel32(200 + x, top + y) | 0xFF000000u) != texel(31 - x, y);
            wrong += (shot->Pixel32(300 + x, top + y) | 0xFF000000u) != texel(x, y);
        }
    }
    EXPECT_EQ(wrong, 0) << "pixels not showing their own texel";
}

// An object shows a quad mesh through a sprite group, as the screen transitions and the match
// scene do: lit, it takes the quad's colour times its opacity; unlit, the quad's colour alone.
TEST_F(PixelTest, ObjectShowsAQuadMeshInItsColour) {
    ASSERT_TRUE(CreateQuadMesh("PLATE", 40, 30, 0xFF20C040u));
    ASSERT_NE(RegisterSpriteGroup("PLATE", "PLATE", 1, 0), nullptr);
    // The faded and unlit objects have the same opacity of 50. Only the faded one gets darker,
    // because opacity reaches the quad through the lighting, which the unlit object goes without.
    ScreenObject lit, faded, unlit;
    for (ScreenObject* o : {&lit, &faded, &unlit}) {
        o->screenSpace = true;
        o->alwaysBlend = false;
        o->SetImage("PLATE");
    }
    lit.Place(100, 100);
    faded.Place(200, 100);
    faded.opacity.current = 50;
    unlit.Place(300, 100);
    unlit.lit = false;
    unlit.opacity.current = 50;
    RenderFrame([&] {
        lit.Draw();
        faded.Draw();
        unlit.Draw();
    });
    auto shot = CaptureScreen(false);
    ASSERT_TRUE(shot);
    ExpectNear(RgbOf(shot->Pixel32(120, 115)), {0x20, 0xC0, 0x40}, 2, "lit quad");
    // The quad hangs from y = 100 and covers rows 101 to 130, so 131 is the first row below it.
    ExpectNear(RgbOf(shot->Pixel32(120, 131)), {0, 0, 0}, 0, "below the quad's 30 rows");
    ExpectNear(RgbOf(shot->Pixel32(220, 115)), {0x10, 0x60, 0x20}, 2, "half opacity over black");
    ExpectNear(RgbOf(shot->Pixel32(320, 115)), {0x20, 0xC0, 0x40}, 2, "unlit: the vertex colour");
}

// Batched or one by one, the same objects make the same picture: sprites of two sheets that
// overlap, turned, scaled, mirrored and in the world, keep their order.
TEST_F(PixelTest, BatchedSpritesDrawTheSamePictureAsSpritesDrawnAlone) {
    MakeSolid("RED", 0xFFFF0000u);
    MakeSolid("HALFBLUE", 0x800000FFu);
    RegisterSpriteGroup("RED", "RED", 1, 0);
    RegisterSpriteGroup("HALFBLUE", "HALFBLUE", 1, 0);
    std::vector<ScreenObject> objects;
    for (int i = 0; i < 24; ++i) {
        ScreenObject o;
        // Every fifth sprite comes from the other sheet and every seventh stands in the world, so
        // sheet and space change in the middle of the list. A batch must break there without
        // changing the drawing order.
        o.SetImage(i % 5 == 4 ? "HALFBLUE" : "RED");
        o.screenSpace = i % 7 != 0;
        o.Place(40 + i * 22, 60 + (i % 4) * 30, o.screenSpace ? 1 : 500);
        o.rotZ.Set(i % 3 == 0 ? 30 * i : 0);
        o.scale.Set(100 + i * 5);
        o.flipX = i % 2 == 0;
        objects.push_back(o);
    }
    const glm::mat4 proj = PerspectiveFovLH(2 * std::atan(240.0f / 500.0f), 640.0f / 480.0f, 1.0f, 10000.0f);
    SetCamera(proj, proj, glm::mat4(1.0f));
    auto draw = [&](bool batched) {
        g_batchSprites = batched;
        RenderFrame([&] { DrawObjectsBatched(objects); });
        // The switch is global, so it goes back to true for whatever is drawn later.
        g_batchSprites = true;
        return CaptureScreen(false);
    };
    const auto alone = draw(false), batched = draw(true);
    ASSERT_TRUE(alone && batched);
    int differing = 0, lit = 0;
    for (std::uint32_t y = 0; y < 480; ++y) {
        for (std::uint32_t x = 0; x < 640; ++x) {
            const Rgb a = RgbOf(alone->Pixel32(x, y)), b = RgbOf(batched->Pixel32(x, y));
            // Two empty pictures would agree perfectly; this count proves that something was
            // drawn.
            lit += a.r + a.b > 0;
            // Green is left out because neither sheet has any.
            differing += std::abs(a.r - b.r) > 2 || std::abs(a.b - b.b) > 2;
        }
    }
    EXPECT_GT(lit, 5000);
    EXPECT_LE(differing, 40) << "only edge pixels may round differently";
}

// Trimmed to what it shows, a sprite draws the pixels its whole quad drew: a soft ring turned,
// scaled, mirrored, filtered and blended, on the screen and in depth, over a lit background.
TEST_F(PixelTest, ATrimmedSpriteDrawsWhatItsQuadDrew) {
    auto image = MakeImage32(64, 64);
    ASSERT_TRUE(image);
    for (std::uint32_t y = 0; y < 64; ++y) {
        for (std::uint32_t x = 0; x < 64; ++x) {
            // The ring is strongest at radius 22 and fades to nothing at 16 and 28, leaving an
            // empty middle and empty corners to cut away. Its centre is off the frame's middle, so
            // a wrong flip would shift it visibly.
            const float r = std::hypot(static_cast<float>(x) - 30.5f, static_cast<float>(y) - 33.5f);
            const float alpha = std::clamp(1.0f - std::fabs(r - 22.0f) / 6.0f, 0.0f, 1.0f);
            // Red follows x and green follows y, so a texel taken from the wrong place changes the
            // colour.
            image->SetPixel32(x, y, static_cast<std::uint32_t>(alpha * 255) << 24 | (x * 4) << 16 | (y * 4) << 8 | 0xC0);
        }
    }
    ASSERT_NE(BuildAtlas("RING", {*image}, true, false), nullptr);
    ASSERT_TRUE(CreateSpriteMesh("RING", "RING", {.centred = true}));
    MakeSolid("BACK", 0xFF304050u);
    const glm::mat4 proj = PerspectiveFovLH(2 * std::atan(240.0f / 500.0f), 640.0f / 480.0f, 1.0f, 10000.0f);
    SetCamera(proj, proj, glm::mat4(1.0f));
    std::vector<RenderAttributes> rings;
    for (int i = 0; i < 3; ++i) {
        // Three rings side by side, each with its own size and angle. The middle one is mixed in
        // and flipped both ways; the outer two are added, and the last stands in the world at
        // depth 700.
        RenderAttributes a = ScreenSprite(160.0f + 160 * i, 240, 330 - 60.0f * i);
        a.alwaysBlend = true;
        a.rotZ = 23.0f - 40 * i;
        a.blendMode = i == 1 ? 1 : 2;
        a.opacity = 80;
        a.flipX = i == 1;
        a.flipY = i >= 1;
        a.screenSpace = i != 2;
        a.z = 700;
        rings.push_back(a);
    }
    const auto draw = [&] {
        RenderFrame([&] {
            Draw("BACK", ScreenSprite(0, 0, 4000));
            for (const RenderAttributes& a : rings) Draw("RING", a);
        });
        return CaptureScreen(false);
    };
    // Has to be captured before the trim, which replaces the mesh that later draws find under the
    // same name.
    const auto whole = draw();
    ASSERT_TRUE(TrimSpriteMesh("RING"));
    // Six vertices are the two triangles of a plain quad; more of them show that the mesh was
    // really cut, so the comparison means something.
    ASSERT_GT(g_meshBank.Find("RING")->verticesPerFrame, 6u) << "the ring is cut";
    const auto trimmed = draw();
    ASSERT_TRUE(whole && trimmed);
    int largest = 0, lit = 0;
    for (std::uint32_t y = 0; y < 480; ++y) {
        for (std::uint32_t x = 0; x < 640; ++x) {
            const Rgb a = RgbOf(whole->Pixel32(x, y)), b = RgbOf(trimmed->Pixel32(x, y));
            // Counts pixels whose red differs from the background's, to prove that the rings are
            // visible at all.
            lit += a.r != 0x30;
            // Keeps the worst channel difference of the whole picture, so a single bad pixel is
            // enough to fail. Blended drawing matters here: where two triangles overlapped, the
            // pixel would take the ring twice.
            largest = std::max({largest, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
    }
    EXPECT_GT(lit, 20000);
    EXPECT_LE(largest, 2) << "a pixel drawn twice, left out, or filtered from a texel cut away";
}

TEST_F(PixelTest, CaptureWithBorderRepeatsTheEdges) {
    MakeSolid("WHITE", 0xFFFFFFFFu);
    // A frame hangs one row below its y, so -1 puts its first row at the top of the screen.
    RenderFrame([&] { Draw("WHITE", ScreenSprite(0, -1)); });
    auto shot = CaptureScreen(true);
    ASSERT_TRUE(shot);
    // One extra pixel on each side makes 642 x 482 and moves screen pixel (0, 0) to (1, 1). Each
    // border pixel must equal its nearest neighbour on the screen, at the corners too.
    ASSERT_EQ(shot->width, 642u);
    ASSERT_EQ(shot->height, 482u);
    EXPECT_EQ(shot->Pixel32(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(shot->Pixel32(0, 0), shot->Pixel32(1, 1));
    EXPECT_EQ(shot->Pixel32(0, 5), shot->Pixel32(1, 5));
    EXPECT_EQ(shot->Pixel32(641, 481), 0xFF000000u) << "black corner, opaque";
}

} // namespace
} // namespace z3
