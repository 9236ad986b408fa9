// The title menu's pages driven frame by frame as MenuState runs them: keys and the mouse in, the
// ScreenResult code out once the page has left.
#include <gtest/gtest.h>

#include "core/frame_clock.h"
#include "core/game_state.h"
#include "frontend/menu_button.h"
#include "frontend/menu_pages.h"
#include "gfx/hit_test.h"
#include "gfx/screen_layers.h"
#include "input/input_devices.h"
#include "input/input_reset.h"
#include "input/input_system.h"

namespace z3 {
namespace {

constexpr std::uint32_t kFrameMs = 16;

class MenuPages : public ::testing::Test {
protected:
    void SetUp() override {
        g_layers.menu.Clear();
        ScreenResult = 0;
        pageLock = 0;
        g_game.titleHeadWake = false;
        ResetInputForScreen(g_input);
        g_framePointer = {0, 0, false};
        g_clock.frameDelta = kFrameMs;
    }
    void TearDown() override {
        g_layers.menu.Clear();
        ScreenResult = 0;
        if (g_devices.mouse.steering()) g_devices.mouse.LeaveMouseSteering();
    }

    // One menu frame: the input update, then the layer.
    void Frame() {
        g_input.UpdateScreen(kFrameMs);
        g_layers.menu.Update();
    }
    // Frames until a code comes out (it is returned) or the limit passes (0).
    std::uint32_t RunUntilCode(int frames = 200) {
        for (int i = 0; i < frames && ScreenResult == 0; ++i) Frame();
        return ScreenResult;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    static void Point(std::int32_t x, std::int32_t y) { g_framePointer = {x, y, false}; }
    static void Key(KeyCode code, bool down) {
        if (down) g_input.Press(code, 0, 0);
        else g_input.Release(code, 0, 0);
    }
    static MenuButton* Button(std::uint32_t code) {
        return static_cast<MenuButton*>(g_layers.menu.FindById(std::int32_t(code)));
    }
    // Waits until the button can be chosen (its appearing slide is over).
    void WaitUntilStanding(std::uint32_t code) {
        MenuButton* b = Button(code);
        ASSERT_NE(b, nullptr);
        for (int i = 0; i < 100 && (b->posX.current != b->homeX || b->posY.current != b->homeY || b->opacity.current != 100); ++i) {
            Frame();
        }
        Frame();
    }
};

// Every page answers each of its hotkeys with its own code; Escape is the return button's.
TEST_F(MenuPages, HotkeysRaiseThePagesCodes) {
    struct Case {
        MenuPage page;
        KeyCode key;
        std::uint32_t code;
    };
    const Case cases[] = {
        {MenuPage::Title, 2, 1},       {MenuPage::Title, 3, 2},       {MenuPage::Title, 24, 3},
        {MenuPage::Title, 19, 31},     {MenuPage::Title, 1, 4},       {MenuPage::OnePlayer, 20, 5},
        {MenuPage::OnePlayer, 25, 6},
        {MenuPage::OnePlayer, 1, 7},   {MenuPage::TwoPlayers, 20, 9}, {MenuPage::TwoPlayers, 25, 8},
        {MenuPage::TwoPlayers, 49, 10}, {MenuPage::TwoPlayers, 1, 11}, {MenuPage::Options, 34, 15},
        {MenuPage::Options, 31, 16},   {MenuPage::Options, 37, 22},   {MenuPage::Options, 35, 17},
        {MenuPage::Options, 1, 18},    {MenuPage::Network, 46, 28},   {MenuPage::Network, 36, 29},
        {MenuPage::Network, 1, 30},
    };
    for (const Case& c : cases) {
        SetUp();
        BuildMenuPage(c.page);
        WaitUntilStanding(c.code);
        Key(c.key, true);
        EXPECT_EQ(RunUntilCode(), c.code) << "page " << int(c.page) << " key " << int(c.key);
        Key(c.key, false);
        TearDown();
    }
}

// The list sits above the bottom of the screen, centred, one line of the menu font apart; the
// return button stands at the bottom right.
TEST_F(MenuPages, LayoutFollowsTheRowCount) {
    BuildMenuPage(MenuPage::Options);
    const std::int32_t h = MenuLineHeight();
    const std::int32_t first = 480 - (5 * h + 4) - 20;
    const std::uint32_t codes[] = {15, 16, 22, 17};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Button(codes[i])->homeX, 320);
        EXPECT_EQ(Button(codes[i])->homeY, first + std::int32_t(i + 1) * (h + 1));
    }
    EXPECT_EQ(Button(18)->homeX, 600);
    EXPECT_EQ(Button(18)->homeY, 440);
    // Appear from the top down, leave from the bottom up.
    EXPECT_LT(Button(15)->appearDelay, Button(17)->appearDelay);
    EXPECT_GT(Button(15)->exitDelay, Button(17)->exitDelay);
}

// "O" tapped while the title buttons still slide in does nothing until OPTIONS stands, then opens
// the options page.
TEST_F(MenuPages, HotkeyWaitsForTheButtonToStand) {
    BuildMenuPage(MenuPage::Title);
    Frame();
    Key(24, true);
    Frame();
    Key(24, false);
    const MenuButton* options = Button(3);
    int slidingFrames = 0;
    for (int i = 0; i < 200 && ScreenResult == 0; ++i) {
        const bool standing = options->posX.current == options->homeX && options->opacity.current == 100;
        Frame();
        if (!standing) {
            ++slidingFrames;
            EXPECT_EQ(pageLock, 0u) << "chosen while still sliding in";
        }
    }
    EXPECT_GT(slidingFrames, 5);
    EXPECT_EQ(ScreenResult, 3u);
}

// Press over PRACTICE, move off, release: nothing. Press and release over it: its code.
TEST_F(MenuPages, AClickCountsOnlyWhenReleasedOverTheButton) {
    BuildMenuPage(MenuPage::OnePlayer);
    WaitUntilStanding(6);
    const MenuButton* practice = Button(6);
    Point(practice->homeX, practice->homeY);
    Frame();
    Key(keys::MouseB1, true);
    Frames(2);
    Point(practice->homeX + 100, practice->homeY);  // off the box, onto no other button
    Frames(2);
    Key(keys::MouseB1, false);
    Frames(60);
    EXPECT_EQ(ScreenResult, 0u);
    EXPECT_EQ(pageLock, 0u);

    Point(practice->homeX + 50, practice->homeY + 10);  // inside the 114 x 26 box
    Frame();
    Key(keys::MouseB1, true);
    Frames(2);
    Key(keys::MouseB1, false);
    EXPECT_EQ(RunUntilCode(), 6u);
}

// Two quick clicks on two buttons raise only the first one's code, and only once the rest of the
// page has left.
TEST_F(MenuPages, OnlyTheFirstOfTwoQuickClicksCounts) {
    BuildMenuPage(MenuPage::TwoPlayers);
    WaitUntilStanding(10);
    for (std::uint32_t code : {8u, 10u}) {
        Point(Button(code)->homeX, Button(code)->homeY);
        Frame();
        Key(keys::MouseB1, true);
        Frame();
        Key(keys::MouseB1, false);
        Frame();
    }
    int frames = 0;
    while (ScreenResult == 0 && frames++ < 200) Frame();
    EXPECT_EQ(ScreenResult, 8u);
    EXPECT_TRUE(g_layers.menu.AllFinished());
    ScreenResult = 0;
    Frames(60);
    EXPECT_EQ(ScreenResult, 0u);
}

// A hotkey and a click in the same frame: one activation.
TEST_F(MenuPages, HotkeyAndClickTogetherGiveOneCode) {
    BuildMenuPage(MenuPage::Network);
    WaitUntilStanding(29);
    Point(Button(28)->homeX, Button(28)->homeY);
    Frame();
    Key(keys::MouseB1, true);
    Frame();
    Key(keys::MouseB1, false);
    Key(36, true);  // "J"
    EXPECT_EQ(RunUntilCode(), 28u);
    Key(36, false);
}

TEST_F(MenuPages, HotkeysAreDeafWhileTheMouseSteers) {
    BuildMenuPage(MenuPage::Title);
    WaitUntilStanding(3);
    g_devices.mouse.EnterMouseSteering(50, 100);
    Key(2, true);
    Frames(60);
    EXPECT_EQ(ScreenResult, 0u);
    Key(2, false);
}

// Coming over EXIT wakes the title's head for that moment only (a busy head lets it pass); RETURN
// does not.
TEST_F(MenuPages, PointerOverExitWakesTheTitleHead) {
    BuildMenuPage(MenuPage::Title);
    WaitUntilStanding(4);
    Point(600, 440);
    Frame();
    EXPECT_TRUE(g_game.titleHeadWake);
    Frame();
    EXPECT_FALSE(g_game.titleHeadWake) << "nobody took it: the request is gone, not kept for later";

    SetUp();
    BuildMenuPage(MenuPage::OnePlayer);
    WaitUntilStanding(7);
    Point(600, 440);
    Frame();
    EXPECT_FALSE(g_game.titleHeadWake);
}

} // namespace
} // namespace z3
