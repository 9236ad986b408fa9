/*
 * Drives the KEYS options page and checks that the next input after a click on a binding button
 * ends up in g_settings.playerKeys and on that button's label. Input comes in as key records, as
 * calls on the mouse device, or from a virtual SDL pad whose state reaches the joystick slots
 * through PollInputDevices. The mouse steers for as long as a capture waits, so the tests read
 * steering() to tell a waiting capture from a finished one. A pad has to be in its slot before the
 * page is built, and ForgetPads empties the slots again for later tests.
 */
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "data/settings_file.h"
#include "frontend/option_chooser.h"
#include "frontend/options_pages.h"
#include "input/pad_names.h"
#include "options_page_driver.h"
#include "platform/sdl_input.h"
#include "platform/window.h"

namespace z3 {
namespace {

using testing_pages::PageDriver;

constexpr KeyCode kA = 30;

// Leaves both joystick slots empty, as raw sticks, for the tests that follow.
void ForgetPads() {
    for (JoystickDevice& stick : g_devices.joysticks) {
        // Detach alone is not enough: a slot that has lost its pad still gives the pad's button
        // names, as the USE PAD 1 step below shows. Attaching as a raw stick first clears that.
        stick.Attach(false);
        stick.Detach();
    }
}

// The KEYS page: a click on a binding button waits for the next thing the player presses.
class KeysPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        BuildKeysOptionsPage();
        page.Settle();
    }
    // Looks the button up by its tag, because the label changes with each capture. The result is
    // null when the page has no such button, and the tests dereference it unchecked.
    static MenuButton* Binding(std::size_t player, PlayerKeyAction action) {
        for (MenuButton* b : PageDriver::All<MenuButton>())
            if (b->tag == BindingTag(player, action)) return b;
        return nullptr;
    }
    // Click runs three frames, one pressed and two released, so the capture is already waiting on
    // return. The button must stand at its home position, which Settle in SetUp sees to.
    void StartCapture(MenuButton& button) { page.Click(button.homeX, button.homeY); }

    // Constructed before SetUp and destroyed after TearDown, so the saved settings come back last,
    // in the pad tests after SDL has stopped.
    PageDriver page;
};

TEST_F(KeysPageTest, ShowsEveryBindingAndTheChoosers) {
    // Nothing here sets playerKeys, so these are the names of the bindings the program starts
    // with; a test that left other bindings behind would make this one fail.
    const std::pair<PlayerKeyAction, const char*> player1[] = {
        {kKeyLeft, "LEFT"}, {kKeyRight, "RIGHT"}, {kKeyPermute, "UP"}, {kKeyDown, "DOWN"}};
    const std::pair<PlayerKeyAction, const char*> player2[] = {
        {kKeyLeft, "MOUSELEFT"}, {kKeyRight, "MOUSERIGHT"}, {kKeyPermute, "MOUSEB1"}, {kKeyDown, "MOUSEB2"}};
    for (auto [action, name] : player1) EXPECT_EQ(Binding(0, action)->label.text, name);
    for (auto [action, name] : player2) EXPECT_EQ(Binding(1, action)->label.text, name);
    const auto choosers = PageDriver::All<OptionChooser>();
    ASSERT_EQ(choosers.size(), 4u);
    // Choosers come in creation order: index 1 is player 2's delay, 2 the mouse speed and 3 the
    // rumble switch.
    EXPECT_EQ(choosers[0]->field->label.text, "NONE");
    EXPECT_EQ(choosers[2]->field->label.text, "NORMAL");
    EXPECT_EQ(choosers[3]->field->label.text, "ON") << "pads rumble unless the settings say not";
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
    // Had Escape also started the page leaving, its code would come out only some frames later, so
    // 600 ms pass before the second look.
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
    // The captured direction need not match the action: a move to the left is stored for kKeyDown.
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
    // The release falls on the binding button itself, the one place where it could complete a
    // click and open a new capture.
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
    // PageDriver puts g_settings back, but the mouse device holds a speed of its own, which would
    // stay at 300 for the tests that follow.
    g_devices.mouse.SetSpeed(200);
    // With no capture waiting, Escape leaves the page; the code comes out once the objects have
    // gone, hence the Settle.
    page.Tap(keys::Escape);
    page.Settle();
    EXPECT_EQ(ScreenResult, 23u);
}

TEST_F(KeysPageTest, RumbleSwitchesOffAndOn) {
    OptionChooser& rumble = *PageDriver::All<OptionChooser>()[3];
    page.Click(rumble.field->homeX, rumble.field->homeY);
    EXPECT_EQ(g_settings.rumbleOff, 1u);
    EXPECT_EQ(rumble.field->label.text, "OFF");
    page.Click(rumble.field->homeX, rumble.field->homeY);
    EXPECT_EQ(g_settings.rumbleOff, 0u);
}

// A virtual pad SDL knows, plugged in through the real device path (SDL events, the poll, the
// game's joystick devices), while the KEYS page runs.
class KeysPagePadTest : public KeysPageTest {
protected:
    void SetUp() override {
        if (!InitVideo(VideoDriver::Offscreen)) GTEST_SKIP() << "no SDL video: " << LastPlatformError();
        ASSERT_TRUE(StartSdlInput(false));
        // Six axes, fifteen buttons and no hat. Fifteen covers SDL_CONTROLLER_BUTTON_A (0) to
        // DPAD_RIGHT (14), so the tests pass those constants as raw button numbers.
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
        if (index < 0) GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
        // A device index can shift when devices come or go, while the instance id stays with the
        // pad, so the id is what is kept.
        pad_ = SDL_JoystickGetDeviceInstanceID(index);
        PollInputDevices();
        ASSERT_TRUE(g_devices.joysticks[0].pad());
        KeysPageTest::SetUp();
    }
    // Runs after a skipped or failed SetUp too. Detaching needs a device index, so the pad is
    // looked up again by its id, and the poll that follows lets the game see the removal while SDL
    // input is still running.
    void TearDown() override {
        for (int index = 0; index < SDL_NumJoysticks(); ++index)
            if (SDL_JoystickGetDeviceInstanceID(index) == pad_) SDL_JoystickDetachVirtual(index);
        PollInputDevices();
        StopSdlInput();
        QuitVideo();
        ForgetPads();
    }
    // SDL applies the new button state only at SDL_JoystickUpdate, and the poll then carries it
    // into the key records. The two frames let the page act on it.
    void Press(int button, bool down) {
        SDL_JoystickSetVirtualButton(SDL_JoystickFromInstanceID(pad_), button, down ? SDL_PRESSED : SDL_RELEASED);
        SDL_JoystickUpdate();
        PollInputDevices();
        page.Frames(2);
    }
    // Stays at -1, SDL's invalid id, when no pad could be attached, so TearDown finds nothing to
    // detach.
    SDL_JoystickID pad_ = -1;
};

TEST_F(KeysPagePadTest, CaptureStoresTheJoystickCodeAndShowsThePadsName) {
    // The joystick code counts on from JoyB1 by SDL's button number: the left shoulder is 9 and X
    // is 2. The D-pad gives the stick's direction code instead of a numbered button.
    const struct { PlayerKeyAction action; int sdlButton; KeyCode code; const char* name; } cases[] = {
        {kKeyPermute, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, keys::JoyB1 + 9, "LB"},
        {kKeyDown, SDL_CONTROLLER_BUTTON_X, keys::JoyB1 + 2, "X"},
        {kKeyLeft, SDL_CONTROLLER_BUTTON_DPAD_LEFT, keys::JoyLeft, "DPAD LEFT"},
    };
    for (const auto& c : cases) {
        MenuButton& button = *Binding(0, c.action);
        StartCapture(button);
        Press(c.sdlButton, true);
        Press(c.sdlButton, false);
        EXPECT_EQ(g_settings.playerKeys[0][c.action], c.code) << c.name;
        EXPECT_EQ(button.label.text, c.name);
    }

    // START reads as ESCAPE: the capture ends and the binding stays.
    MenuButton& right = *Binding(0, kKeyRight);
    StartCapture(right);
    Press(SDL_CONTROLLER_BUTTON_START, true);
    Press(SDL_CONTROLLER_BUTTON_START, false);
    EXPECT_FALSE(g_devices.mouse.steering());
    EXPECT_EQ(g_settings.playerKeys[0][kKeyRight], keys::Right);
    EXPECT_EQ(ScreenResult, 0u);
}

TEST_F(KeysPagePadTest, UsePadGivesThePadKeysAndMovesAPluggedPadOver) {
    // The one pad is in joystick 1 and player 1 plays with the keyboard: USE PAD 2 gives player 2
    // joystick 2's keys and the pad with them, at once.
    MenuButton& use = *PageDriver::Cell("USE PAD 2");
    page.Click(use.homeX, use.homeY);
    // Indexed by PlayerKeyAction: left, right, permute, down.
    const std::array<KeyCode, 4> pad2{keys::Joy2Left, keys::Joy2Right, keys::Joy2B1, keys::Joy2B1 + 1};
    for (std::size_t action = 0; action < 4; ++action) EXPECT_EQ(g_settings.playerKeys[1][action], pad2[action]);
    // The pad moves rather than being shared: slot 0 is empty once slot 1 has it.
    EXPECT_FALSE(g_devices.joysticks[0].created());
    EXPECT_TRUE(g_devices.joysticks[1].pad());
    EXPECT_EQ(Binding(1, kKeyPermute)->label.text, "A");
    // Its buttons are joystick 2's from now on.
    g_input.SetLatched(keys::Joy2B1, true);
    SDL_JoystickSetVirtualButton(SDL_JoystickFromInstanceID(pad_), SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_JoystickUpdate();
    PollInputDevices();
    // Only the key records advance here, without the pad menu and the layer that Frames would also
    // run.
    g_input.UpdateScreen(10);
    EXPECT_TRUE(g_input.IsPressed(keys::Joy2B1));
    EXPECT_FALSE(g_input.IsPressed(keys::JoyB1));
    Press(SDL_CONTROLLER_BUTTON_A, false);

    // USE PAD 1 now leaves it with player 2, who plays with it; player 1's keys still get the
    // names of the pad joystick 1 held.
    page.Click(PageDriver::Cell("USE PAD 1")->homeX, PageDriver::Cell("USE PAD 1")->homeY);
    EXPECT_TRUE(g_devices.joysticks[1].created());
    const char* names[] = {"DPAD LEFT", "DPAD RIGHT", "A", "B"};
    for (std::size_t action = 0; action < 4; ++action) {
        EXPECT_EQ(Binding(0, static_cast<PlayerKeyAction>(action))->label.text, names[action]);
    }
}

TEST(KeysPageSettingsTest, ASettingsFileFromBeforePadsKeepsItsBindings) {
    // The record as earlier versions wrote it: joystick codes in the key fields, 0 in the rumble
    // field (offset 64).
    GameSettings earlier;
    earlier.playerKeys[0] = {keys::JoyLeft, keys::JoyRight, keys::JoyB1, keys::JoyB1 + 1};
    earlier.playerKeys[1] = {keys::Joy2Left, keys::Joy2Right, keys::Joy2B1 + 2, keys::Joy2Down};
    const auto image = SettingsFileImage(earlier);
    EXPECT_EQ(image[64], 0);
    EXPECT_EQ(image[65], 0);
    GameSettings loaded;
    ApplySettingsFile(image, loaded);
    EXPECT_EQ(loaded.playerKeys, earlier.playerKeys);
    // The field says off rather than on, so the 0 in an older file leaves rumble switched on.
    EXPECT_EQ(loaded.rumbleOff, 0u);

    PageDriver page;
    // Must follow the PageDriver's construction, which saves g_settings; the other way round its
    // destructor would keep these bindings.
    g_settings.playerKeys = loaded.playerKeys;
    g_devices.joysticks[0].Attach(true);  // a pad SDL knows in slot 1, a raw stick in slot 2
    g_devices.joysticks[1].Attach(false);
    BuildKeysOptionsPage();
    page.Settle();
    // The kind of stick in the slot decides the name: player 1's codes read as pad buttons, while
    // player 2's raw stick gives numbered ones counted from 1, so Joy2B1 + 2 is JOY2B3.
    for (const char* name : {"DPAD LEFT", "DPAD RIGHT", "A", "B", "JOY2LEFT", "JOY2RIGHT", "JOY2B3", "JOY2DOWN"}) {
        EXPECT_NE(PageDriver::Cell(name), nullptr) << name;
    }
    // A plain TEST has no TearDown to do this. The checks above are EXPECT, so a missing name does
    // not stop the test before it gets here.
    ForgetPads();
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
    // Destroys the page's objects with the capture still open. Letting go of the mouse has to be
    // part of that, or it would keep steering with no page left to end it.
    g_layers.menu.Clear();
    EXPECT_FALSE(g_devices.mouse.steering());
}

} // namespace
} // namespace z3
