// The match scene with the content pack's own pictures, driven by the rules: a detonator fires on
// board 1 while a line clears against the gap on board 2, then board 1 burns its bottom row with
// the laser of code 25; the board frames stand whole, a junk piece and a mix flash. The tests
// check that these are laid out from real pictures; with MATCH_SCENE_SHOTS=DIR they also keep
// each frame as DIR/*.bmp to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "support/offscreen_device.h"
#include "core/frame_clock.h"
#include "core/random_generator.h"
#include "data/game_tables.h"
#include "gfx/camera.h"
#include "gfx/filter_table.h"
#include "gfx/font.h"
#include "gfx/graphics_device.h"
#include "gfx/screen_layers.h"
#include "gfx/texture_bank.h"
#include "image/bmp_writer.h"
#include "match/bonus/bonus_system.h"
#include "match/rules/board_behaviours.h"
#include "match/rules/clear_check.h"
#include "match/rules/match.h"
#include "match/scene/board_view.h"
#include "match/scene/match_scene.h"
#include "match/scene/match_wiring.h"
#include "match/scene/scene_layout.h"
#include "platform/window.h"

namespace z3 {
namespace {

class MatchScenePictures : public ::testing::Test {
protected:
    void SetUp() override {
        // The pack this build made, beside the test programs (or $ZANDREL3_DATA).
        std::filesystem::path data = ZANDREL_PACK_DIR;
        if (const char* env = std::getenv("ZANDREL3_DATA")) data = env;
        previous_ = std::filesystem::current_path();
        std::error_code ec;
        std::filesystem::current_path(data, ec);
        if (ec || !LoadTextTables()) GTEST_SKIP() << "no content pack at " << data;
        ASSERT_TRUE(test::OpenOffscreenDevice(window_, "match scene pictures"));
        LoadFilterTable(g_arenaFilter, "TEXTE/" + g_tables.filterTableName[0]);
        CreateCameraObject(EnsureLayer(g_layers.camera), CameraMode::Static);

        match_ = std::make_unique<Match>();
        MatchSetup setup;
        setup.settings = MatchSettings{2, 3, false, false};
        setup.characters = {8, 15};
        for (std::size_t i = 0; i < 2; ++i) setup.heads[i] = HeadAnimationsFromTables(setup.characters[i]);
        MatchRandom.Seed(5);
        match_->SetUp(setup, MatchRandom);
        ASSERT_TRUE(CreateMatchScene(*match_));
        // Past the camera's flight and "PLAY!".
        g_clock.frameDelta = 16;
        while (!match_->startSignal) Frame(false);
        for (PlayerBoard& b : match_->boards) {
            b.playfield.piece.reset();
            b.behaviour = &IdleState;
        }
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

    // One frame of the match and its scene; drawn when asked.
    std::optional<Image> Frame(bool draw = true) {
        g_layers.camera->Update();
        match_->Update(16);
        g_layers.main.Update();
        g_layers.overlay.Update();
        if (!draw) return std::nullopt;
        RenderFrame([] {
            g_layers.main.Draw();
            g_layers.overlay.Draw();
        });
        return CaptureScreen(false);
    }
    static void Keep(const std::optional<Image>& shot, const char* name) {
        const char* dir = std::getenv("MATCH_SCENE_SHOTS");
        if (dir && shot) SaveBmp(std::string(dir) + "/" + name + ".bmp", *shot);
    }
    static std::size_t Showing(const SpritePool& pool, const std::string& picture) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < pool.Used(); ++i) n += pool.At(i).image.name == picture;
        return n;
    }
    static std::size_t Showing(const BoardView& view, const std::string& picture) { return Showing(view.Clipped(), picture); }
    void Fill(PlayerBoard& b, const std::vector<std::string>& rows) {
        const int top = kRows - static_cast<int>(rows.size());
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (int c = 0; c < kColumns; ++c) {
                const char k = rows[r][static_cast<std::size_t>(c)];
                if (k == '.') continue;
                const BlockKind kind = k == 'B' ? BombBlock : k == 'J' ? JunkBlock : static_cast<BlockKind>(k - '0');
                b.playfield.cells[Cell(c, top + static_cast<int>(r))] = Block::MakeNew(kind, MatchRandom, match_->blockFrames);
            }
        b.playfield.Update(0);
    }

    std::filesystem::path previous_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Match> match_;
};

TEST_F(MatchScenePictures, LasersAndBurstsFromTheRules) {
    PlayerBoard& one = match_->boards[0];
    PlayerBoard& two = match_->boards[1];
    Fill(one, {"01234", "12J40", "23B01", "34012", "J0123", "01J34"});
    Fill(two, {"4....", "3....", "2....", "1....", "0....", "34...", "342.."});
    // Board 1's detonator fires (a cross); board 2's column 0 ends in a line of three 4s.
    one.detonatorPattern = 3;
    one.boardPhase = 1;
    one.behaviour = &ResolveStart;
    two.playfield.cells[Cell(0, 12)] = Block::MakeNew(4, MatchRandom, match_->blockFrames);
    two.playfield.cells[Cell(0, 11)] = Block::MakeNew(4, MatchRandom, match_->blockFrames);
    two.playfield.cells[Cell(0, 10)] = Block::MakeNew(4, MatchRandom, match_->blockFrames);
    two.playfield.Update(0);
    two.boardPhase = 1;
    two.behaviour = &ResolveStart;
    std::optional<Image> shot;
    for (int i = 0; i < 6; ++i) shot = Frame();
    ASSERT_TRUE(shot);
    Keep(shot, "detonation-and-gap-bursts");
    const BoardView& view1 = *CurrentMatchScene().boards[0];
    const BoardView& view2 = *CurrentMatchScene().boards[1];
    EXPECT_FALSE(one.playfield.laserCells.empty());
    EXPECT_EQ(Showing(view1, "GAME_CERCLETUBELASER"), one.playfield.laserCells.size());
    EXPECT_GT(Showing(view1, "GAME_LINELASER"), 0u);
    EXPECT_GT(Showing(view1, "GAME_LINELASER_VB_EXT"), 0u);
    EXPECT_GT(two.playfield.particles.particles.size(), 0u);
    for (int i = 0; i < 8; ++i) shot = Frame();
    Keep(shot, "gap-bursts-later");
    EXPECT_GT(view2.Clipped().Used(), 0u);

    // Code 25 on board 1, once its blast is over.
    for (int i = 0; i < 400 && one.boardPhase == 1; ++i) Frame(false);
    Fill(one, {"01234", "12340", "J3401"});
    SaveState(one);
    one.behaviour = Dispatch(one, 25, 2);
    for (int i = 0; i < 8; ++i) shot = Frame();
    Keep(shot, "bottom-row-laser");
    EXPECT_EQ(Showing(view1, "GAME_LINELASER"), 1u);
    EXPECT_EQ(Showing(view1, "GAME_TUBELASER"), 2u);
    EXPECT_EQ(Showing(view1, "GAME-LINE-EXPLOSION"), 1u);
}

// Every piece of both frames shows, the ones taller than a texture as their tiles; a junk piece
// flashes on the falling piece, and the mix where its blocks were.
TEST_F(MatchScenePictures, TheFramesStandWholeAndTheBonusFlashesShow) {
    std::optional<Image> shot = Frame();
    Keep(shot, "board-frames");
    for (int side = 0; side < 2; ++side) {
        const SpritePool& back = CurrentMatchScene().boards[static_cast<std::size_t>(side)]->Back();
        for (const FramePiece& p : kFramePieces) {
            const std::string picture = side == 0 ? p.picture : p.picture2;
            EXPECT_GT(Showing(back, picture) + Showing(back, picture + "0"), 0u) << picture;
        }
        for (std::size_t i = 0; i < back.Used(); ++i) {
            const std::string& name = back.At(i).image.name;
            if (name.rfind("DAMIER-", 0) == 0) {
                EXPECT_NE(FindSpriteGroup(name), nullptr) << name << " is drawn from a picture that is not there";
            }
        }
    }

    PlayerBoard& one = match_->boards[0];
    PlayerBoard& two = match_->boards[1];
    Fill(two, {"01...", "12J.3"});
    FallingPiece& piece = two.playfield.piece.emplace();
    for (std::size_t i = 0; i < 3; ++i) piece.blocks[i] = Block::MakeNew(static_cast<BlockKind>(i + 1), MatchRandom, match_->blockFrames);
    piece.x = two.playfield.x + 2 * kCellSize;
    piece.y = two.playfield.y + 4 * kCellSize + 8;
    two.playfield.Update(0);
    SaveState(one);
    one.behaviour = Dispatch(one, 17, 1);
    for (int i = 0; i < 3; ++i) shot = Frame();
    Keep(shot, "junk-piece");
    EXPECT_EQ(Showing(*CurrentMatchScene().boards[1], "FLASH-BLOCS5"), 3u);

    Fill(one, {"0123.", "J3401", "12340"});
    SaveState(one);
    one.behaviour = Dispatch(one, 25, 8);
    for (int i = 0; i < 3; ++i) shot = Frame();
    Keep(shot, "mix-flash");
    EXPECT_GT(Showing(*CurrentMatchScene().boards[0], "MIXBLOCS-FLASH"), 0u);
}

// The GAME OVER plate hides what lies under it, and its count stands in a dark well of its own:
// the plate's pixels are the same over a full board and an empty one.
TEST_F(MatchScenePictures, TheGameOverPlateIsOpaqueAndHoldsItsCount) {
    LoadFonts();   // the count's digits are the game's large font, loaded at start-up
    PlayerBoard& one = match_->boards[0];
    auto plateArea = [&] {
        EndBanner& e = one.playfield.endBanner;
        e.visible = true;
        e.text = '2';
        e.level = 100;
        std::optional<Image> shot = Frame();
        std::vector<std::uint8_t> area;
        if (!shot) return area;
        const int cx = kBoardX[0] + kFieldWidth / 2, cy = 295;
        for (int y = cy - 30; y <= cy + 30; ++y) {
            const std::uint8_t* row = shot->pixels.data() + static_cast<std::size_t>(y) * shot->stride;
            for (int x = cx - 60; x <= cx + 60; ++x)
                for (int c = 0; c < 3; ++c) area.push_back(row[static_cast<std::size_t>(x) * shot->bytesPerPixel + c]);
        }
        Keep(shot, "game-over-plate");
        return area;
    };
    const std::vector<std::uint8_t> empty = plateArea();
    Fill(one, std::vector<std::string>(kRows, "01234"));
    const std::vector<std::uint8_t> full = plateArea();
    ASSERT_FALSE(empty.empty());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < empty.size(); ++i) differing += std::abs(int(empty[i]) - int(full[i])) > 2;
    EXPECT_EQ(differing, 0u) << "the blocks show through the plate";
}

} // namespace
} // namespace z3
