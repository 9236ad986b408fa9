/*
 * Feeds raw mouse, joystick and keyboard events into the device classes and checks which key
 * events reach the InputSystem. A device turns motion, buttons, wheel and hat into presses and
 * releases queued on key codes; an update then moves them on to the match mapping or the binding
 * capture. Many tests stop at the queues and read them without any update. The last two run whole
 * frames, in which the poll has to come before the update.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/settings_file.h"
#include "input/binding_capture.h"
#include "input/board_keys.h"
#include "input/input_devices.h"
#include "input/input_reset.h"
#include "input/input_system.h"

namespace z3 {
namespace {

// Lists press and release types in the order queued and takes nothing out. Events stay in the
// queue until an update moves them on, so without one a test sees the whole history of a key.
std::vector<std::uint32_t> QueuedTypes(const InputSystem& input, KeyCode code) {
    std::vector<std::uint32_t> types;
    for (const auto& event : input.record(code).queue) types.push_back(event.type);
    return types;
}

// The devices write into input, so input is declared first: it is then built before them and
// destroyed after them. The screen size puts the pointer at 320, 240, and speed 100 moves it one
// pixel per unit of motion.
struct DevicesFixture : ::testing::Test {
    InputSystem input;
    InputDevices devices{input};
    MouseDevice& mouse = devices.mouse;

    void SetUp() override {
        mouse.SetScreenSize(640, 480);
        mouse.SetSpeed(100);
    }
};

using Mouse = DevicesFixture;

TEST_F(Mouse, WheelNotchesBecomeTaps) {
    // The data is divided by the granularity and the fraction dropped: 360 / 120 gives 3 taps, 60
    // / 120 none. A count of 99 is still played and 100 is ignored whole, not cut to 99.
    // Granularity 0 gives no taps.
    const struct { std::int32_t granularity, data; std::size_t up, down; } cases[] = {
        {1, 3, 3, 0}, {1, 100, 0, 0}, {1, 99, 99, 0}, {1, -2, 0, 2}, {1, -100, 0, 0},
        {120, 360, 3, 0}, {120, 60, 0, 0}, {0, 3, 0, 0}};
    for (const auto& c : cases) {
        InputSystem fresh;
        MouseDevice wheel(fresh);
        wheel.SetWheelGranularity(c.granularity);
        wheel.Wheel(c.data);
        // A tap is a press and a release, hence two events per notch.
        EXPECT_EQ(fresh.record(keys::WheelUp).queue.size(), 2 * c.up) << c.data << "/" << c.granularity;
        EXPECT_EQ(fresh.record(keys::WheelDown).queue.size(), 2 * c.down) << c.data << "/" << c.granularity;
    }
}

TEST_F(Mouse, ButtonsCarryThePointerAndFollowTheSwap) {
    // The swap exchanges buttons 1 and 2 and leaves 3 alone. Buttons from 3 on count up from
    // MouseB3, so button 8 is MouseB3 + 5.
    const struct { int button; bool swapped; KeyCode code; } cases[] = {
        {1, false, keys::MouseB1}, {2, false, keys::MouseB2}, {1, true, keys::MouseB2},
        {2, true, keys::MouseB1}, {3, true, keys::MouseB3}, {8, false, keys::MouseB3 + 5}};
    for (const auto& c : cases) {
        InputSystem fresh;
        MouseDevice buttons(fresh);
        buttons.SetScreenSize(640, 480);
        buttons.SetButtonsSwapped(c.swapped);
        buttons.Button(c.button, true);
        buttons.Button(c.button, false);
        ASSERT_EQ(QueuedTypes(fresh, c.code), (std::vector<std::uint32_t>{kPressEvent, kReleaseEvent})) << c.button;
        EXPECT_EQ(fresh.record(c.code).queue.front().x, 320);
        EXPECT_EQ(fresh.record(c.code).queue.front().y, 240);
    }
    // Buttons run from 1 to 8. The numbers just outside must reach no key, so the loop looks at
    // all 256 queues.
    mouse.Button(0, true);
    mouse.Button(9, true);
    for (int code = 0; code < 256; ++code) EXPECT_TRUE(input.record(static_cast<KeyCode>(code)).queue.empty());
}

TEST_F(Mouse, MotionScaledBySpeedAndClamped) {
    mouse.SetSpeed(200);
    mouse.MoveX(-7);  // -14
    mouse.MoveY(3);   // +6
    EXPECT_EQ(mouse.x(), 306);
    EXPECT_EQ(mouse.y(), 246);
    mouse.SetSpeed(50);
    // Rounding down instead of toward zero would give -2 and end at 304.
    mouse.MoveX(-3);  // -1.5 toward zero: -1
    EXPECT_EQ(mouse.x(), 305);
    // Far moves stop at the screen edges, 0 to 639 across and 0 to 479 down.
    mouse.MoveX(100000);
    mouse.MoveY(-100000);
    EXPECT_EQ(mouse.x(), 639);
    EXPECT_EQ(mouse.y(), 0);
}

TEST_F(Mouse, SteeringPastTheThresholdPressesAndRecentres) {
    // The first number is the distance the pointer has to pass, the second half the side of the
    // box that holds it around the centre.
    mouse.EnterMouseSteering(60, 200);
    mouse.MoveX(-60);
    // Steering is judged at the end of a poll from the distance to the centre. The pointer stays
    // at 260 here, so slow motion adds up over several polls.
    mouse.EndOfPoll();
    EXPECT_TRUE(input.record(keys::MouseLeft).queue.empty()) << "60 pixels is not past the threshold";
    EXPECT_EQ(mouse.x(), 260);

    mouse.MoveX(-1);
    mouse.EndOfPoll();
    ASSERT_EQ(QueuedTypes(input, keys::MouseLeft), (std::vector<std::uint32_t>{kPressEvent}));
    // A direction press has no place on the screen, and neither has a button while steering, as
    // checked below.
    EXPECT_EQ(input.record(keys::MouseLeft).queue.front().x, kNoPosition);
    EXPECT_EQ(mouse.x(), 320);
    EXPECT_EQ(mouse.y(), 240);

    // With the pointer back at the centre, a poll without motion releases the direction.
    mouse.EndOfPoll();
    EXPECT_EQ(QueuedTypes(input, keys::MouseLeft), (std::vector<std::uint32_t>{kPressEvent, kReleaseEvent}));
    for (KeyCode code : {keys::MouseRight, keys::MouseUp, keys::MouseDown}) EXPECT_TRUE(input.record(code).queue.empty());

    mouse.MoveY(1000); // the box stops the pointer at 240 + 199
    EXPECT_EQ(mouse.y(), 439);
    mouse.Button(1, true);
    EXPECT_EQ(input.record(keys::MouseB1).queue.back().x, kNoPosition);
    mouse.EndOfPoll();
    EXPECT_EQ(QueuedTypes(input, keys::MouseDown), (std::vector<std::uint32_t>{kPressEvent}));
    EXPECT_EQ(mouse.y(), 240);
}

TEST_F(Mouse, LeavingSteeringRestoresThePointer) {
    // Puts the pointer at 20, away from the centre, so that the position restored later can be
    // told from the steering one.
    mouse.MoveX(-300);
    mouse.EnterMouseSteering(60, 200);
    // The box stays 320 - 200 = 120 to 320 + 199 = 519, as the first call set it.
    mouse.EnterMouseSteering(10, 10); // ignored while steering
    EXPECT_EQ(mouse.clip().left, 120);
    EXPECT_EQ(mouse.clip().right, 519);
    mouse.MoveX(50);
    mouse.LeaveMouseSteering();
    EXPECT_FALSE(mouse.steering());
    EXPECT_EQ(mouse.x(), 20);
    // The previous position is restored too, so that the jump back does not count as motion.
    EXPECT_EQ(mouse.previousX, 20);
    EXPECT_EQ(mouse.clip().left, 0);
    EXPECT_EQ(mouse.clip().right, 639);
}

using Joystick = DevicesFixture;

TEST_F(Joystick, AxesBeyondHalfTravelAndHatSteer) {
    // The second stick has its own block of codes, the Joy2 ones.
    JoystickDevice& stick = devices.joysticks[1];
    stick.Axis(0, -32768);
    EXPECT_TRUE(input.record(keys::Joy2Left).queue.empty()) << "an absent stick says nothing";

    stick.Attach();
    // Half travel is 16384 and has to be passed: -16384 is silent, -16385 presses.
    stick.Axis(0, -16384);
    EXPECT_TRUE(input.record(keys::Joy2Left).queue.empty());
    stick.Axis(0, -16385);
    // Moving further the same way adds no second press, since the direction is already held.
    stick.Axis(0, -32768);
    stick.Hat(JoystickDevice::kHatLeft | JoystickDevice::kHatUp);
    stick.Axis(0, 0); // the hat still holds left
    EXPECT_EQ(QueuedTypes(input, keys::Joy2Left), (std::vector<std::uint32_t>{kPressEvent}));
    EXPECT_EQ(QueuedTypes(input, keys::Joy2Up), (std::vector<std::uint32_t>{kPressEvent}));
    stick.Axis(1, 20000);
    EXPECT_EQ(QueuedTypes(input, keys::Joy2Down), (std::vector<std::uint32_t>{kPressEvent}));

    stick.Button(1, true);
    // A repeated down report is dropped. Button 32 is the last one known, and 33 must not spill
    // into the next code.
    stick.Button(1, true);
    stick.Button(32, true);
    stick.Button(33, true);
    EXPECT_EQ(QueuedTypes(input, keys::Joy2B1), (std::vector<std::uint32_t>{kPressEvent}));
    EXPECT_EQ(QueuedTypes(input, keys::Joy2B1 + 31), (std::vector<std::uint32_t>{kPressEvent}));

    // Unplugging releases all that is still held, whether by hat, axis or button.
    stick.Detach();
    for (KeyCode code : {keys::Joy2Left, keys::Joy2Up, keys::Joy2Down, keys::Joy2B1, static_cast<KeyCode>(keys::Joy2B1 + 31)}) {
        EXPECT_EQ(QueuedTypes(input, code), (std::vector<std::uint32_t>{kPressEvent, kReleaseEvent})) << KeyName(code);
    }
    EXPECT_TRUE(input.record(keys::JoyLeft).queue.empty());
}

TEST_F(Joystick, APadsDownHoldsItsBWhenBDrops) {
    // B goes down; the stick down while B is held; B up (the stick still holds it); the stick up;
    // the D-pad down alone; unplugged while it is down, so nothing stays held.
    const auto pressRelease = std::vector<std::uint32_t>{kPressEvent, kReleaseEvent};
    // With both switches on, button 2 presses B, the stick keeps it held past the button's
    // release, and centring the stick lets it go. The hat then presses it again and Detach
    // releases it. With either switch off, only the button's own press and release remain.
    const auto twice = std::vector<std::uint32_t>{kPressEvent, kReleaseEvent, kPressEvent, kReleaseEvent};
    const struct { bool pad, dropWithDown; std::vector<std::uint32_t> b; } cases[] = {
        {true, true, twice}, {true, false, pressRelease}, {false, true, pressRelease}};
    for (const auto& c : cases) {
        InputSystem fresh;
        JoystickDevice stick(fresh, 0);
        stick.Attach(c.pad);
        stick.SetDropWithDown(c.dropWithDown);
        stick.Button(2, true);
        stick.Axis(1, 30000);
        stick.Button(2, false);
        stick.Axis(1, 0);
        stick.Hat(JoystickDevice::kHatDown);
        stick.Detach();
        EXPECT_EQ(QueuedTypes(fresh, keys::JoyB1 + 1), c.b) << c.pad << c.dropWithDown;
        EXPECT_EQ(QueuedTypes(fresh, keys::JoyDown), twice) << "the direction itself as always";
    }
}

TEST_F(Joystick, DownDropsWithBInTheMatchOnly) {
    // Around the matches B is "back": down held as the match ends lets its B go at once, and
    // pushing down there holds nothing but down.
    GameSettings settings;
    // The fourth key is the one for down, so binding it to button 2 of stick 1 is what makes the
    // pad's down hold that button during a match.
    settings.playerKeys[0] = {keys::JoyLeft, keys::JoyRight, keys::JoyB1, keys::JoyB1 + 1};
    InputSystem fresh;
    InputDevices devices(fresh);
    JoystickDevice& stick = devices.joysticks[0];
    stick.Attach(true);
    devices.inMatch = true;
    FollowBindings(devices, settings);
    stick.Hat(JoystickDevice::kHatDown);
    devices.inMatch = false;
    // FollowBindings has to run again after inMatch changes, because that is where the devices
    // take over the new state. Here it releases B while the hat is still down.
    FollowBindings(devices, settings);
    stick.Hat(0);
    stick.Hat(JoystickDevice::kHatDown);
    EXPECT_EQ(QueuedTypes(fresh, keys::JoyB1 + 1), (std::vector<std::uint32_t>{kPressEvent, kReleaseEvent}));
}

TEST_F(DevicesFixture, DefaultPlayerTwoSteersWithTheMouse) {
    KeyBindings bindings;
    const BoardInput board1{HumanSourceKeys(bindings.players[0]), BoardActionKeys(0)};
    const BoardInput board2{HumanSourceKeys(bindings.players[1]), BoardActionKeys(1)};
    ResetInputForMatch(input, bindings, board1, board2);
    mouse.EnterMouseSteering(60, 200);

    std::vector<KeyCode> actions;
    // Plays one frame: events, mapping, then the reader. Codes are read in ascending order, so
    // actions of the same frame are listed by code and not by the order of their events. Take lets
    // a latched action go on to its release.
    auto frame = [&](std::vector<DeviceEvent> events) {
        devices.ApplyPoll(events);
        MapMatchKeys(input, board1, board2, 16);
        for (KeyCode code = keys::Board1Permute; code <= keys::Board2Right; ++code) {
            if (input.IsPressed(code)) { actions.push_back(code); input.Take(code); }
        }
    };
    // Scan code 0xCB is the left arrow and 0xC8 the up arrow. The left arrow, 61 units of motion
    // and button 1 show in the second frame as Board1Left, Board2Permute and Board2Left.
    frame({DeviceEvent::Key(0xCB, true), DeviceEvent::Motion(-61, 0), DeviceEvent::MouseButton(1, true)});
    frame({DeviceEvent::Key(0xCB, false), DeviceEvent::MouseButton(1, false), DeviceEvent::MouseButton(2, true)});
    frame({DeviceEvent::Motion(100, 0), DeviceEvent::Key(0xC8, true)});
    // An empty frame is needed to bring out the actions of the third one.
    frame({});
    // An action shows one frame after its source key: the mapping taps it behind the update.
    EXPECT_EQ(actions, (std::vector<KeyCode>{keys::Board1Left, keys::Board2Permute, keys::Board2Left,
                                             keys::Board2Down, keys::Board1Permute, keys::Board2Right}));
}

TEST_F(DevicesFixture, BindingCaptureSkipsFunctionKeysEscapesAndTakesTheWheel) {
    ResetInputForScreen(input);
    BindingCapture capture(input, mouse);
    // The update has to lie between poll and Step, since it makes the queued presses current.
    auto frame = [&](std::vector<DeviceEvent> events) {
        devices.ApplyPoll(events);
        input.UpdateScreen(16);
        return capture.Step();
    };

    // Start puts the mouse into steering, so that motion can be bound like a key. Binding and
    // cancelling both have to leave it again.
    capture.Start();
    EXPECT_TRUE(mouse.steering());
    EXPECT_EQ(frame({}), BindingCapture::State::Waiting);
    EXPECT_EQ(frame({DeviceEvent::Key(0x3F, true)}), BindingCapture::State::Waiting) << "F5 is ignored";
    EXPECT_EQ(frame({DeviceEvent::Key(0x3F, false), DeviceEvent::Key(0x58, true)}), BindingCapture::State::Waiting)
        << "so is F12";
    EXPECT_EQ(frame({DeviceEvent::Wheel(1)}), BindingCapture::State::Bound);
    EXPECT_EQ(capture.code(), keys::WheelUp);
    EXPECT_EQ(KeyName(capture.code()), "WHEEL UP");
    EXPECT_FALSE(mouse.steering());
    EXPECT_TRUE(input.record(keys::WheelUp).queue.empty()) << "the capture's end clears the queues";

    capture.Start();
    // Scan code 0x01 is Escape, which ends the capture without a code.
    EXPECT_EQ(frame({DeviceEvent::Key(0x01, true)}), BindingCapture::State::Cancelled);
    EXPECT_EQ(capture.code(), keys::None);
    EXPECT_FALSE(mouse.steering());

    capture.Start();
    EXPECT_EQ(frame({DeviceEvent::Motion(50, 0)}), BindingCapture::State::Waiting);
    // The two motions add up to 51 across polls. The capture asks for more than 50, where the
    // match tests use 60.
    EXPECT_EQ(frame({DeviceEvent::Motion(1, 0)}), BindingCapture::State::Bound);
    EXPECT_EQ(capture.code(), keys::MouseRight);

    input.SetTextEntryMode(true);
    capture.Start();
    EXPECT_EQ(frame({DeviceEvent::Character('a')}), BindingCapture::State::Waiting) << "a character is no key";
    // In text entry the key event still binds, and the character that comes with it changes
    // nothing: scan code 0x1E is key code 30.
    EXPECT_EQ(frame({DeviceEvent::Key(0x1E, true), DeviceEvent::Character('a')}), BindingCapture::State::Bound);
    EXPECT_EQ(capture.code(), 30);
}

} // namespace
} // namespace z3
