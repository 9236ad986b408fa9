// The REPLAYS page drawn on a real OpenGL context: a kept replay's row stands out in gold among
// the others, with a menu font whose glyphs are pale blue as the game's are.
#include <gtest/gtest.h>

#include <array>

#include "support/offscreen_device.h"
#include "core/frame_clock.h"
#include "data/game_tables.h"
#include "frontend/menu_button.h"
#include "frontend/replays_page.h"
#include "gfx/font.h"
#include "gfx/graphics_device.h"
#include "gfx/screen_layers.h"
#include "gfx/texture_bank.h"
#include "image/bmp_writer.h"
#include "input/input_reset.h"
#include "input/input_system.h"
#include "match/replay/replay_folder.h"
#include "platform/window.h"
#include "support/temp_dir.h"

namespace z3 {
namespace {

constexpr std::uint32_t kGlyphColour = 0xFF82B3EAu; // the pale blue of the game's menu font
constexpr std::uint32_t kFrameMs = 16;

struct Rgb {
    int r = 0, g = 0, b = 0;
};

class ReplaysPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::OpenOffscreenDevice(window_, "replays page test"));
        saved_ = g_tables;
        // Every cell of the menu font solid in the font's colour: a row's pixels are its colour.
        const FontLayout& menu = kFontLayouts[1];
        auto sheet = MakeImage32(1 + (menu.cellWidth + 1u) * menu.columns, 1 + (menu.cellHeight + 1u) * menu.rows);
        ASSERT_TRUE(sheet);
        for (std::uint32_t y = 0; y < sheet->height; ++y)
            for (std::uint32_t x = 0; x < sheet->width; ++x) sheet->SetPixel32(x, y, kGlyphColour);
        ASSERT_TRUE(SaveBmp((dir_ / "MENUFONT.bmp").string(), *sheet));
        g_tables.textureFolder[menu.catalogueEntry] = dir_.path().string() + "/";
        g_tables.textureFileName[menu.catalogueEntry] = "MENUFONT";
        g_tables.textureMaskFileName[menu.catalogueEntry] = "";
        ASSERT_TRUE(LoadFont(menu));
        ResetInputForScreen(g_input);
        g_clock.frameDelta = kFrameMs;
    }
    void TearDown() override {
        g_layers.menu.Clear();
        EmptyAllBanks();
        g_tables = saved_;
        ReleaseGraphics();
        window_.reset();
    }

    // The average colour of what is drawn along list row `row` of `rows`.
    static Rgb RowColour(const Image& shot, std::int32_t row, std::int32_t rows) {
        const std::int32_t y0 = MenuRowY(row, rows);
        Rgb sum;
        int n = 0;
        for (std::int32_t y = y0 - 3; y <= y0 + 3; ++y)
            for (std::int32_t x = 40; x < 600; ++x) {
                const std::uint32_t p = shot.Pixel32(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
                if ((p & 0xFFFFFFu) == 0) continue;
                sum.r += (p >> 16) & 0xFF;
                sum.g += (p >> 8) & 0xFF;
                sum.b += p & 0xFF;
                ++n;
            }
        if (n == 0) return {};
        return {sum.r / n, sum.g / n, sum.b / n};
    }

    test::TempDir dir_;
    GameTables saved_;
    std::unique_ptr<Window> window_;
};

TEST_F(ReplaysPageTest, AKeptReplaysRowIsGoldAmongTheOthers) {
    test::TempDir user;
    ReplayFile r;
    r.gameVersion = "1.0";
    r.characters = {3, 18};
    r.deltas.assign(600, 16);
    r.presses.assign(600, 0);
    std::array<std::filesystem::path, 3> saved;
    for (auto& path : saved) path = *SaveReplay(user.path(), r);
    ASSERT_TRUE(KeepReplay(user.path(), saved[1]));

    // Newest first: 3, 2 (kept), 1 under the title row.
    BuildReplaysPage(user.path(), 0, 1);
    for (int i = 0; i < 60; ++i) {
        g_input.UpdateScreen(kFrameMs);
        g_layers.menu.Update();
    }
    RenderFrame([] { g_layers.menu.Draw(); });
    const std::optional<Image> shot = CaptureScreen(false);
    ASSERT_TRUE(shot);

    constexpr std::int32_t kRows = 4;
    for (std::int32_t row : {1, 3}) {
        const Rgb c = RowColour(*shot, row, kRows);
        EXPECT_GT(c.b, c.r) << "recent row " << row << " keeps the font's blue: " << c.r << " " << c.g << " " << c.b;
    }
    const Rgb kept = RowColour(*shot, 2, kRows);
    EXPECT_GE(kept.r, 200) << "the kept row is bright gold: " << kept.r << " " << kept.g << " " << kept.b;
    EXPECT_GE(kept.g, 160);
    EXPECT_GE(kept.r - kept.b, 80);
}

} // namespace
} // namespace z3
