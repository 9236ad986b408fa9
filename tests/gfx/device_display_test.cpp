// Display modes, the game viewport's border rules and the frame cycle of the device.
#include <gtest/gtest.h>

#include "gfx/display_mode_list.h"
#include "gfx/graphics_device.h"
#include "gfx/screenshot.h"
#include "platform/mode_dialog.h"
#include "platform/null_backend.h"
#include "platform/window.h"
#include "support/temp_dir.h"

namespace z3 {
namespace {

// The key is width * 1000 / height, cut to a whole number, with some near misses folded onto a
// standard ratio: 1360 x 768 gives 1770 and is expected as 1777. 1366 x 768 gives 1778, stays as
// it is and gets no named ratio. A height of zero must give key 0 instead of dividing.
TEST(DisplayModeTest, AspectKeysAndLabels) {
    struct Case {
        std::uint32_t w, h, key;
        const char* label;
    };
    for (const Case& c : {Case{640, 480, 1333, "4:3"}, Case{1280, 1024, 1250, "5:4"}, Case{1280, 800, 1600, "16:10"},
                          Case{1920, 1080, 1777, "16:9"}, Case{1366, 768, 1778, "?:?"}, Case{1360, 768, 1777, "16:9"},
                          Case{720, 480, 1500, "3:2"}, Case{1280, 768, 1666, "5:3"}, Case{1280, 720, 1777, "16:9"},
                          Case{2560, 1080, 2370, "?:?"}, Case{100, 0, 0, "?:?"}}) {
        const std::uint32_t key = AspectKey(c.w, c.h);
        EXPECT_EQ(key, c.key) << c.w << "x" << c.h;
        EXPECT_STREQ(AspectLabel(key), c.label) << c.w << "x" << c.h;
    }
    EXPECT_EQ(AspectKey(1020, 768), 1333u) << "1328 folds onto 4:3";
}

TEST(DisplayModeTest, ModeListBordersAndLines) {
    // Against a 1777 desktop the first two modes give a plain line and a bordered one each, and
    // 640 x 480 a plain one, which makes the five lines. 320 x 240, below the 640 x 480 passed in,
    // and 5120 x 2880 add none.
    const std::vector<ModeSize> modes{{1920, 1080, 60}, {1024, 768, 75}, {640, 480, 60}, {320, 240, 60}, {5120, 2880, 60}};
    const auto wide = BuildModeList(modes, 1777, 640, 480);
    ASSERT_EQ(wide.size(), 5u);
    EXPECT_EQ(ModeLineText(wide[0]), "1920 x 1080 - 60 Hz - 16:9");
    EXPECT_EQ(ModeLineText(wide[1]), "1920 x 1080 - 60 Hz - 16:9 - Add borders");
    EXPECT_EQ(ModeLineText(wide[3]), "1024 x 768 - 75 Hz - 4:3 - Add borders");
    EXPECT_EQ(ModeLineText(wide[4]), "640 x 480 - 60 Hz - 4:3") << "640 x 480 never gets borders";
    const auto square = BuildModeList(modes, 1333, 640, 480);
    EXPECT_EQ(square.size(), 3u) << "a 4:3 desktop offers no borders";
    EXPECT_EQ(SelectedModeIndex(wide, {1024, 768, 75, true, 0}), 3u);
    EXPECT_EQ(SelectedModeIndex(wide, {800, 600, 60, false, 0}), 0u);
}

TEST(DisplayModeTest, GameViewportBorderRules) {
    struct Case {
        const char* what;
        std::uint32_t w, h;
        bool borders;
        std::uint32_t mode, desktop;
        GfxViewport want;
    };
    // Where mode and desktop share a shape, the width is height * 4 / 3 and the rest is split
    // evenly: 1080 gives 1440, so x = (1920 - 1440) / 2 = 240. A height of 502 gives 669, made
    // even as 670. For 16:10 on a 16:9 desktop, 960 of 1280 columns is three quarters of the
    // width, which is 4:3 once stretched to 16:9.
    const Case cases[] = {
        {"no borders", 1920, 1080, false, 1777, 1777, {0, 0, 1920, 1080}},
        {"4:3 on 4:3", 1024, 768, true, 1333, 1333, {0, 0, 1024, 768}},
        {"16:9 mode on 4:3 desktop", 1280, 720, true, 1777, 1333, {0, 0, 1280, 720}},
        // The monitor stretches 1024 x 768 to 16:9: u = 1364, x = 340 * 1024 / 2728 = 127.
        {"4:3 mode on 16:9 desktop", 1024, 768, true, 1333, 1777, {127, 0, 770, 768}},
        {"16:10 mode on 16:9 desktop", 1280, 800, true, 1600, 1777, {160, 0, 960, 800}},
        {"16:9 mode on 16:9 desktop", 1920, 1080, true, 1777, 1777, {240, 0, 1440, 1080}},
        {"4:3 width of an odd height", 1366, 767, true, 1777, 1777, {172, 0, 1022, 767}},
        {"odd 4:3 width rounds up to even", 1000, 502, true, 1333, 1333, {165, 0, 670, 502}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameViewportFor(c.w, c.h, c.borders, c.mode, c.desktop), c.want) << c.what;
    }
    // Spare width goes to the left and right, spare height to the top and bottom: (960 - 480) / 2
    // = 240.
    EXPECT_EQ(FitFourThree(1280, 480), (GfxViewport{320, 0, 640, 480}));
    EXPECT_EQ(FitFourThree(640, 960), (GfxViewport{0, 240, 640, 480}));
}

// Runs the device on a null backend, so no window is needed. g_gfx is global and outlives each
// test, so TearDown also puts windowed back for the tests that set it.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CreateGraphicsDeviceOn(CreateNullBackend(640, 480))); }
    void TearDown() override {
        ReleaseGraphics();
        g_gfx.windowed = false;
    }
    // The cast holds only because SetUp installs the backend from CreateNullBackend.
    NullBackend& backend() { return static_cast<NullBackend&>(*g_gfx.backend); }
};

TEST_F(DeviceTest, MinimisedSkipsFramesAndResizeRebuildsViewports) {
    int drawn = 0;
    RenderFrame([&] { ++drawn; });
    // While minimised, RenderFrame must neither call the draw function nor present, so both counts
    // stay at 1.
    NotifyMinimised(true);
    RenderFrame([&] { ++drawn; });
    NotifyMinimised(false);
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(backend().counters().presents, 1u);

    g_gfx.windowed = true;
    NotifyResized(1280, 480);
    RenderFrame([&] { ++drawn; });
    EXPECT_EQ(drawn, 2);
    EXPECT_EQ(g_gfx.backBufferW, 1280u);
    EXPECT_EQ(g_gfx.gameViewport, (GfxViewport{320, 0, 640, 480}));
    EXPECT_EQ(backend().states().viewport, g_gfx.gameViewport) << "drawing happens in the game area";
}

TEST_F(DeviceTest, CaptureSizesAndOpaqueAlpha) {
    RenderFrame({});
    auto plain = CaptureScreen(false);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->width, 640u);
    // Nothing was drawn, so the pixel is black, yet its alpha must be full.
    EXPECT_EQ(plain->Pixel32(5, 5), 0xFF000000u);
    g_gfx.windowed = true;
    NotifyResized(1280, 960);
    RenderFrame({});
    auto bordered = CaptureScreen(true);
    ASSERT_TRUE(bordered);
    // The game area is 1280 x 960 here, but the bordered capture is 640 x 480 plus one pixel on
    // every side.
    EXPECT_EQ(bordered->width, 642u);
    EXPECT_EQ(bordered->height, 482u);
    EXPECT_EQ(CaptureScreen(false)->width, 1280u) << "without the border: the game area as it is";
}

TEST_F(DeviceTest, ScreenshotsNeverOverwrite) {
    test::TempDir dir;
    dir.write("Scr000.bmp", "taken");
    // The different case is deliberate: this name must still count as number 001, also where the
    // file system tells cases apart.
    dir.write("SCR001.BMP", "taken too");
    RenderFrame({});
    auto first = SaveScreenshot(dir.path());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->filename(), "Scr002.bmp");
    // Five bytes is the length of "taken", so the existing file was left alone.
    EXPECT_EQ(test::ReadAll(dir / "Scr000.bmp").size(), 5u);
    EXPECT_EQ(SaveScreenshot(dir.path())->filename(), "Scr003.bmp");
    // Together with 000 to 003 this uses up every three-digit number; the next name grows a digit
    // rather than wrapping to a used one.
    for (int n = 4; n < 1000; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "Scr%03d.bmp", n);
        dir.write(name, "x");
    }
    EXPECT_EQ(NextScreenshotPath(dir.path()).filename(), "Scr1000.bmp");
}

TEST_F(DeviceTest, ChooseModeFromStoredSettingsOrWindowed) {
    // Starts as true so that the check below proves the call itself clears it.
    bool cancelled = true;
    DisplaySettings stored{1024, 768, 60, 1};
    ASSERT_TRUE(InitVideo(VideoDriver::Offscreen));
    ASSERT_TRUE(ChooseDisplayMode(stored, 640, 480, false, false, cancelled));
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(g_gfx.displayMode.width, 1024u);
    EXPECT_TRUE(g_gfx.addBorders);
    EXPECT_EQ(g_gfx.modeAspect, 1333u);
    EXPECT_EQ(stored.addBorders, 1u);
    DisplaySettings none;
    EXPECT_TRUE(ChooseDisplayMode(none, 640, 480, true, true, cancelled)) << "windowed: no dialog, no mode";
    EXPECT_TRUE(g_gfx.windowed);
}

TEST(ModeDialogTest, RunsOffscreenAndKeepsTheSelection) {
    ASSERT_TRUE(InitVideo(VideoDriver::Offscreen));
    ModeDialogRequest request;
    request.screenLines = {"640 x 480 - 60 Hz - 4:3", "1024 x 768 - 60 Hz - 4:3"};
    request.selectedScreen = 1;
    // Lets the dialog accept itself after three frames, since nobody is there to press OK.
    request.autoOkAfterFrames = 3;
    EXPECT_EQ(RunModeDialog(request), DialogResult::Ok);
    EXPECT_EQ(request.selectedScreen, 1u);
    EXPECT_EQ(request.selectedLanguage, 0u);
    // With no screen lines there is nothing to choose, which must come back as Failed and not as
    // Ok.
    ModeDialogRequest empty;
    EXPECT_EQ(RunModeDialog(empty), DialogResult::Failed);
}

} // namespace
} // namespace z3
