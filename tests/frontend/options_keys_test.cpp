#include <string>

#include <gtest/gtest.h>

#include "data/settings_file.h"
#include "frontend/option_chooser.h"
#include "frontend/options_pages.h"
#include "options_page_driver.h"

namespace z3 {
namespace {

using testing_pages::PageDriver;

constexpr KeyCode kA = 30;

// The KEYS page: a click on a binding button waits for the next thing the player presses.
class KeysPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        BuildKeysOptionsPage();
        page.Settle();
    }
    static MenuButton* Binding(std::size_t player, PlayerKeyAction action) {
        for (MenuButton* b : PageDriver::All<MenuButton>())
            if (b->tag == BindingTag(player, action)) return b;
        return nullptr;
    }
    void StartCapture(MenuButton& button) { page.Click(button.homeX, button.homeY); }

    PageDriver page;
};

TEST_F(KeysPageTest, ShowsEveryBindingAndTheChoosers) {
    const std::pair<PlayerKeyAction, const char*> player1[] = {
        {kKeyLeft, "LEFT"}, {kKeyRight, "RIGHT"}, {kKeyPermute, "UP"}, {kKeyDown, "DOWN"}};
    const std::pair<PlayerKeyAction, const char*> player2[] = {
        {kKeyLeft, "MOUSELEFT"}, {kKeyRight, "MOUSERIGHT"}, {kKeyPermute, "MOUSEB1"}, {kKeyDown, "MOUSEB2"}};
    for (auto [action, name] : player1) EXPECT_EQ(Binding(0, action)->label.text, name);
    for (auto [action, name] : player2) EXPECT_EQ(Binding(1, action)->label.text, name);
    const auto choosers = PageDriver::All<OptionChooser>();
    ASSERT_EQ(choosers.size(), 3u);
    EXPECT_EQ(choosers[0]->field->label.text, "NONE");
    EXPECT_EQ(choosers[2]->field->label.text, "NORMAL");
    EXPECT_NE(PageDriver::Cell("MOUSE SP"), nullptr);
    EXPECT_EQ(PageDriver::Cell("PAUSE"), nullptr) << "the PAUSE binding is not shown";
}

TEST_F(KeysPageTest, CaptureIgnoresFunctionKeysAndEscapeChangesNothing) {
    MenuButton& left = *Binding(0, kKeyLeft);
    StartCapture(left);
    ASSERT_TRUE(g_devices.mouse.steering()) << "the mouse steers while the capture waits";

    page.Tap(keys::F5);
    page.Tap(keys::F12);
    EXPECT_TRUE(g_devices.mouse.steering()) << "still waiting";
    EXPECT_EQ(g_settings.playerKeys[0][kKeyLeft], keys::Left);

    page.Tap(keys::Escape);
    EXPECT_FALSE(g_devices.mouse.steering());
    EXPECT_EQ(g_settings.playerKeys[0][kKeyLeft], keys::Left);
    EXPECT_EQ(left.label.text, "LEFT");
    EXPECT_EQ(ScreenResult, 0u) << "Escape ended the capture, not the page";
    page.Frames(60);
    EXPECT_EQ(ScreenResult, 0u);

    StartCapture(left);
    page.Tap(kA);
    EXPECT_FALSE(g_devices.mouse.steering());
    EXPECT_EQ(g_settings.playerKeys[0][kKeyLeft], kA);
    EXPECT_EQ(left.label.text, "A");
}

TEST_F(KeysPageTest, MouseDirectionsBindOnlyOnceTheMouseMoves) {
    MenuButton& down = *Binding(1, kKeyDown);
    PageDriver::PointAt(30, 30);  // far from the centre the steering box starts at
    StartCapture(down);
    page.Frames(30);
    EXPECT_TRUE(g_devices.mouse.steering()) << "no edge pressed by itself";

    g_devices.mouse.MoveX(-40);  // times MOUSE SP 200 %: past the threshold of 50
    g_devices.mouse.EndOfPoll();
    page.Frames(2);
    EXPECT_FALSE(g_devices.mouse.steering());
    EXPECT_EQ(g_settings.playerKeys[1][kKeyDown], keys::MouseLeft);
    EXPECT_EQ(down.label.text, "MOUSELEFT");
}

TEST_F(KeysPageTest, WheelAndButtonsBindByName) {
    MenuButton& down = *Binding(1, kKeyDown);
    StartCapture(down);
    g_devices.mouse.Wheel(1);
    page.Frames(2);
    EXPECT_EQ(down.label.text, "WHEEL UP");
    EXPECT_EQ(g_settings.playerKeys[1][kKeyDown], keys::WheelUp);

    // Binding mouse button 1 itself: the same click does not start the next capture.
    StartCapture(down);
    PageDriver::Button(true);
    page.Frames(3);
    EXPECT_EQ(down.label.text, "MOUSEB1");
    PageDriver::PointAt(down.homeX, down.homeY);
    PageDriver::Button(false);
    page.Frames(3);
    EXPECT_FALSE(g_devices.mouse.steering());
}

TEST_F(KeysPageTest, DelayAndMouseSpeedGoToTheSettings) {
    const auto choosers = PageDriver::All<OptionChooser>();
    OptionChooser& delay2 = *choosers[1];
    OptionChooser& speed = *choosers[2];
    page.Click(delay2.rightArrow->posX.current, delay2.rightArrow->posY.current);
    EXPECT_EQ(g_settings.playerDelay[1], 400u) << "SLOWEST";
    page.Click(speed.rightArrow->posX.current, speed.rightArrow->posY.current);
    EXPECT_EQ(g_settings.mouseSpeed, 300u) << "FAST";
    EXPECT_EQ(g_devices.mouse.speed(), 300u) << "applied to the mouse at once";
    g_devices.mouse.SetSpeed(200);
    page.Tap(keys::Escape);
    page.Settle();
    EXPECT_EQ(ScreenResult, 23u);
}

TEST(KeysPageTeardownTest, ClearingThePageMidCaptureHandsTheMouseBack) {
    PageDriver page;
    BuildKeysOptionsPage();
    page.Settle();
    for (MenuButton* b : PageDriver::All<MenuButton>()) {
        if (b->label.text != "UP") continue;
        page.Click(b->homeX, b->homeY);
        break;
    }
    ASSERT_TRUE(g_devices.mouse.steering());
    g_layers.menu.Clear();
    EXPECT_FALSE(g_devices.mouse.steering());
}

} // namespace
} // namespace z3
