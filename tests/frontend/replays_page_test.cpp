// The REPLAYS page drawn on a real OpenGL context: a kept replay's row stands out in gold among
// the others, with a menu font whose glyphs are pale blue as the game's are.
#include <gtest/gtest.h>

#include <array>
#include <vector>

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
    for (auto& path : saved) path = *SaveReplay(user.path(), r).path;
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

    // The list has room for a full page and the row of PREVIOUS and NEXT under it.
    constexpr std::int32_t kRows = 1 + static_cast<std::int32_t>(kReplaysPerPage) + 1;
    for (std::int32_t row : {1, 3}) {
        const Rgb c = RowColour(*shot, row, kRows);
        EXPECT_GT(c.b, c.r) << "recent row " << row << " keeps the font's blue: " << c.r << " " << c.g << " " << c.b;
    }
    const Rgb kept = RowColour(*shot, 2, kRows);
    EXPECT_GE(kept.r, 200) << "the kept row is bright gold: " << kept.r << " " << kept.g << " " << kept.b;
    EXPECT_GE(kept.g, 160);
    EXPECT_GE(kept.r - kept.b, 80);
}

// The pages as a player walks them: entries on pages of six, NEXT and PREVIOUS without wrapping
// round, a chosen replay's page, and DELETE and UNKEEP acting only once confirmed.
TEST_F(ReplaysPageTest, PagesAndTheConfirmedDeleteAndUnkeep) {
    test::TempDir user;
    ReplayFile r;
    r.characters = {3, 18};
    r.deltas.assign(60, 16);
    r.presses.assign(60, 0);
    for (int i = 0; i < 14; ++i) {
        r.date = 1000 + static_cast<std::uint64_t>(i);
        ASSERT_TRUE(SaveReplay(user.path(), r).path);
    }
    const auto kept = KeepReplay(user.path(), user / "Replays/000014.z3r");
    ASSERT_TRUE(kept);
    constexpr std::uint32_t kReturn = 1;
    const auto answer = [&](std::uint32_t code) {
        g_layers.menu.Clear();
        return AnswerReplaysPage(user.path(), code, kReturn);
    };
    // What the page shows: the clickable rows' codes, in order.
    const auto codes = [] {
        std::vector<std::uint32_t> shown;
        for (std::size_t i = 0; i < g_layers.menu.size(); ++i)
            if (auto* b = dynamic_cast<MenuButton*>(g_layers.menu.GetAt(i)); b && b->code) shown.push_back(b->code);
        return shown;
    };
    const std::uint32_t e = kReplayEntryCode;

    BuildReplaysPage(user.path(), 0, kReturn);
    EXPECT_EQ(ReplaysListed(), 14u);
    EXPECT_EQ(codes(), (std::vector<std::uint32_t>{e, e + 1, e + 2, e + 3, e + 4, e + 5, kReplayNextCode, kReturn}));
    EXPECT_EQ(answer(kReplayPreviousCode).trace, "replays page 14 listed") << "nothing before the first page";
    EXPECT_EQ(ReplaysPageStart(), 0u);
    answer(kReplayNextCode);
    answer(kReplayNextCode);
    EXPECT_EQ(ReplaysPageStart(), 12u);
    EXPECT_EQ(codes(), (std::vector<std::uint32_t>{e, e + 1, kReplayPreviousCode, kReturn}));
    answer(kReplayNextCode);
    EXPECT_EQ(ReplaysPageStart(), 12u) << "the last page does not wrap round";
    answer(kReplayPreviousCode);
    EXPECT_EQ(ReplaysPageStart(), 6u);

    // The first entry of the first page is the newest: the kept one. Its page, then UNKEEP.
    answer(kReplayPreviousCode);
    EXPECT_EQ(answer(e).trace, "replays page 000014.z3r");
    EXPECT_EQ(codes(), (std::vector<std::uint32_t>{kReplayWatchCode, kReplayUnkeepCode, kReplayDeleteCode, kReplayListCode}));
    answer(kReplayUnkeepCode);
    EXPECT_EQ(codes(), (std::vector<std::uint32_t>{kReplayConfirmCode, kReplayNoCode, kReplayChosenCode}));
    EXPECT_TRUE(std::filesystem::exists(*kept)) << "nothing happens before YES";
    answer(kReplayNoCode);
    EXPECT_TRUE(std::filesystem::exists(*kept));
    answer(kReplayUnkeepCode);
    EXPECT_EQ(answer(kReplayConfirmCode).trace, "replays unkept 000014.z3r as 000014.z3r");
    EXPECT_TRUE(std::filesystem::exists(user / "Replays/000014.z3r"));
    EXPECT_EQ(codes(), (std::vector<std::uint32_t>{kReplayWatchCode, kReplayKeepCode, kReplayDeleteCode, kReplayListCode}));

    answer(kReplayDeleteCode);
    EXPECT_TRUE(std::filesystem::exists(user / "Replays/000014.z3r"));
    EXPECT_EQ(answer(kReplayConfirmCode).trace, "replays deleted 000014.z3r");
    EXPECT_FALSE(std::filesystem::exists(user / "Replays/000014.z3r"));
    EXPECT_EQ(ReplaysListed(), 13u);
    EXPECT_EQ(codes().front(), e) << "back on the list";

    // WATCH hands the file over and builds no page: the menu leaves for the watch screen.
    answer(e);
    const ReplaysPageAnswer watch = answer(kReplayWatchCode);
    ASSERT_TRUE(watch.watch);
    EXPECT_EQ(watch.watch->filename(), "000013.z3r");
    EXPECT_TRUE(codes().empty());
}

} // namespace
} // namespace z3
