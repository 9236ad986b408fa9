// A picture larger than one texture is drawn as tiles (LoadTiledImage). At 1x each tile shows its
// texels pixel for pixel; in a larger window, or fullscreen at a scale that is no whole number,
// the tiles are magnified and filtered, and an edge that filters into anything but the
// neighbouring tile's pixels draws a line across the picture. Here the tiles are compared with the
// same picture drawn from one texture (the backend's texture limit lifted for it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gfx/atlas_layout.h"
#include "gfx/graphics_device.h"
#include "gfx/mesh.h"
#include "gfx/renderer.h"
#include "gfx/texture_bank.h"
#include "platform/window.h"

namespace z3 {
namespace {

constexpr std::uint32_t kWidth = 600, kHeight = 300; // 3 x 2 tiles: 254 + 254 + 92, 254 + 46

// Opaque, with detail in every texel (a seam shows against it) and no pixel dark enough to hide
// one.
Image SeamPicture() {
    Image image = *MakeImage32(kWidth, kHeight);
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            const std::uint32_t noise = (x * 7919u + y * 104729u) % 97u;
            const std::uint32_t r = 80 + x * 150 / kWidth, g = 80 + y * 150 / kHeight, b = 100 + noise;
            image.SetPixel32(x, y, 0xFF000000u | r << 16 | g << 8 | b);
        }
    }
    return image;
}

class TiledPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(InitVideo(VideoDriver::Offscreen)) << LastPlatformError();
        window_ = Window::Create({"tiled picture test", 640, 480, 0, false});
        ASSERT_TRUE(window_) << LastPlatformError();
        bool cancelled = false;
        DisplaySettings stored;
        ASSERT_TRUE(ChooseDisplayMode(stored, 640, 480, false, true, cancelled));
        ASSERT_TRUE(CreateGraphicsDeviceOn(CreateGlBackend(window_->native(), 1024))) << LastPlatformError();
    }
    void TearDown() override {
        ReleaseGraphics();
        g_gfx.windowed = false;
        window_.reset();
    }

    // The picture as one bordered texture of 1024 x 512, registered as "WHOLE".
    static void MakeWholeTexture(const Image& picture) {
        const AtlasLayout layout{1024, 512, kWidth, kHeight, 1, 1, BorderMode::Border};
        auto entry = std::make_unique<TextureEntry>();
        entry->texture = TextureHandle(g_gfx.backend->CreateTexture(layout.texWidth, layout.texHeight, false));
        ASSERT_TRUE(entry->texture);
        ASSERT_TRUE(g_gfx.backend->WriteTexture(entry->texture.get(), PackAtlasPixels(layout, {picture})));
        entry->texWidth = 1024;
        entry->texHeight = 512;
        entry->frameCount = 1;
        entry->frameWidth = kWidth;
        entry->frameHeight = kHeight;
        entry->borderMode = BorderMode::Border;
        entry->name = "WHOLE";
        g_texturePool.Insert("WHOLE", std::move(entry));
        ASSERT_TRUE(CreateSpriteMesh("WHOLE", "WHOLE", {}));
    }

    // One picture or tile with its top-left corner at (x, y) of the 640 x 480 screen.
    static void DrawAt(const std::string& name, float x, float y) {
        RenderAttributes a;
        a.screenSpace = true;
        a.x = x;
        a.y = y - 1; // the top-left pivot's offset, as the screens place their tiles
        g_renderAttributes = a;
        const Mesh* mesh = g_meshBank.Find(name);
        ASSERT_NE(mesh, nullptr) << name;
        EXPECT_TRUE(DrawMesh(*mesh, FindTexture(name), 0)) << name;
    }

    static Image Shot(const std::function<void()>& draw) {
        RenderFrame(draw);
        auto shot = CaptureScreen(false);
        EXPECT_TRUE(shot);
        return shot ? *shot : Image{};
    }

    std::unique_ptr<Window> window_;
};

TEST_F(TiledPictureTest, TilesJoinAsOneTextureAtEveryWindowScale) {
    const Image picture = SeamPicture();
    ASSERT_EQ(LoadTiledImage(picture, "TILE"), 6u);
    MakeWholeTexture(picture);

    struct Case {
        const char* what;
        std::uint32_t windowWidth, windowHeight;
        float x, y;
    };
    const Case cases[] = {
        {"1x", 640, 480, 20, 90},
        {"1.5x", 960, 720, 20, 90},
        {"2x", 1280, 960, 20, 90},
        {"3x", 1920, 1440, 20, 90},
        {"1920 x 1080 fullscreen (2.25x)", 1920, 1080, 20, 90},
        {"2x, drifting between pixels", 1280, 960, 20.3f, 90.6f},
        {"1x, drifting between pixels", 640, 480, 20.3f, 90.6f},
    };
    for (const Case& c : cases) {
        NotifyResized(c.windowWidth, c.windowHeight);
        const Image tiled = Shot([&] {
            std::uint32_t x = 0, y = 0;
            for (int t = 0; t < 6; ++t) {
                const std::string name = "TILE" + std::to_string(t);
                const TextureEntry* e = FindTexture(name);
                ASSERT_NE(e, nullptr) << name;
                DrawAt(name, c.x + static_cast<float>(x), c.y + static_cast<float>(y));
                x += e->frameWidth;
                if (e->frameWidth < 254) {
                    x = 0;
                    y += e->frameHeight;
                }
            }
        });
        const Image whole = Shot([&] { DrawAt("WHOLE", c.x, c.y); });
        ASSERT_EQ(tiled.width, whole.width) << c.what;
        ASSERT_EQ(tiled.height, whole.height) << c.what;
        ASSERT_EQ(g_gfx.gameViewport.width, tiled.width) << c.what << ": the capture is the game area as drawn";

        // The worst channel difference in each column and row: filtering rounds a level or two
        // differently where the tiles' texture coordinates meet; a seam is tens of levels off.
        std::vector<int> column(tiled.width, 0), row(tiled.height, 0);
        for (std::uint32_t y = 0; y < tiled.height; ++y) {
            for (std::uint32_t x = 0; x < tiled.width; ++x) {
                const std::uint32_t a = tiled.Pixel32(x, y), b = whole.Pixel32(x, y);
                int worst = 0;
                for (int shift : {16, 8, 0}) {
                    worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
                }
                column[x] = std::max(column[x], worst);
                row[y] = std::max(row[y], worst);
            }
        }
        constexpr int kRounding = 3;
        const auto worstColumn = std::max_element(column.begin(), column.end());
        const auto worstRow = std::max_element(row.begin(), row.end());
        EXPECT_LE(*worstColumn, kRounding) << c.what << ": column " << worstColumn - column.begin();
        EXPECT_LE(*worstRow, kRounding) << c.what << ": row " << worstRow - row.begin();
        // The picture was drawn at all: the middle of the game area shows it.
        EXPECT_NE(whole.Pixel32(tiled.width / 2, tiled.height / 2) & 0xFFFFFFu, 0u) << c.what;
    }
}

// The sharper pictures of a window twice the screen: a picture of twice the detail keeps its size
// in units, and at 2x each of its texels lands on a screen pixel of its own, as sharp as the
// picture is, tiles and all.
TEST_F(TiledPictureTest, APictureOfTwiceTheDetailShowsEachTexelOnItsOwnPixel) {
    const Image picture = SeamPicture(); // 600 x 300 texels: 300 x 150 units
    ASSERT_EQ(LoadTiledImage(picture, "FINE", 2), 6u);
    NotifyResized(1280, 960);
    const Image shot = Shot([&] {
        std::uint32_t x = 0, y = 0;
        for (int t = 0; t < 6; ++t) {
            const std::string name = "FINE" + std::to_string(t);
            const TextureEntry* e = FindTexture(name);
            ASSERT_NE(e, nullptr) << name;
            EXPECT_EQ(e->detail, 2) << name;
            DrawAt(name, 20.0f + static_cast<float>(x), 90.0f + static_cast<float>(y));
            x += e->frameWidth;
            if (EndsTileRow(*e)) {
                x = 0;
                y += e->frameHeight;
            }
        }
        EXPECT_EQ(y, kHeight / 2) << "the tiles cover 150 units down";
    });
    ASSERT_EQ(shot.width, 1280u);
    int worst = 0, worstX = 0, worstY = 0;
    for (std::uint32_t ty = 0; ty < kHeight; ++ty) {
        for (std::uint32_t tx = 0; tx < kWidth; ++tx) {
            const std::uint32_t a = shot.Pixel32(40 + tx, 180 + ty), b = picture.Pixel32(tx, ty);
            for (int shift : {16, 8, 0}) {
                const int d = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
                if (d > worst) worst = d, worstX = static_cast<int>(tx), worstY = static_cast<int>(ty);
            }
        }
    }
    EXPECT_LE(worst, 1) << "texel (" << worstX << ", " << worstY << ")";
    EXPECT_EQ(shot.Pixel32(39, 300) & 0xFFFFFFu, 0u) << "nothing left of the picture's 20 units";
    EXPECT_EQ(shot.Pixel32(40 + kWidth, 300) & 0xFFFFFFu, 0u) << "nothing right of its 300 units";
}

} // namespace
} // namespace z3
