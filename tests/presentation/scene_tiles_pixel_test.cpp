// Full-screen pictures laid out as tiles, seen on a real OpenGL context: the tiles must join
// without a seam, in screen space and when they drift with the title scene's nebula.
#include <gtest/gtest.h>

#include <string>

#include "support/offscreen_device.h"
#include "gfx/graphics_device.h"
#include "gfx/screen_layers.h"
#include "gfx/texture_bank.h"
#include "image/bmp_writer.h"
#include "platform/window.h"
#include "support/temp_dir.h"
#include "widgets/scene_pictures.h"

namespace z3 {
namespace {

class SceneTilesPixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::OpenOffscreenDevice(window_, "tiles"));
    }
    // The order matters: the objects go first, then the textures, then the graphics device, and
    // the window with its context last, since textures can only be released while the context
    // exists.
    void TearDown() override {
        g_layers.main.Clear();
        EmptyAllBanks();
        ReleaseGraphics();
        window_.reset();
    }
    std::unique_ptr<Window> window_;
    test::TempDir dir_;
};

TEST_F(SceneTilesPixelTest, TilesJoinWithoutSeams) {
    auto picture = MakeImage32(640, 480);
    ASSERT_TRUE(picture);
    // With a picture that is white throughout, a darker pixel inside it can only come from a gap
    // or a blended tile edge.
    for (std::uint32_t y = 0; y < 480; ++y)
        for (std::uint32_t x = 0; x < 640; ++x) picture->SetPixel32(x, y, 0xFFFFFFFFu);
    const std::string path = dir_.path().string() + "/WHITE";
    ASSERT_TRUE(SaveBmp(path + ".bmp", *picture));
    // The second pass moves the tiles off their built positions by 3 pixels both ways, as a
    // drifting picture would.
    for (std::int32_t shift : {0, 3}) {
        SCOPED_TRACE("shifted by " + std::to_string(shift));
        auto tiles = AddPictureTiles(g_layers.main, path, "WHITE", {true, 1, 100, 100});
        ASSERT_EQ(tiles.size(), 6u);
        for (ScreenObject* t : tiles) {
            t->posX.current += shift;
            t->posY.current += shift;
        }
        RenderFrame([] { g_layers.main.Draw(); });
        auto shot = CaptureScreen(false);
        ASSERT_TRUE(shot);
        int dark = 0;
        // The scan starts at the shift because the moved picture no longer covers the first 3 rows
        // and columns. One colour channel is enough for white, and values from 250 up are accepted
        // as rounding.
        for (std::uint32_t y = std::uint32_t(shift); y < 480; ++y)
            for (std::uint32_t x = std::uint32_t(shift); x < 640; ++x) dark += (shot->Pixel32(x, y) & 0xFF) < 250;
        EXPECT_EQ(dark, 0) << "pixels where a tile's transparent border shows";
        // Without this, the second pass would draw over the unshifted tiles, which would hide its
        // seams.
        g_layers.main.Clear();
    }
}

} // namespace
} // namespace z3
