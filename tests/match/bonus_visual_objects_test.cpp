// What the screen shows of the bonus actions: each record of a board becomes a sprite at its cell,
// fading or turning with the time it has left, and frozen or blind boards show their covers.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "bonus_fixture.h"
#include "match/scene/bonus_visual_objects.h"
#include "match/scene/scene_layout.h"
#include "match/scene/sprite_pool.h"
#include "match/bonus/catalogue_grid.h"

namespace z3::test {
namespace {

// The sprites of a board's visuals: those clipped to the board window, then the free ones.
std::vector<ScreenObject> Visuals(const PlayerBoard& b, std::size_t* clippedCount = nullptr) {
    SpritePool clipped, free;
    LayOutBonusVisuals(b, clipped, free);
    std::vector<ScreenObject> out;
    for (std::size_t i = 0; i < clipped.Used(); ++i) out.push_back(clipped.At(i));
    if (clippedCount) *clippedCount = out.size();
    for (std::size_t i = 0; i < free.Used(); ++i) out.push_back(free.At(i));
    return out;
}

TEST(BonusVisualObjects, RecordsBecomeSpritesAtTheirCellsAndFollowTheirLife) {
    struct Case {
        BonusVisualKind kind;
        int side;
        std::uint32_t life, total;
        const char* picture;
        int opacity;     // -1: not checked
        int rotation;    // -1: not checked
    };
    // Cell (column 2, row 5) holds a colour-3 block; on board 1 its centre is at (188 + 60, 139 + 132).
    const Case cases[] = {
        {BonusVisualKind::Flash, 0, 300, 600, "FLASH-BLOCS3", 50, -1},
        {BonusVisualKind::Flash, 1, 600, 600, "FLASH-BLOCS3", 100, -1},
        {BonusVisualKind::ColourFlash, 0, 0, 600, "FLASH-BLOCS3", 0, -1},
        {BonusVisualKind::Flight, 0, 250, 1000, "BLOCS3", -1, 90},
        {BonusVisualKind::Flight, 1, 0, 1000, "BLOCS3", -1, 0},
    };
    for (const Case& c : cases) {
        BonusBench bench;
        PlayerBoard& b = c.side == 0 ? bench.L() : bench.O();
        BonusBench::SetGrid(b, {"..3..", ".....", ".....", ".....", ".....", ".....", ".....", "....."});
        b.bonus.visuals = {{c.kind, CellIndex(2, 5), 360, c.life, c.total}};
        const std::vector<ScreenObject> objects = Visuals(b);
        ASSERT_EQ(objects.size(), 1u) << c.picture;
        const ScreenObject& o = objects[0];
        EXPECT_EQ(o.image.name, c.picture);
        EXPECT_EQ(o.posX.current, kBoardX[c.side] + 2 * kCellSize + kCellSize / 2);
        EXPECT_EQ(o.posY.current, kBoardY + 5 * kCellSize + kCellSize / 2);
        EXPECT_TRUE(o.stencilMasked);
        if (c.opacity >= 0) {
            EXPECT_EQ(o.opacity.current, c.opacity) << c.picture << ' ' << c.life;
        }
        if (c.rotation >= 0) {
            EXPECT_EQ(o.rotZ.current, c.rotation) << c.life;
        }
    }
}

TEST(BonusVisualObjects, EmptyCellsShowNothingAndCoversFollowTheBoard) {
    BonusBench bench;
    PlayerBoard& b = bench.O();
    b.bonus.visuals = {{BonusVisualKind::Flash, CellIndex(0, 0), 0, 100, 200},
                       {BonusVisualKind::Flight, CellIndex(4, 12), 0, 100, 200},
                       {BonusVisualKind::Flash, kCells + 3, 0, 100, 200}};   // a cell off the grid
    EXPECT_TRUE(Visuals(b).empty());

    b.bonus.visuals.clear();
    b.bonus.freezeBar = true;
    b.bonus.freezeLeftPercent = 25;
    b.bonus.blindCovers = true;
    std::vector<std::string> names;
    std::size_t clipped = 0;
    const std::vector<ScreenObject> covers = Visuals(b, &clipped);
    for (const ScreenObject& o : covers) names.push_back(o.image.name);
    // The ice lies in the window; the bar beside the board and the blind covers over the next
    // piece are outside it.
    EXPECT_EQ(clipped, 1u);
    EXPECT_EQ(names, (std::vector<std::string>{"FREEZE-BARRE-CENTER", "FREEZE-BARRE", "GAME_BLOB_BLIND_UP",
                                               "GAME_BLOB_BLIND_DOWN", "GAME-EYE"}));
    const ScreenObject& bar = covers[1];
    EXPECT_EQ(bar.scale.current, kFieldHeight / 4 * 100 / 120);   // a quarter left...
    EXPECT_EQ(bar.posY.current, kBoardY + kFieldHeight - kFieldHeight / 8);   // ...at the bottom
}

TEST(BonusVisualObjects, ALaunchedFreezeAndTransformationShow) {
    BonusBench bench;
    BonusBench::SetGrid(bench.O(), {"11111"});
    ASSERT_TRUE(bench.Launch(8, 1, 10));   // frozen: held with its bar
    bool bar = false;
    for (const ScreenObject& o : Visuals(bench.O())) bar = bar || o.image.name == "FREEZE-BARRE";
    EXPECT_TRUE(bar);

    BonusBench junk;
    BonusBench::SetGrid(junk.O(), {"12341"});
    ASSERT_TRUE(junk.Launch(18, 1, 5));   // the first conversion flashes at once
    int flashes = 0;
    for (const ScreenObject& o : Visuals(junk.O())) flashes += o.image.name == "FLASH-BLOCS5";
    EXPECT_EQ(flashes, 1);
}

// A transformed block: the old one fades out under the flash of the new. A flight goes from where
// the block was to its cell, in an arc; one that crosses from the other board leaves the window.
TEST(BonusVisualObjects, OldBlocksFadeAndFlightsTravel) {
    BonusBench bench;
    PlayerBoard& b = bench.L();
    BonusBench::SetGrid(b, {"..3..", ".....", ".....", ".....", ".....", ".....", ".....", "....."});
    BonusVisual changed{BonusVisualKind::Flash, CellIndex(2, 5), 0, 150, 600};
    changed.previous = 1;
    b.bonus.visuals = {changed};
    std::vector<ScreenObject> objects = Visuals(b);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].image.name, "BLOCS1");
    EXPECT_EQ(objects[0].opacity.current, 25) << "the old block three quarters gone";
    EXPECT_EQ(objects[1].image.name, "FLASH-BLOCS3");

    const int toX = kBoardX[0] + 2 * kCellSize + 12, toY = kBoardY + 5 * kCellSize + 12;
    const int fromX = kBoardX[0] + 12, fromY = kBoardY + 12 * kCellSize + 12;
    BonusVisual flight{BonusVisualKind::Flight, CellIndex(2, 5), 90, 500, 1000};
    flight.from = CellIndex(0, 12);
    b.bonus.visuals = {flight};
    objects = Visuals(b);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].posX.current, (fromX + toX) / 2) << "half way";
    EXPECT_LT(objects[0].posY.current, (fromY + toY) / 2) << "above the straight line: an arc";
    EXPECT_TRUE(objects[0].stencilMasked);
    b.bonus.visuals[0].lifeMs = 0;
    objects = Visuals(b);
    EXPECT_EQ(objects[0].posX.current, toX);
    EXPECT_EQ(objects[0].posY.current, toY) << "landed";

    flight.fromOtherBoard = true;
    flight.from = CellIndex(2, 5);
    b.bonus.visuals = {flight};
    std::size_t clipped = 0;
    objects = Visuals(b, &clipped);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(clipped, 0u) << "between the boards it is not clipped";
    EXPECT_EQ(objects[0].posX.current, (kBoardX[1] + 2 * kCellSize + 12 + toX) / 2);
}

using Centre = std::pair<int, int>;
std::vector<Centre> CentresOf(const std::vector<ScreenObject>& objects, const std::string& picture) {
    std::vector<Centre> at;
    for (const ScreenObject& o : objects)
        if (o.image.name == picture) at.emplace_back(o.posX.current, o.posY.current);
    return at;
}

// Code 17 turns the opponent's piece into junk: each block it changes flashes where that block
// stands, the old kind fading under the flash, on the falling piece wherever it is or, with none
// falling, on the next piece in the preview. The piece is held still until they are over.
TEST(BonusVisualObjects, TheJunkPieceFlashesOnThePieceItChanges) {
    constexpr int kNoPiece = -1000;
    struct Case {
        const char* where;
        int column, top;   // the falling piece's column and its top in pixels below the grid's top
    };
    const Case cases[] = {
        {"half way into the grid", 1, -36},
        {"on rows 5 to 7", 3, 5 * kCellSize},
        {"between rows", 4, 9 * kCellSize + 10},
        {"in the preview", 0, kNoPiece},
    };
    const std::array<BlockKind, 3> kinds{1, JunkBlock, 3};
    for (const Case& c : cases) {
        BonusBench bench;
        PlayerBoard& o = bench.O();
        const bool falling = c.top != kNoPiece;
        std::vector<Centre> blocks;   // the centres of the top and the bottom block, which change
        if (falling) {
            FallingPiece& piece = o.playfield.piece.emplace();
            for (std::size_t i = 0; i < 3; ++i) piece.blocks[i].kind = kinds[i];
            piece.x = o.playfield.x + c.column * kCellSize;
            piece.y = o.playfield.y + c.top;
            o.playfield.Update(0);
            for (int i : {0, 2}) blocks.emplace_back(kBoardX[1] + c.column * kCellSize + 12, kBoardY + c.top + i * kCellSize + 12);
        } else {
            o.preview.shown = kinds;
            for (int i : {0, 2}) blocks.emplace_back(SideX(1, kPreviewX), kPreviewTopY + i * kCellSize);
        }
        ASSERT_TRUE(bench.Start(17, 1)) << c.where;
        std::size_t clipped = 0;
        std::vector<ScreenObject> objects = Visuals(o, &clipped);
        EXPECT_EQ(CentresOf(objects, "FLASH-BLOCS5"), blocks) << c.where;
        EXPECT_EQ(CentresOf(objects, "BLOCS1"), std::vector<Centre>{blocks[0]}) << c.where << ": the old top block";
        EXPECT_EQ(CentresOf(objects, "BLOCS3"), std::vector<Centre>{blocks[1]}) << c.where << ": the old bottom block";
        EXPECT_EQ(clipped, falling ? objects.size() : 0u) << c.where << ": only the grid clips";

        bench.Run(5);
        objects = Visuals(o);
        EXPECT_EQ(CentresOf(objects, "FLASH-BLOCS5"), blocks) << c.where << ": the held piece keeps them";
        EXPECT_LT(objects[1].opacity.current, 100) << c.where << ": fading";
        bench.Run(3000);
        EXPECT_TRUE(Visuals(o).empty()) << c.where;
        EXPECT_EQ(falling ? o.playfield.piece->blocks[2].kind : o.preview.shown[2], JunkBlock) << c.where;
    }
}

// The mix sweeps the blocks up: each lights where it stood as it leaves, and the light is gone
// half way through the flight. Other flights leave without it.
TEST(BonusVisualObjects, TheMixFlashesWhereItsBlocksWere) {
    BonusBench bench;
    PlayerBoard& l = bench.L();
    BonusBench::SetGrid(l, {"0....", "12..3"});
    ASSERT_TRUE(bench.Start(25, 8));
    const std::vector<Centre> stood = {{kBoardX[0] + 12, kBoardY + 11 * kCellSize + 12},
                                       {kBoardX[0] + 12, kBoardY + 12 * kCellSize + 12},
                                       {kBoardX[0] + 36, kBoardY + 12 * kCellSize + 12},
                                       {kBoardX[0] + 108, kBoardY + 12 * kCellSize + 12}};
    std::vector<Centre> flashes = CentresOf(Visuals(l), "MIXBLOCS-FLASH");
    std::sort(flashes.begin(), flashes.end());
    EXPECT_EQ(flashes, stood);
    for (BonusVisual& v : l.bonus.visuals) v.lifeMs = v.totalMs / 2;
    EXPECT_TRUE(CentresOf(Visuals(l), "MIXBLOCS-FLASH").empty()) << "half way";

    BonusBench other;
    BonusBench::SetGrid(other.L(), {"J....", "0...."});
    ASSERT_TRUE(other.Start(30, 1));   // junk to the bottom: its blocks fly too
    ASSERT_FALSE(other.L().bonus.visuals.empty());
    EXPECT_TRUE(CentresOf(Visuals(other.L()), "MIXBLOCS-FLASH").empty());
}

} // namespace
} // namespace z3::test
