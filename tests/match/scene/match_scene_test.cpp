// The match scene on a real OpenGL context (SDL's offscreen driver with Mesa): blocks appear in the
// grid cells where the rules put them, and the board window and the chooser window clip what
// lies outside them. Every picture is a solid colour made here, so a pixel names what covers it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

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
        ASSERT_TRUE(InitVideo(VideoDriver::Offscreen)) << "no SDL video: " << LastPlatformError();
        window_ = Window::Create({"match scene test", 640, 480, 0, false});
        ASSERT_NE(window_, nullptr) << LastPlatformError();
        bool cancelled = false;
        DisplaySettings stored;
        ASSERT_TRUE(ChooseDisplayMode(stored, 640, 480, false, false, cancelled));
        ASSERT_TRUE(CreateGraphicsDevice(*window_)) << "no OpenGL 3.3 context: " << LastPlatformError();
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
    static void Solid(const std::string& name, std::uint32_t size, std::uint32_t frames, std::uint32_t argb) {
        auto image = MakeImage32(size, size);
        ASSERT_TRUE(image);
        for (std::uint32_t y = 0; y < size; ++y)
            for (std::uint32_t x = 0; x < size; ++x) image->SetPixel32(x, y, argb);
        ImageList list(frames, *image);
        ASSERT_NE(BuildAtlas(name, list, false, false), nullptr);
        SpriteMeshOptions mesh;
        mesh.centred = true;
        ASSERT_TRUE(CreateSpriteMesh(name, name, mesh));
        RegisterSpriteGroup(name, name, static_cast<std::int32_t>(frames), 0);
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

} // namespace
} // namespace z3
