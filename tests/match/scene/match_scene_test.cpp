// The match scene on a real OpenGL context (SDL's offscreen driver with Mesa): blocks appear in the
// grid cells where the rules put them, and the board window and the chooser window clip what
// lies outside them. Every picture is a solid colour made here, so a pixel names what covers it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/offscreen_device.h"
#include "gfx/graphics_device.h"
#include "gfx/mesh.h"
#include "gfx/screen_layers.h"
#include "gfx/texture_bank.h"
#include "match/scene/board_view.h"
#include "match/scene/match_banners.h"
#include "match/scene/match_scene.h"
#include "../match_fixture.h"
#include "platform/window.h"

namespace z3 {
namespace {

constexpr std::uint32_t kKindColour[7] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u,
                                          0xFFFF00FFu, 0xFF808080u, 0xFFFFFFFFu};
constexpr std::uint32_t kChooserColour = 0xFF00FFFFu;

class MatchSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::OpenOffscreenDevice(window_, "match scene test"));
        for (int kind = 0; kind < 7; ++kind) Solid("BLOCS" + std::to_string(kind), 24, 16, kKindColour[kind]);
        Solid("GAME-BLOB-CHOOSE-BONUS", 14, 16, kChooserColour);
    }
    void TearDown() override {
        DestroyMatchScene();
        g_layers.main.Clear();
        g_layers.overlay.Clear();
        EmptyAllBanks();
        ReleaseGraphics();
        window_.reset();
    }

    // A sheet of `frames` square frames of one colour, centred on the object's position.
    static void Solid(const std::string& name, std::uint32_t size, std::uint32_t frames, std::uint32_t argb,
                      std::uint32_t height = 0) {
        if (height == 0) height = size;
        auto image = MakeImage32(size, height);
        ASSERT_TRUE(image);
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < size; ++x) image->SetPixel32(x, y, argb);
        ImageList list(frames, *image);
        ASSERT_NE(BuildAtlas(name, list, false, false), nullptr);
        SpriteMeshOptions mesh;
        mesh.centred = true;
        ASSERT_TRUE(CreateSpriteMesh(name, name, mesh));
        RegisterSpriteGroup(name, name, static_cast<std::int32_t>(frames), 0);
    }

    // Lays both boards out as they stand and draws them, board 1 first as the scene does.
    std::optional<Image> DrawBoth(Match& match) {
        EXPECT_TRUE(CreateMatchScene(match));
        for (BoardView* view : CurrentMatchScene().boards) {
            view->shown = 100;
            view->Update();
        }
        RenderFrame([&] {
            for (BoardView* view : CurrentMatchScene().boards) view->Draw();
        });
        return CaptureScreen(false);
    }

    // Lays the first board out as it stands and draws it alone.
    std::optional<Image> DrawBoard(Match& match) {
        EXPECT_TRUE(CreateMatchScene(match));
        BoardView* view = CurrentMatchScene().boards[0];
        EXPECT_NE(view, nullptr);
        if (!view) return std::nullopt;
        view->shown = 100;
        view->Update();
        RenderFrame([&] { view->Draw(); });
        return CaptureScreen(false);
    }

    std::unique_ptr<Window> window_;
};

std::uint32_t Rgb(const Image& shot, int x, int y) {
    return shot.Pixel32(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)) & 0xFFFFFFu;
}

TEST_F(MatchSceneTest, BlocksStandInTheirCellsAndTheWindowClipsThePiece) {
    test::MatchFixture f;
    PlayerBoard& b = f.board(1);
    test::MatchFixture::Fill(b.playfield, {"0....", "1.2..", "345.6"});
    // A piece half way in: its top block above the grid, its middle one half in (in column 1,
    // away from the next piece shown above column 2).
    FallingPiece& piece = b.playfield.piece.emplace();
    piece.blocks = {Block{}, Block{}, Block{}};
    piece.blocks[0].kind = 3;
    piece.blocks[1].kind = 4;
    piece.blocks[2].kind = 6;
    piece.x = b.playfield.x + 1 * kCellSize;
    piece.y = b.playfield.y - 36;
    b.playfield.Update(0);   // places the cells' and the piece's blocks

    const std::optional<Image> shot = DrawBoard(*f.match);
    ASSERT_TRUE(shot);
    const auto centre = [&](int column, int row) {
        return Rgb(*shot, kBoardX[0] + column * kCellSize + 12, kBoardY + row * kCellSize + 12);
    };
    struct Cell {
        int column, row, kind;
    };
    for (const Cell c : {Cell{0, 10, 0}, Cell{0, 11, 1}, Cell{2, 11, 2}, Cell{0, 12, 3}, Cell{1, 12, 4},
                         Cell{2, 12, 5}, Cell{4, 12, 6}}) {
        EXPECT_EQ(centre(c.column, c.row), kKindColour[c.kind] & 0xFFFFFFu) << c.column << "," << c.row;
    }
    // An empty cell shows the window's own dark colour, no block.
    for (std::uint32_t colour : kKindColour) EXPECT_NE(centre(3, 12), colour & 0xFFFFFFu);
    EXPECT_NE(centre(3, 12), 0u) << "the window is drawn";
    // The piece: the part inside the window shows, the part above it does not.
    const int pieceX = kBoardX[0] + 1 * kCellSize + 12;
    EXPECT_EQ(Rgb(*shot, pieceX, kBoardY + 6), kKindColour[4] & 0xFFFFFFu);
    EXPECT_EQ(Rgb(*shot, pieceX, kBoardY - 6), 0u) << "the middle block above the window";
    EXPECT_EQ(Rgb(*shot, pieceX, kBoardY - 30), 0u) << "the top block above the window";
}

TEST_F(MatchSceneTest, TheChooserShowsOnlyInsideItsWindow) {
    test::MatchFixture f;
    PlayerBoard& b = f.board(1);
    ChooserSprite& c = b.bonus.chooser;
    c.present = true;
    c.option = 1;
    c.x = 165;
    c.y = 172;   // rows 165..178: the window starts at 173
    const std::optional<Image> shot = DrawBoard(*f.match);
    ASSERT_TRUE(shot);
    EXPECT_EQ(Rgb(*shot, 165, 176), kChooserColour & 0xFFFFFFu) << "inside the window";
    EXPECT_EQ(Rgb(*shot, 165, 168), 0u) << "above the window";

    // Held by a bonus, it blinks: in its hidden phase nothing of it is drawn.
    c.blinkHidden = true;
    BoardView* view = CurrentMatchScene().boards[0];
    view->Update();
    RenderFrame([&] { view->Draw(); });
    const std::optional<Image> hidden = CaptureScreen(false);
    ASSERT_TRUE(hidden);
    EXPECT_EQ(Rgb(*hidden, 165, 176), 0u);
}

// Each board clips to its own window: board 2's sparkles that fly left stop at its grid's edge,
// neither in the gap between the boards nor inside board 1's grid.
TEST_F(MatchSceneTest, EachBoardClipsToItsOwnWindow) {
    constexpr std::uint32_t kSpark = 0xFFFFFFFFu;
    Solid("GAME-PARTICULE", 16, 35, kSpark);
    test::MatchFixture f;
    PlayerBoard& two = f.board(2);
    const int y = kBoardY + 100;
    for (int x : {kBoardX[0] + 60, 320, kBoardX[1] + 30}) {   // board 1's grid, the gap, board 2's grid
        Particle p;
        p.x = x * 16;
        p.y = y * 16;
        p.opacity = 100;
        two.playfield.particles.particles.push_back(p);
    }
    const std::optional<Image> shot = DrawBoth(*f.match);
    ASSERT_TRUE(shot);
    EXPECT_EQ(Rgb(*shot, kBoardX[1] + 30, y), 0xFFFFFFu) << "inside its own grid";
    EXPECT_EQ(Rgb(*shot, 320, y), 0u) << "the gap between the boards";
    EXPECT_NE(Rgb(*shot, kBoardX[0] + 60, y), 0xFFFFFFu) << "board 1's grid";
    EXPECT_NE(Rgb(*shot, kBoardX[0] + 60, y), 0u) << "board 1's window itself is drawn";
}

// A detonator's lasers run along the pattern's arms as far as the blast has spread, with a ring at
// the bomb and an emitter at each arm's front; the bottom laser of code 25 burns along row 12.
TEST_F(MatchSceneTest, DetonationAndRowLasersShowWhereTheyBurn) {
    // Each picture lights one channel; they add their light, so a channel at full names what lies there.
    Solid("GAME_LINELASER", 120, 4, 0xFFFF0000u, 8);
    Solid("GAME_LINELASER_VB_EXT", 12, 4, 0xFFFF0000u, 96);
    Solid("GAME_LINELASER_VB_INT", 6, 4, 0xFFFF0000u, 96);
    Solid("GAME_TUBELASER", 24, 8, 0xFF00FF00u);
    Solid("GAME_CERCLETUBELASER", 24, 8, 0xFF0000FFu);
    const auto beam = [](std::uint32_t rgb) { return (rgb >> 16 & 0xFF) == 0xFF; };
    const auto tube = [](std::uint32_t rgb) { return (rgb >> 8 & 0xFF) == 0xFF; };
    const auto ring = [](std::uint32_t rgb) { return (rgb & 0xFF) == 0xFF; };
    test::MatchFixture f;
    PlayerBoard& b = f.board(1);
    Playfield& field = b.playfield;
    field.laserCells = {static_cast<std::uint8_t>(CellIndex(2, 6))};
    field.detonationPattern = 3;   // a cross
    field.detonationRadius = 3;    // two cells out each way

    const std::optional<Image> shot = DrawBoard(*f.match);
    ASSERT_TRUE(shot);
    const auto at = [&](int column, int row) { return Rgb(*shot, kBoardX[0] + column * kCellSize + 12, kBoardY + row * kCellSize + 12); };
    const std::uint32_t window = at(4, 0);
    EXPECT_TRUE(ring(at(2, 6))) << "the ring over the bomb";
    EXPECT_TRUE(tube(at(0, 6))) << "the row arm's front (it reached the edge)";
    EXPECT_TRUE(tube(at(2, 4))) << "the column arm's front";
    EXPECT_TRUE(beam(at(2, 5))) << "the column beam";
    EXPECT_TRUE(beam(at(1, 6))) << "the row beam";
    EXPECT_EQ(at(2, 2), window) << "beyond the blast's reach";
    EXPECT_EQ(at(1, 5), window) << "off the arms";

    // The blast over, the lasers go with it.
    field.laserCells.clear();
    BoardView* view = CurrentMatchScene().boards[0];
    view->Update();
    for (std::size_t i = 0; i < view->Clipped().Used(); ++i)
        EXPECT_EQ(view->Clipped().At(i).image.name.find("LASER"), std::string::npos) << view->Clipped().At(i).image.name;

    // Code 25: a beam along row 12 between two emitters at the grid's sides.
    b.bonus.visuals.push_back({BonusVisualKind::RowLaser, CellIndex(0, kRows - 1), 0, 0, 0});
    RenderFrame([&] {
        view->Update();
        view->Draw();
    });
    const std::optional<Image> row = CaptureScreen(false);
    ASSERT_TRUE(row);
    const int rowY = kBoardY + (kRows - 1) * kCellSize + 12;
    EXPECT_TRUE(beam(Rgb(*row, kBoardX[0] + 60, rowY))) << "the beam across the row";
    EXPECT_TRUE(tube(Rgb(*row, kBoardX[0] + 6, rowY))) << "the left emitter";
    EXPECT_EQ(Rgb(*row, kBoardX[0] + 60, rowY - kCellSize), window) << "only the bottom row";
}

// The end count's plate: GAME OVER over a board that is out, its own plate over a board that won
// by the level limit.
TEST_F(MatchSceneTest, ALevelLimitWinnerCountsDownUnderItsOwnPlate) {
    Solid("VB-END-OF-GAME1", 64, 1, 0xFFFF0000u);
    Solid("VB-END-OF-GAME2", 64, 1, 0xFFFF0000u);
    Solid("VB-END-OF-GAME3", 64, 1, 0xFF00FF00u);
    test::MatchFixture f;
    ASSERT_TRUE(CreateMatchScene(*f.match));
    for (int n : {1, 2}) f.board(n).playfield.endBanner.visible = true;
    f.board(1).won = 1;
    MatchBanners* banners = CurrentMatchScene().banners;
    ASSERT_NE(banners, nullptr);
    banners->Update();
    RenderFrame([&] { banners->Draw(); });
    const std::optional<Image> shot = CaptureScreen(false);
    ASSERT_TRUE(shot);
    constexpr int kPlateY = 295;
    EXPECT_EQ(Rgb(*shot, kBoardX[0] + kFieldWidth / 2, kPlateY), 0x00FF00u) << "the winner's plate";
    EXPECT_EQ(Rgb(*shot, kBoardX[1] + kFieldWidth / 2, kPlateY), 0xFF0000u) << "GAME OVER";
}

} // namespace
} // namespace z3
