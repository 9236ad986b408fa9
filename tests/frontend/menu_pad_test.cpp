// A virtual pad (SDL's), plugged in through the real device path (SDL events, the poll, the game's
// joysticks and key records), steering the title menu's pages: the D-pad moves the focus, A
// chooses, B goes back, and an option's arrows step its value.
#include <SDL.h>
#include <gtest/gtest.h>

#include "core/game_state.h"
#include "data/settings_file.h"
#include "frontend/menu_pages.h"
#include "frontend/option_chooser.h"
#include "frontend/options_pages.h"
#include "input/pad_menu.h"
#include "options_page_driver.h"
#include "platform/sdl_input.h"
#include "platform/window.h"

namespace z3 {
namespace {

using testing_pages::PageDriver;

class MenuPadTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!InitVideo(VideoDriver::Offscreen)) GTEST_SKIP() << "no SDL video: " << LastPlatformError();
        ASSERT_TRUE(StartSdlInput(false));
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
        if (index < 0) GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
        pad_ = SDL_JoystickGetDeviceInstanceID(index);
        PollInputDevices();
        ASSERT_TRUE(g_devices.joysticks[0].pad());
        page_ = std::make_unique<PageDriver>();
        // The mouse moved last: the pad's first push only shows the focus.
        for (std::int32_t x : {5, 6}) {
            PageDriver::PointAt(x, 5);
            page_->Frames(1);
        }
    }
    void TearDown() override {
        g_padMenu.HandBackToPointer();
        page_.reset();
        for (int index = 0; index < SDL_NumJoysticks(); ++index)
            if (SDL_JoystickGetDeviceInstanceID(index) == pad_) SDL_JoystickDetachVirtual(index);
        PollInputDevices();
        StopSdlInput();
        QuitVideo();
        for (JoystickDevice& stick : g_devices.joysticks) {
            stick.Attach(false);
            stick.Detach();
        }
    }
    // A press of a pad button held for three frames, then two frames after it.
    void Tap(int sdlButton) {
        Set(sdlButton, true);
        page_->Frames(3);
        Set(sdlButton, false);
        page_->Frames(2);
    }
    void Set(int sdlButton, bool down) {
        SDL_JoystickSetVirtualButton(SDL_JoystickFromInstanceID(pad_), sdlButton, down ? SDL_PRESSED : SDL_RELEASED);
        SDL_JoystickUpdate();
        PollInputDevices();
    }
    std::uint32_t RunUntilCode() {
        for (int i = 0; i < 300 && ScreenResult == 0; ++i) page_->Frames(1);
        return ScreenResult;
    }
    static std::string FocusedLabel() {
        for (MenuButton* b : PageDriver::All<MenuButton>())
            if (g_padMenu.Focused(*b)) return b->label.text;
        return "";
    }

    SDL_JoystickID pad_ = -1;
    std::unique_ptr<PageDriver> page_;
};

TEST_F(MenuPadTest, DpadAndAChooseAButton) {
    BuildMenuPage(MenuPage::Title);
    page_->Settle();
    EXPECT_EQ(FocusedLabel(), "") << "nothing shows before the pad is used";
    Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(FocusedLabel(), "1PLAYER") << "the first push shows the focus";
    Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(FocusedLabel(), "2PLAYERS");
    EXPECT_EQ(ScreenResult, 0u);
    Tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(RunUntilCode(), 2u);
}

TEST_F(MenuPadTest, BGoesBack) {
    BuildMenuPage(MenuPage::OnePlayer);
    page_->Settle();
    Tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(RunUntilCode(), 7u);
}

TEST_F(MenuPadTest, TheArrowsOfAnOptionAreReachedAndHeld) {
    const std::uint32_t level = g_settings.gameLevel = 1;
    BuildGameOptionsPage();
    page_->Settle();
    OptionChooser& chooser = *PageDriver::All<OptionChooser>()[0];
    Tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    ASSERT_TRUE(g_padMenu.Focused(*chooser.leftArrow)) << "the focus starts on the top row's left arrow";
    Tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    ASSERT_TRUE(g_padMenu.Focused(*chooser.rightArrow));
    Tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(g_settings.gameLevel, level + 1);
    Tap(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    Tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(g_settings.gameLevel, level);
    // The click variant steps with A on its value; down from START SPEED's left arrow reaches ALL
    // BONUS's value.
    const std::uint32_t allBonus = g_settings.allBonus;
    Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    OptionChooser& bonus = *PageDriver::All<OptionChooser>()[2];
    ASSERT_TRUE(g_padMenu.Focused(*bonus.field));
    Tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_NE(g_settings.allBonus, allBonus);
}

} // namespace
} // namespace z3
