/*
 * Checks the screen that asks the player to confirm a display mode before a countdown cancels it.
 * The mode line and the seconds are first tested as plain functions, then the built screen is
 * searched for its text lines and GO button. Building reads the mode from g_settings and the time
 * from g_game.stateTimer, so both are set beforehand.
 */
#include <string>

#include <gtest/gtest.h>

#include "core/frame_clock.h"
#include "data/settings_file.h"
#include "frontend/display_check.h"
#include "gfx/screen_layers.h"
#include "gfx/text_object.h"
#include "options_page_driver.h"
#include "widgets/go_button.h"

namespace z3 {
namespace {

using testing_pages::PageDriver;

TEST(DisplayCheckTest, TheModeLine) {
    EXPECT_EQ(DisplayModeLine(1024, 768, 75), "Displaying: 1024 x 768 - 75 Hz");
    EXPECT_EQ(DisplayModeLine(640, 480, 0), "Displaying: 640 x 480") << "an unknown rate is left out";
}

// A second is dropped only once it has fully passed: 1000 ms still shows 15, 1001 ms shows 14.
// From 14001 ms on the figure stays at 1.
TEST(DisplayCheckTest, TheCountdownShowsFifteenFirstAndNeverZero) {
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {0, 15}, {1000, 15}, {1001, 14}, {7500, 8}, {14000, 2}, {14001, 1}, {15000, 1}, {60000, 1}};
    // The second start is 4096 ms before the wrap, so 7500 ms later the timer reads 3404 and
    // unsigned subtraction must still give 7500.
    for (std::uint32_t start : {0u, 0xFFFFF000u}) {  // also across the wrap of the 32-bit timer
        for (auto [elapsed, shown] : cases)
            EXPECT_EQ(DisplayCountdownSeconds(start, start + elapsed), shown) << elapsed << " ms after " << start;
    }
}

TEST(DisplayCheckTest, TheScreenShowsTheChosenModeTheMessageAndGo) {
    PageDriver page;
    g_settings.displayWidth = 1024;
    g_settings.displayHeight = 768;
    g_settings.displayRefresh = 75;
    g_layers.main.Clear();
    g_game.stateTimer = ClockNow();
    BuildDisplayCheckScreen();
    const auto lines = PageDriver::All<TextObject>(g_layers.main);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]->text, "Displaying: 1024 x 768 - 75 Hz");
    EXPECT_EQ(lines[0]->posX.current, 320);
    EXPECT_EQ(lines[0]->posY.current, 28);
    // Three message lines around y 410, 19 apart; the last counts down.
    EXPECT_EQ(lines[1]->posY.current, 410 - (2 * 19 + 1) / 2);
    EXPECT_EQ(lines[3]->posY.current, lines[1]->posY.current + 38);
    EXPECT_EQ(lines[1]->text, "Please click the GO button to confirm");
    EXPECT_EQ(lines[3]->text.substr(0, 19), "canceled in 15 sec.");
    const auto go = PageDriver::All<GoButton>(g_layers.main);
    ASSERT_EQ(go.size(), 1u);
    EXPECT_EQ(go[0]->posX.current, 578);
    EXPECT_EQ(go[0]->posY.current, 413);
    EXPECT_EQ(go[0]->resultCode, 1u);
    g_layers.main.Clear();
}

} // namespace
} // namespace z3
