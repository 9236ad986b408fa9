// The match intro with the content pack's pictures: the camera looks back at the intro vortex,
// turns round and flies to the boards. Every frame of it must be one continuous picture: no black
// margin where the backdrop ends, and no straight edge of a backdrop running across the screen.
// With MATCH_SCENE_SHOTS=DIR the frames checked are kept as DIR/intro-NNN.bmp to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "support/offscreen_device.h"
#include "core/frame_clock.h"
#include "core/random_generator.h"
#include "data/game_tables.h"
#include "gfx/camera.h"
#include "gfx/filter_table.h"
#include "gfx/graphics_device.h"
#include "gfx/screen_layers.h"
#include "gfx/texture_bank.h"
#include "image/bmp_writer.h"
#include "match/rules/match.h"
#include "match/scene/match_scene.h"
#include "match/scene/match_wiring.h"
#include "platform/window.h"

namespace z3 {
namespace {

// The luminance of a captured pixel, 0..255.
int Luminance(const Image& shot, std::uint32_t x, std::uint32_t y) {
    const std::uint8_t* p = shot.pixels.data() + std::size_t{y} * shot.stride + std::size_t{x} * shot.bytesPerPixel;
    return (p[2] * 77 + p[1] * 150 + p[0] * 29) >> 8;   // bytes blue, green, red
}

// The share (percent) of a border line's pixels that are black: the clear colour where nothing
// was drawn.
int BlackShare(const Image& shot, bool column, std::uint32_t at) {
    const std::uint32_t length = column ? shot.height : shot.width;
    std::uint32_t black = 0;
    for (std::uint32_t i = 0; i < length; ++i) black += Luminance(shot, column ? at : i, column ? i : at) <= 1;
    return static_cast<int>(black * 100 / length);
}

// The longest straight edge between two neighbouring columns (or rows), as a share (percent) of
// the screen's height (width): the pixels along it where the luminance jumps the same way.
int LongestStraightStep(const Image& shot, bool columns, int jump) {
    const std::uint32_t lines = columns ? shot.width : shot.height, length = columns ? shot.height : shot.width;
    int longest = 0;
    for (std::uint32_t a = 0; a + 1 < lines; ++a) {
        int up = 0, down = 0;
        for (std::uint32_t i = 0; i < length; ++i) {
            const int here = columns ? Luminance(shot, a, i) : Luminance(shot, i, a);
            const int next = columns ? Luminance(shot, a + 1, i) : Luminance(shot, i, a + 1);
            up += next - here >= jump;
            down += here - next >= jump;
        }
        longest = std::max({longest, up * 100 / static_cast<int>(length), down * 100 / static_cast<int>(length)});
    }
    return longest;
}

class MatchIntro : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        std::filesystem::path data = ZANDREL_PACK_DIR;
        if (const char* env = std::getenv("ZANDREL3_DATA")) data = env;
        previous_ = std::filesystem::current_path();
        std::error_code ec;
        std::filesystem::current_path(data, ec);
        if (ec || !LoadTextTables()) GTEST_SKIP() << "no content pack at " << data;
        ASSERT_TRUE(test::OpenOffscreenDevice(window_, "match intro"));
        const int arena = GetParam();
        LoadFilterTable(g_arenaFilter, "TEXTE/" + g_tables.filterTableName[static_cast<std::size_t>(arena)]);
        CreateCameraObject(EnsureLayer(g_layers.camera), CameraMode::Static);
        match_ = std::make_unique<Match>();
        MatchSetup setup;
        setup.settings = MatchSettings{2, 3, false, false};
        setup.characters = {3, 11};
        setup.arena = arena;
        for (std::size_t i = 0; i < 2; ++i) setup.heads[i] = HeadAnimationsFromTables(setup.characters[i]);
        MatchRandom.Seed(7);
        match_->SetUp(setup, MatchRandom);
        ASSERT_TRUE(CreateMatchScene(*match_));
        g_clock.frameDelta = 16;
    }
    void TearDown() override {
        DestroyMatchScene();
        g_layers.main.Clear();
        g_layers.overlay.Clear();
        g_layers.camera.reset();
        match_.reset();
        EmptyAllBanks();
        ReleaseGraphics();
        window_.reset();
        std::error_code ec;
        if (!previous_.empty()) std::filesystem::current_path(previous_, ec);
    }

    Image Frame() {
        g_layers.camera->Update();
        match_->Update(16);
        g_layers.main.Update();
        g_layers.overlay.Update();
        RenderFrame([] {
            g_layers.main.Draw();
            g_layers.overlay.Draw();
        });
        return CaptureScreen(false).value_or(Image{});
    }

    std::filesystem::path previous_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Match> match_;
};

TEST_P(MatchIntro, EveryFrameOfTheFlightIsOneContinuousPicture) {
    const char* keep = std::getenv("MATCH_SCENE_SHOTS");
    int frame = 0, checked = 0;
    // Every eighth frame until the camera has arrived, and the first frames after it.
    int after = 0;
    for (; frame < 1000 && after < 3; ++frame) {
        const Image shot = Frame();
        if (g_matchIntro.done) ++after;
        if (frame % 8 != 0 && !g_matchIntro.done) continue;
        ++checked;
        SCOPED_TRACE("frame " + std::to_string(frame));
        ASSERT_EQ(shot.width, 640u);
        for (const auto& [column, at] : {std::pair{true, 0u}, std::pair{true, shot.width - 1}, std::pair{false, 0u},
                                          std::pair{false, shot.height - 1}})
            EXPECT_LT(BlackShare(shot, column, at), 40) << (column ? "column " : "row ") << at << " is black";
        // "PLAY!" may come while the camera still flies; its rails run across the screen on purpose.
        if (!match_->banner.visible && match_->banner.trailSprites == 0) {
            EXPECT_LT(LongestStraightStep(shot, true, 24), 80) << "a straight vertical edge across the picture";
            EXPECT_LT(LongestStraightStep(shot, false, 24), 80) << "a straight horizontal edge across the picture";
        }
        if (keep) {
            char name[32];
            std::snprintf(name, sizeof name, "/intro-%03d.bmp", frame);
            SaveBmp(std::string(keep) + name, shot);
        }
        if (HasFailure()) break;
    }
    EXPECT_TRUE(g_matchIntro.done) << "the camera never arrived";
    EXPECT_GT(checked, 30);
}

// Two arenas of different skies.
INSTANTIATE_TEST_SUITE_P(Arenas, MatchIntro, ::testing::Values(0, 13));

} // namespace
} // namespace z3
