/*
 * Drives the in-game exit menu as a player would, by pointing, pressing and releasing over its
 * rows. Rows are found again from the pause layer whenever they are needed, since opening the menu
 * replaces them. Two rows flip the global sound switches, while the return and quit rows report
 * through ScreenResult, with 2 and 3.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/exit_menu.h"
#include "options_page_driver.h"
#include "sound/sound_system.h"

namespace z3 {
namespace {

using testing_pages::PageDriver;

class ExitMenuTest : public ::testing::Test {
protected:
    // The switches are global and the tests turn them off, so they are put back on for whatever
    // runs next.
    void TearDown() override {
        g_sound.effectsEnabled = true;
        g_sound.musicEnabled = true;
    }
    // Runs 20 frames after opening, so the rows are up to date before a test reads their positions
    // or clicks them.
    void Open(ExitMenuKind kind) {
        OpenExitMenu(kind);
        page.Frames(20, Menu());
    }
    // Dereferences the layer pointer, so it may be used only after a menu was opened.
    static ObjectLayer& Menu() { return *g_layers.pauseMenu; }
    static std::vector<ExitMenuRow*> Rows() { return PageDriver::All<ExitMenuRow>(Menu()); }
    static std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (ExitMenuRow* row : Rows()) texts.push_back(row->text.text);
        return texts;
    }
    void ClickRow(std::size_t row) { page.Click(Rows()[row]->posX.current, Rows()[row]->posY.current, Menu()); }

    PageDriver page;
};

TEST_F(ExitMenuTest, RowsSayWhatTheyDoInEachPlace) {
    Open(ExitMenuKind::Match);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Return to Game", "SoundFx : On", "Music : On", "Restart Music",
                                                 "Quit the Match"}));
    // Rows are 25 pixels apart, as high as their click zones, so they touch without overlapping:
    // the first covers y 177 to 201 and the second 202 to 226.
    const std::int32_t offsets[] = {-51, -26, -1, 24, 49};
    for (std::size_t r = 0; r < 5; ++r) EXPECT_EQ(Rows()[r]->posY.current, 240 + offsets[r]);
    for (ExitMenuKind kind : {ExitMenuKind::Setup, ExitMenuKind::Versus}) {
        Open(kind);
        ASSERT_EQ(Rows().size(), 5u) << "opening again replaces the menu";
        EXPECT_EQ(Texts().back(), "Quit to Menu");
    }
}

TEST_F(ExitMenuTest, ClickingTheSwitchesTurnsThemAndTheirTexts) {
    Open(ExitMenuKind::Match);
    ClickRow(1);
    EXPECT_FALSE(g_sound.effectsEnabled);
    EXPECT_EQ(Texts()[1], "SoundFx : Off");
    ClickRow(2);
    EXPECT_FALSE(g_sound.musicEnabled);
    EXPECT_EQ(Texts()[2], "Music : Off");
    ClickRow(1);
    EXPECT_TRUE(g_sound.effectsEnabled);
    EXPECT_EQ(Texts()[1], "SoundFx : On");
    // A switch turned elsewhere shows at the next frame.
    g_sound.musicEnabled = true;
    page.Frames(1, Menu());
    EXPECT_EQ(Texts()[2], "Music : On");
    EXPECT_EQ(ScreenResult, 0u);
}

TEST_F(ExitMenuTest, ReturnAndQuitWriteTheirCodesOnlyWhenReleasedOverTheRow) {
    Open(ExitMenuKind::Match);
    ExitMenuRow& quit = *Rows()[4];
    PageDriver::PointAt(quit.posX.current, quit.posY.current);
    PageDriver::Button(true);
    page.Frames(2, Menu());
    EXPECT_TRUE(quit.hovered);
    // 80 pixels is past the half width of 50, so the button comes up outside the row it went down
    // on.
    PageDriver::PointAt(quit.posX.current + 80, quit.posY.current);
    page.Frames(1, Menu());
    PageDriver::Button(false);
    page.Frames(2, Menu());
    EXPECT_EQ(ScreenResult, 0u) << "released outside the row";
    EXPECT_FALSE(quit.hovered);

    ClickRow(4);
    EXPECT_EQ(ScreenResult, 3u);
    // Cleared so that the next check sees only the code of the second click.
    ScreenResult = 0;
    ClickRow(0);
    EXPECT_EQ(ScreenResult, 2u);
}

TEST_F(ExitMenuTest, TheZoneIsOneHundredByTwentyFivePixels) {
    Open(ExitMenuKind::Match);
    ExitMenuRow& row = *Rows()[2];
    const std::int32_t x = row.posX.current, y = row.posY.current;
    // From -50 to +49 is 100 columns and from -12 to +12 is 25 lines. The even width has no middle
    // pixel, so the zone reaches one further to the left.
    const std::pair<std::int32_t, std::int32_t> inside[] = {{x - 50, y - 12}, {x + 49, y + 12}};
    const std::pair<std::int32_t, std::int32_t> outside[] = {{x - 51, y}, {x + 50, y}, {x, y - 13}, {x, y + 13}};
    for (auto [px, py] : inside) EXPECT_TRUE(row.HitTest(px, py)) << px << "," << py;
    for (auto [px, py] : outside) EXPECT_FALSE(row.HitTest(px, py)) << px << "," << py;
}

} // namespace
} // namespace z3
