// The title scene: its spaceship, its sparkles and the head the EXIT button wakes; the logo pages.
#include "image/bmp_writer.h"
#include "presentation/character_head.h"
#include "presentation/scene_test_fixture.h"
#include "presentation/title_scene.h"
#include "support/temp_dir.h"

namespace z3 {
namespace {

class TitleSceneTest : public test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Three animations per character give the heads a valid entry 2, the one the EXIT button
        // test expects to be played.
        for (std::size_t c = 0; c < kCharacterCount; ++c) {
            g_tables.headAnimCount[c] = 3;
            for (std::size_t a = 0; a < 3; ++a) g_tables.headAnimName[c][a] = "HEAD" + std::to_string(a);
        }
    }
    // A picture file for a catalogue row, in the test's folder.
    void ProvideCataloguePicture(std::size_t row, std::uint32_t width, std::uint32_t height) {
        // An ASSERT here leaves only this helper, not the test that called it; the failure is
        // still recorded. The changed table rows are put back by the base fixture.
        auto image = MakeImage32(width, height);
        ASSERT_TRUE(image);
        const std::string file = "ROW" + std::to_string(row);
        ASSERT_TRUE(SaveBmp(dir_.path().string() + "/" + file + ".bmp", *image));
        g_tables.textureFolder[row] = dir_.path().string() + "/";
        g_tables.textureFileName[row] = file;
        g_tables.textureMaskFileName[row] = "";
    }
    static std::size_t CountShowing(const std::string& picture) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < g_layers.main.size(); ++i) n += g_layers.main.GetAt(i)->image.name == picture;
        return n;
    }
    test::TempDir dir_;
};

TEST_F(TitleSceneTest, SparklesOnlyWithTheirPictureAndTheRestEitherWay) {
    BuildTitleScene();
    EXPECT_EQ(CountShowing("STAR_TITLE"), 0u);
    const std::size_t without = g_layers.main.size();
    for (std::int32_t id : {kTitleLeftHeadId, kTitleRightHeadId, kTitlePivotId, kTitleShipId, kTitleBlobId}) {
        EXPECT_NE(g_layers.main.FindById(id), nullptr) << id;
    }
    g_layers.main.Clear();
    // The banks are emptied after the objects that use them are gone, so the second build looks
    // for its pictures afresh.
    EmptyAllBanks();

    ProvideCataloguePicture(10, 128, 16);
    BuildTitleScene();
    EXPECT_EQ(CountShowing("STAR_TITLE"), 80u);
    // The total grows by exactly the 80 sparkles, so the rest of the scene does not depend on
    // their picture.
    EXPECT_EQ(g_layers.main.size(), without + 80);
}

TEST_F(TitleSceneTest, ConsecutiveFlightsGoInOppositeDirections) {
    BuildTitleScene();
    ScreenObject* ship = g_layers.main.FindById(kTitleShipId);
    ASSERT_NE(ship, nullptr);
    std::vector<bool> mirrored;  // per flight: flying right to left
    std::vector<std::uint32_t> steps;
    bool wasVisible = false;
    // 100000 frames of 10 ms are the 1000 s limit; it keeps a ship that never flies from hanging
    // the test.
    for (int frame = 0; frame < 100000 && mirrored.size() < 4; ++frame) {
        Frame();
        // A flight is counted on the frame the ship turns from hidden to visible. Its direction
        // and step time are read at that moment, once per flight.
        if (ship->visible && !wasVisible) {
            mirrored.push_back(ship->flipX);
            steps.push_back(ship->timer1.period);
        }
        wasVisible = ship->visible;
    }
    // A step every 200..299 ms: a straight crossing of 840 pixels takes about three minutes.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_GE(steps[i], 200u) << "flight " << i;
        EXPECT_LE(steps[i], 299u) << "flight " << i;
    }
    // This has to stop the test when it fails, because the next line reads the first entry.
    ASSERT_EQ(mirrored.size(), 4u) << "four flights within 1000 s";
    EXPECT_FALSE(mirrored[0]) << "the first flight goes left to right";
    for (std::size_t i = 1; i < mirrored.size(); ++i) EXPECT_NE(mirrored[i], mirrored[i - 1]) << "flight " << i;
}

TEST_F(TitleSceneTest, ExitButtonWakesTheRightHeadOnly) {
    BuildTitleScene();
    auto* left = dynamic_cast<CharacterHead*>(g_layers.main.FindById(kTitleLeftHeadId));
    auto* right = dynamic_cast<CharacterHead*>(g_layers.main.FindById(kTitleRightHeadId));
    ASSERT_TRUE(left && right);
    Frame();
    // The flag is a one-time request: it is set once, and the right head clears it during its next
    // update.
    g_game.titleHeadWake = true;
    Frame();
    EXPECT_FALSE(g_game.titleHeadWake) << "the head takes the request";
    EXPECT_EQ(right->animation, 2);
    EXPECT_FALSE(right->resting());
    EXPECT_TRUE(left->resting());
    // A grimace ends and the head rests again.
    Run(2000);
    EXPECT_TRUE(right->resting());
    // Resting means being back on animation 0, so its picture must be shown again, not the last
    // one of the grimace.
    EXPECT_EQ(right->image.name, HeadAnimationName(right->character, 0));
}

TEST_F(TitleSceneTest, LogoPagesFillTheScreenAndTheLastOneMayBeBlank) {
    // Page 1 takes its picture from row 97 and page 3 from row 99.
    ProvideCataloguePicture(97, 640, 480);
    BuildLogoPage(1);
    ASSERT_EQ(g_layers.main.size(), 6u) << "3 x 2 tiles";
    const ScreenObject& last = *g_layers.main.GetAt(5);
    EXPECT_TRUE(last.screenSpace);
    // Tiles start 254 pixels apart. Columns at 0, 254 and 508 cover the width of 640, rows at 0
    // and 254 the height of 480, and the sixth tile is the third column of the second row.
    EXPECT_EQ(last.posX.current, 2 * 254);
    EXPECT_EQ(last.posY.current, 254);
    g_layers.main.Clear();
    EmptyAllBanks();
    // A page whose row names no file adds no objects at all, instead of tiles without a picture.
    g_tables.textureFileName[99].clear();
    BuildLogoPage(3);
    EXPECT_TRUE(g_layers.main.empty());
}

} // namespace
} // namespace z3
