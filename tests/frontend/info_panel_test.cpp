/*
 * Tests the small panel that shows frame rate, ping and latency. The two formatting functions are
 * checked on their own, then the panel is built and toggled through simulated key presses. Each
 * InfoPanelStep follows an input update, because the step acts on the key state that update leaves
 * behind.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/info_panel.h"
#include "options_page_driver.h"

namespace z3 {
namespace {

using testing_pages::PageDriver;

TEST(InfoPanelTextTest, FrameRateAndNetworkFigures) {
    // The rate is capped at the refresh rate, or at 999 when that is 0, so 1200 at 60 shows 60. A
    // rate of 0 shows nothing.
    const struct {
        std::uint32_t fps, refresh;
        const char* shown;
    } fps[] = {{1200, 60, "60"}, {59, 60, "59"}, {0, 60, ""}, {1500, 0, "999"}, {75, 0, "75"}};
    for (const auto& c : fps) EXPECT_EQ(InfoPanelFpsText(c.fps, c.refresh), c.shown) << c.fps << " at " << c.refresh;
    const std::pair<std::uint32_t, const char*> ms[] = {{0, ""}, {1, "1"}, {250, "250"}, {9999, "9999"}, {10000, ""}};
    for (auto [value, shown] : ms) EXPECT_EQ(InfoPanelMsText(value), shown) << value;
}

TEST(InfoPanelTest, F1TogglesItAndWithoutANetworkGamePingAndLatencyStayEmpty) {
    PageDriver page;
    // The flag is global, so its value is kept here and put back at the end.
    const bool wasVisible = g_game.InfoPanelVisible;
    g_game.InfoPanelVisible = false;
    BuildInfoPanel();
    std::vector<std::string> texts;
    for (TextObject* t : PageDriver::All<TextObject>(*g_layers.infoPanel)) texts.push_back(t->text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Demo (F2)", "-", "ScreenShot (F3)", "-", "Fps", "", "-", "Ping", "",
                                               "Ms", "-", "Latency", "", "Ms"}));

    // Ends on true, so the panel is showing when the visibility of its items is checked below.
    for (bool expected : {true, false, true}) {
        g_input.Press(keys::F1, 0, 0);
        g_input.Release(keys::F1, 0, 0);
        g_input.UpdateScreen(10);
        InfoPanelStep();
        EXPECT_EQ(g_game.InfoPanelVisible, expected);
        g_input.UpdateScreen(10);
        InfoPanelStep();
        EXPECT_EQ(g_game.InfoPanelVisible, expected) << "one press, one toggle";
    }
    // Items 8 and 12 are the values after Ping and Latency; the network part starts with the dash
    // at 6.
    const auto items = PageDriver::All<TextObject>(*g_layers.infoPanel);
    EXPECT_EQ(items[8]->text, "");
    EXPECT_EQ(items[12]->text, "");
    // Outside a network match the network items do not show at all: names without values.
    for (std::size_t i = 6; i < items.size(); ++i) EXPECT_FALSE(items[i]->visible && !items[i]->text.empty()) << items[i]->text;
    for (std::size_t i = 0; i < 6; ++i) EXPECT_TRUE(items[i]->visible) << items[i]->text;
    g_game.InfoPanelVisible = wasVisible;
}

} // namespace
} // namespace z3
