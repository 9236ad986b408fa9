// What the screen shows of the bonus actions: each record of a board becomes a sprite at its cell,
// fading or turning with the time it has left, and frozen or blind boards show their covers.
#include <gtest/gtest.h>

#include "bonus_fixture.h"
#include "match/scene/bonus_visual_objects.h"
#include "match/bonus/catalogue_grid.h"

namespace z3::test {
namespace {

TEST(BonusVisualObjects, RecordsBecomeSpritesAtTheirCellsAndFollowTheirLife) {
    struct Case {
        BonusVisualKind kind;
        int side;
        std::uint32_t life, total;
        const char* picture;
        int opacity;     // -1: not checked
        int rotation;    // -1: not checked
    };
    // Cell (column 2, row 5) holds a colour-3 block; on board 1 it is at (188 + 48, 139 + 120).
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
        const std::vector<ScreenObject> objects = BonusVisualObjects(b);
        ASSERT_EQ(objects.size(), 1u) << c.picture;
        const ScreenObject& o = objects[0];
        EXPECT_EQ(o.image.name, c.picture);
        EXPECT_EQ(o.posX.current, kBoardX[c.side] + 2 * kCellSize);
        EXPECT_EQ(o.posY.current, kBoardY + 5 * kCellSize);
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
    EXPECT_TRUE(BonusVisualObjects(b).empty());

    b.bonus.visuals.clear();
    b.bonus.freezeBar = true;
    b.bonus.freezeLeftPercent = 25;
    b.bonus.blindCovers = true;
    std::vector<std::string> names;
    for (const ScreenObject& o : BonusVisualObjects(b)) names.push_back(o.image.name);
    EXPECT_EQ(names, (std::vector<std::string>{"FREEZE-BARRE", "FREEZE-BARRE-CENTER", "GAME_BLOB_BLIND_UP",
                                               "GAME_BLOB_BLIND_DOWN", "GAME-EYE"}));
    const ScreenObject bar = BonusVisualObjects(b)[0];
    EXPECT_EQ(bar.scaleY.current, 25);
    EXPECT_EQ(bar.posY.current, kBoardY + kFieldHeight - kFieldHeight / 4);   // a quarter left, at the bottom
}

TEST(BonusVisualObjects, ALaunchedFreezeAndTransformationShow) {
    BonusBench bench;
    BonusBench::SetGrid(bench.O(), {"11111"});
    ASSERT_TRUE(bench.Launch(8, 1, 10));   // frozen: held with its bar
    bool bar = false;
    for (const ScreenObject& o : BonusVisualObjects(bench.O())) bar = bar || o.image.name == "FREEZE-BARRE";
    EXPECT_TRUE(bar);

    BonusBench junk;
    BonusBench::SetGrid(junk.O(), {"12341"});
    ASSERT_TRUE(junk.Launch(18, 1, 5));   // the first conversion flashes at once
    int flashes = 0;
    for (const ScreenObject& o : BonusVisualObjects(junk.O())) flashes += o.image.name == "FLASH-BLOCS5";
    EXPECT_EQ(flashes, 1);
}

} // namespace
} // namespace z3::test
