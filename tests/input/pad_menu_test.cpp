#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "data/settings_file.h"
#include "input/input_devices.h"
#include "input/input_reset.h"
#include "input/input_system.h"
#include "input/pad_menu.h"
#include "input/pad_names.h"
#include "input/pad_text.h"

namespace z3 {
namespace {

constexpr std::uint32_t kFrameMs = 16;

// A screen of controls steered by the pads through the game's own key records and devices: each
// frame the records are updated, the pads read, and the controls offer themselves, as the
// screens' frames do.
struct PadScreen : ::testing::Test {
    // A title list of three rows, a two-column grid below it, and a round button at the bottom
    // right, like the menu pages.
    std::vector<ScreenObject> controls = std::vector<ScreenObject>(7);
    std::vector<bool> gone = std::vector<bool>(7, false);
    FramePointer pointer{100, 100, false};

    void SetUp() override {
        const std::array<std::array<int, 2>, 7> places{{{320, 100}, {320, 130}, {320, 160}, {250, 220}, {390, 220},
                                                        {250, 250}, {600, 440}}};
        for (std::size_t i = 0; i < controls.size(); ++i) {
            controls[i].screenSpace = true;
            controls[i].boundsScaled = false;
            controls[i].bounds = {-40, -12, 80, 24};
            controls[i].Place(places[i][0], places[i][1]);
        }
        g_input.SetTextEntryMode(false);
        ResetInputForScreen(g_input);
        g_devices.joysticks[0].Attach(true);
        g_devices.joysticks[1].Attach(true);
        g_padMenu.Step(g_input, kFrameMs, pointer, false);
    }
    void TearDown() override {
        g_padMenu.HandBackToPointer();
        for (auto& joystick : g_devices.joysticks) joystick.Detach();
        ResetInputForScreen(g_input);
        ForgetPads();
    }
    static void ForgetPads() {
        for (auto& joystick : g_devices.joysticks) joystick.Attach(false);
        for (auto& joystick : g_devices.joysticks) joystick.Detach();
    }

    void Frame(int count = 1, bool quiet = false) {
        for (int i = 0; i < count; ++i) {
            g_input.UpdateScreen(kFrameMs);
            g_padMenu.Step(g_input, kFrameMs, pointer, quiet);
            for (std::size_t c = 0; c < controls.size(); ++c)
                if (!gone[c]) g_padMenu.Offer(controls[c]);
        }
    }
    void Hat(int slot, std::uint32_t bits) { g_devices.Apply(DeviceEvent::JoyHat(slot, bits)); }
    void Button(int slot, int button, bool down) { g_devices.Apply(DeviceEvent::JoyButton(slot, button, down)); }
    // A push of the D-pad held for a few frames.
    void Push(int slot, std::uint32_t bits) {
        Hat(slot, bits);
        Frame(2);
        Hat(slot, 0);
        Frame(2);
    }
    int Focused() const {
        for (std::size_t i = 0; i < controls.size(); ++i)
            if (g_padMenu.Focused(controls[i])) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(PadScreen, TheDirectionsWalkToTheNearestControlThatWay) {
    Frame();
    EXPECT_EQ(Focused(), -1) << "no focus shows before a pad is used";
    // The first push only shows the focus, on the first control offered.
    Push(0, JoystickDevice::kHatDown);
    ASSERT_EQ(Focused(), 0);
    // Up and down go row by row, to the nearest across in the row; left and right keep to the row,
    // and from its end reach the round button far to the right and below, and come back.
    const struct { int slot; std::uint32_t hat; int focus; } steps[] = {
        {0, JoystickDevice::kHatDown, 1}, {1, JoystickDevice::kHatDown, 2}, {0, JoystickDevice::kHatDown, 3},
        {0, JoystickDevice::kHatRight, 4}, {0, JoystickDevice::kHatRight, 6}, {0, JoystickDevice::kHatLeft, 4},
        {0, JoystickDevice::kHatLeft, 3}, {0, JoystickDevice::kHatDown, 5}, {0, JoystickDevice::kHatDown, 6},
        {0, JoystickDevice::kHatUp, 5}, {0, JoystickDevice::kHatUp, 3}, {0, JoystickDevice::kHatUp, 2},
        {0, JoystickDevice::kHatUp, 1}, {0, JoystickDevice::kHatUp, 0}, {0, JoystickDevice::kHatUp, 0},
        {0, JoystickDevice::kHatDown, 1},
    };
    for (const auto& s : steps) {
        Push(s.slot, s.hat);
        EXPECT_EQ(Focused(), s.focus) << "hat " << s.hat << " of pad " << s.slot + 1;
    }

    // A held direction steps again after the delay, then at the repeat rate.
    Hat(0, JoystickDevice::kHatDown);
    Frame();
    EXPECT_EQ(Focused(), 2);
    Frame(static_cast<int>(kPadRepeatDelayMs / kFrameMs));
    EXPECT_EQ(Focused(), 3);
    Frame(static_cast<int>(kPadRepeatMs / kFrameMs) + 1);
    EXPECT_EQ(Focused(), 5);
    Hat(0, 0);
    Frame();

    // The focused control gone, the focus falls to the first one offered.
    gone[5] = true;
    Frame(2);
    EXPECT_EQ(Focused(), 0);

    // The pointer moving hands the screen back to the mouse.
    pointer.x = 300;
    Frame();
    EXPECT_EQ(Focused(), -1);
}

TEST_F(PadScreen, AIsTheButtonHeldOnTheFocusedControlOnly) {
    // A on a screen with no focus shown yet only shows it.
    Button(0, kPadButtonA, true);
    Frame(2);
    EXPECT_EQ(Focused(), 0);
    EXPECT_FALSE(g_padMenu.Held(controls[0]));
    Button(0, kPadButtonA, false);
    Frame(2);

    // Then A goes down on the focus, for that control alone, and comes up with the button: the
    // first pad's A is latched on every screen and still comes up.
    for (int slot : {0, 1}) {
        Button(slot, kPadButtonA, true);
        Frame();
        EXPECT_TRUE(g_padMenu.Held(controls[0])) << "pad " << slot + 1;
        EXPECT_TRUE(ClickHeld(controls[0]));
        EXPECT_FALSE(g_padMenu.Held(controls[1]));
        Frame(3);
        EXPECT_TRUE(g_padMenu.Held(controls[0])) << "pad " << slot + 1 << " still down";
        Button(slot, kPadButtonA, false);
        Frame(2);
        EXPECT_FALSE(g_padMenu.Held(controls[0])) << "pad " << slot + 1 << " let go";
    }

    // A held while the focus moves away counts for nobody, like a button taken off a control.
    Button(0, kPadButtonA, true);
    Frame();
    Push(0, JoystickDevice::kHatDown);
    EXPECT_EQ(Focused(), 1);
    EXPECT_FALSE(g_padMenu.Held(controls[1]));
    Button(0, kPadButtonA, false);
    Frame(2);
}

TEST_F(PadScreen, BIsEscapeUnlessTheKeysGoElsewhere) {
    for (int slot : {0, 1}) {
        Button(slot, kPadButtonB, true);
        Frame();
        EXPECT_TRUE(g_input.IsPressed(keys::Escape)) << "pad " << slot + 1;
        EXPECT_FALSE(g_input.IsPressed(PadControlCode(slot, PadControl::B))) << "B is no longer B";
        g_input.Take(keys::Escape);
        Button(slot, kPadButtonB, false);
        Frame(2);
        EXPECT_FALSE(g_input.IsPressed(keys::Escape));
    }
    // A binding capture or an edit field takes B as it is.
    Button(0, kPadButtonB, true);
    Frame(1, true);
    EXPECT_FALSE(g_input.IsPressed(keys::Escape));
    EXPECT_TRUE(g_input.IsPressed(PadControlCode(0, PadControl::B)));
    Button(0, kPadButtonB, false);
    Frame(2, true);
}

TEST(PadNames, EachKindNamesItsOwnLabels) {
    const struct { KeyCode code; PadKind kind; const char* name; } cases[] = {
        {keys::JoyB1, PadKind::Standard, "A"},
        {keys::JoyB1 + 1, PadKind::Standard, "B"},
        {keys::Joy2B1 + 3, PadKind::Standard, "Y"},
        {keys::JoyB1, PadKind::PlayStation, "CROSS"},
        {keys::JoyB1 + 1, PadKind::PlayStation, "CIRCLE"},
        {keys::JoyB1 + 2, PadKind::PlayStation, "SQUARE"},
        {keys::Joy2B1 + 3, PadKind::PlayStation, "TRIANGLE"},
        {keys::JoyB1 + kPadButtonLeftShoulder - 1, PadKind::PlayStation, "L1"},
        {keys::JoyB1 + kPadButtonRightTrigger - 1, PadKind::PlayStation, "R2"},
        {keys::JoyB1 + kPadButtonStart - 1, PadKind::PlayStation, "OPTIONS"},
        // Nintendo's labels sit the other way round: B at the bottom, A on the right.
        {keys::JoyB1, PadKind::Nintendo, "B"},
        {keys::JoyB1 + 1, PadKind::Nintendo, "A"},
        {keys::Joy2B1 + 2, PadKind::Nintendo, "Y"},
        {keys::JoyB1 + 3, PadKind::Nintendo, "X"},
        {keys::JoyB1 + kPadButtonLeftTrigger - 1, PadKind::Nintendo, "ZL"},
        {keys::Joy2B1 + kPadButtonBack - 1, PadKind::Nintendo, "MINUS"},
        // The D-pad and the right stick have the same names on every pad.
        {keys::JoyLeft, PadKind::PlayStation, "DPAD LEFT"},
        {keys::Joy2B1 + kPadButtonRightStickUp - 1, PadKind::Nintendo, "R STICK UP"},
        {keys::Left, PadKind::PlayStation, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(PadKeyName(c.code, c.kind), c.name) << int(c.code) << " kind " << int(c.kind);

    // The key page's name follows the kind of pad the slot holds, the plain name for a raw stick.
    InputDevices& devices = g_devices;
    devices.joysticks[0].Attach(true, PadKind::PlayStation);
    devices.joysticks[1].Attach(false, PadKind::Nintendo);
    EXPECT_EQ(BindingName(keys::JoyB1 + 3), "TRIANGLE");
    EXPECT_EQ(BindingName(keys::Joy2B1), "JOY2B1");
    devices.joysticks[1].Attach(true, PadKind::Nintendo);
    EXPECT_EQ(BindingName(keys::Joy2B1), "B");
    for (auto& joystick : devices.joysticks) {
        joystick.Attach(false);
        joystick.Detach();
    }
}

TEST(PadSlots, EachPlayersPadIsTheOneHisKeysUse) {
    using Keys = std::array<std::array<std::uint8_t, 4>, 2>;
    const Keys keyboardAndMouse{{{95, 96, 93, 98}, {114, 115, 116, 117}}};
    const Keys secondOnPad1{{{95, 96, 93, 98}, {keys::JoyLeft, keys::JoyRight, keys::JoyB1, keys::JoyB1 + 1}}};
    const Keys bothOnPads{{{keys::Joy2Left, 96, 93, 98}, {keys::JoyLeft, 0, 0, 0}}};
    const struct { const Keys* keys; int first, second; } cases[] = {
        {&keyboardAndMouse, 0, 1}, {&secondOnPad1, 1, 0}, {&bothOnPads, 1, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(PlayerPadSlot(*c.keys, 0), c.first);
        EXPECT_EQ(PlayerPadSlot(*c.keys, 1), c.second);
    }
}

TEST(PadSlots, UsePadMovesAPlugPadNobodyElsePlaysWith) {
    GameSettings settings;
    InputSystem input;
    InputDevices devices(input);
    devices.joysticks[0].Attach(true, PadKind::PlayStation);
    devices.joysticks[0].Button(kPadButtonA, true);
    // Player 1 plays with the keyboard: the pad moves to joystick 2, releasing what it held there.
    EXPECT_TRUE(MovePadToSlot(devices, settings, 1));
    EXPECT_FALSE(devices.joysticks[0].created());
    EXPECT_TRUE(devices.joysticks[1].created());
    EXPECT_TRUE(devices.joysticks[1].pad());
    EXPECT_EQ(devices.joysticks[1].padKind(), PadKind::PlayStation);
    ASSERT_FALSE(input.record(keys::JoyB1).queue.empty());
    EXPECT_EQ(input.record(keys::JoyB1).queue.back().type, kReleaseEvent);
    devices.joysticks[1].Button(kPadButtonA, true);
    EXPECT_EQ(input.record(keys::Joy2B1).queue.size(), 1u);
    // Nothing moves onto a slot that holds a stick, nor away from a player who plays with it.
    EXPECT_FALSE(MovePadToSlot(devices, settings, 1));
    settings.playerKeys[1] = {keys::Joy2Left, keys::Joy2Right, keys::Joy2B1, keys::Joy2B1 + 1};
    EXPECT_FALSE(MovePadToSlot(devices, settings, 0));
    EXPECT_TRUE(devices.joysticks[1].created());
}

TEST(PadText, UpAndDownTurnTheCharacterBeforeTheCaret) {
    const auto shown = [](char c) { return c != '_'; };
    std::string text = "AB";
    int caret = 1;
    TurnCharacter(text, caret, false, +1, shown);
    EXPECT_EQ(text, "AC");
    TurnCharacter(text, caret, false, -2, shown);
    EXPECT_EQ(text, "AA");
    TurnCharacter(text, caret, false, -1, shown);
    EXPECT_EQ(text, "A ") << "a space comes before the letters";
    // Right at the end starts a new character while there is room.
    EXPECT_TRUE(StartCharacter(text, caret, 3, false, shown));
    EXPECT_EQ(text, "A A");
    EXPECT_EQ(caret, 2);
    EXPECT_FALSE(StartCharacter(text, caret, 3, false, shown));
    // A field of digits turns through the digits alone, round from 9 to 0.
    std::string port;
    int portCaret = -1;
    TurnCharacter(port, portCaret, true, -1, shown);
    EXPECT_EQ(port, "0");
    TurnCharacter(port, portCaret, true, -1, shown);
    EXPECT_EQ(port, "9");
    const struct { KeyCode code; PadTextAction action; } actions[] = {
        {keys::JoyB1, PadTextAction::Commit}, {keys::Joy2B1 + 1, PadTextAction::Cancel},
        {keys::Joy2Up, PadTextAction::NextCharacter}, {keys::JoyRight, PadTextAction::CaretRight},
        {keys::Return, PadTextAction::None}};
    for (const auto& a : actions) EXPECT_EQ(PadTextActionOf(a.code), a.action) << int(a.code);
}

} // namespace
} // namespace z3
