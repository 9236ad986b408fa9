// The SDL side of the devices, driven with synthetic SDL events and SDL's virtual joysticks.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "data/settings_file.h"
#include "input/board_keys.h"
#include "input/input_devices.h"
#include "input/input_reset.h"
#include "input/input_system.h"
#include "input/pad_names.h"
#include "platform/sdl_input.h"
#include "platform/window.h"

namespace z3 {
namespace {

// Device indices move as sticks come and go; a stick's instance id stays.
int DeviceIndexOf(SDL_JoystickID id) {
    for (int index = 0; index < SDL_NumJoysticks(); ++index)
        if (SDL_JoystickGetDeviceInstanceID(index) == id) return index;
    // A caller hands this straight to SDL_JoystickDetachVirtual, which rejects -1 as an invalid
    // index.
    return -1;
}

// GoogleTest builds a new fixture for each test, so video and input are started and stopped around
// every one. TearDown also runs after a skipped or failed SetUp, so the two stop calls must cope
// with nothing having been started.
class SdlInput : public ::testing::Test {
protected:
    void SetUp() override {
        if (!InitVideo(VideoDriver::Offscreen)) GTEST_SKIP() << "no SDL video: " << LastPlatformError();
        ASSERT_TRUE(StartSdlInput(false));
        // The result is dropped on purpose: events left waiting by the start would otherwise stand
        // at the front of the first list a test compares exactly.
        Collect();
    }
    void TearDown() override {
        StopSdlInput();
        QuitVideo();
    }
    // Starts from an empty vector, so a result holds just what this one poll delivered and two
    // calls in a row show whether the first one drained the queue.
    std::vector<DeviceEvent> Collect() {
        std::vector<DeviceEvent> events;
        CollectDeviceEvents(events);
        return events;
    }
    // SDL copies the event into its queue, so a caller may change its own copy and push it again,
    // as the mouse button case does.
    static void Push(SDL_Event event) { SDL_PushEvent(&event); }
    // Only the scancode is filled in and the keysym's key symbol stays zero, so a reading made
    // from this event has to come from the physical key.
    static SDL_Event Key(Uint32 type, SDL_Scancode scancode, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = scancode;
        e.key.repeat = repeat;
        return e;
    }
};

TEST_F(SdlInput, KeyboardAndMouseEventsBecomeDeviceReadings) {
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT, 1)); // the system's own repeat
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_F13));     // no code in the game
    Push(Key(SDL_KEYUP, SDL_SCANCODE_LEFT));
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    // SDL numbers the right button 3 and the middle one 2, while the game's readings have right as
    // 2 and middle as 3, so the two are swapped on the way.
    button.button.button = SDL_BUTTON_RIGHT;
    Push(button);
    button.button.button = SDL_BUTTON_MIDDLE;
    Push(button);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 100;  // in a window: where the pointer is, on the 640 x 480 screen
    motion.motion.y = 90;
    // The relative movement must not show up in the result: the one reading expected from this
    // event is the position.
    motion.motion.xrel = -4;
    motion.motion.yrel = 9;
    Push(motion);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    // Flipped means the system has reversed the sign, so the 2 above has to come out as -2.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Push(wheel);
    QueueTypedCharacter(0xE9);

    // Eight SDL events and one typed character give seven readings, because the repeat and F13
    // yield none. The order matters as well, since the vectors are compared element by element.
    const std::vector<DeviceEvent> expected{
        DeviceEvent::Character(0xE9), // typed after the SDL events were queued, but before the poll took them
        DeviceEvent::Key(0xCB, true), DeviceEvent::Key(0xCB, false), DeviceEvent::MouseButton(2, true),
        DeviceEvent::MouseButton(3, true), DeviceEvent::PointerAt(100, 90), DeviceEvent::Wheel(-2)};
    EXPECT_EQ(Collect(), expected);
    EXPECT_TRUE(Collect().empty());
}

TEST_F(SdlInput, JoysticksPlugIntoTwoSlotsAndAThirdWaitsForOne) {
    std::vector<int> devices;
    for (int i = 0; i < 3; ++i) {
        // Two axes, 40 buttons and one hat. The high button count makes button 35, pressed below,
        // a real button of the stick.
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 40, 1);
        if (index < 0) GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
        devices.push_back(index);
    }
    // Taken while the index still holds. Once the first stick is detached, the later ones move
    // down by one.
    const SDL_JoystickID third = SDL_JoystickGetDeviceInstanceID(devices[2]);
    auto events = Collect();
    EXPECT_EQ(events, (std::vector<DeviceEvent>{DeviceEvent::JoyAttach(0), DeviceEvent::JoyAttach(1)}))
        << "raw sticks, and the third is left waiting";

    // SDL finds a stick by instance id only while it is open, so a non-null result also shows that
    // the poll opened the second stick.
    SDL_Joystick* second = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(devices[1]));
    ASSERT_NE(second, nullptr);
    SDL_JoystickSetVirtualAxis(second, 0, -30000);
    SDL_JoystickSetVirtualAxis(second, 2, 30000); // only X and Y count
    // SDL counts buttons from 0 and the readings from 1, so this one is expected as button 5.
    // Button 35, pressed next, is expected to give no reading.
    SDL_JoystickSetVirtualButton(second, 4, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(second, 35, SDL_PRESSED);
    // The hat value is a set of bits: left is 8 and up is 1, hence the 9 expected below.
    SDL_JoystickSetVirtualHat(second, 0, SDL_HAT_LEFTUP);
    // The virtual setters only store the new state; this update turns it into events. Without it
    // the next poll would find none of the presses.
    SDL_JoystickUpdate();
    events = Collect();
    // SDL reports a new stick's resting axes first and orders the rest itself.
    std::erase_if(events, [](const DeviceEvent& e) { return e.kind == DeviceEventKind::JoyAxis && e.value == 0; });
    // The order is left free, but the count is not: an extra reading, such as one for button 35,
    // fails the check.
    EXPECT_TRUE(std::ranges::is_permutation(
        events, std::vector<DeviceEvent>{DeviceEvent::JoyAxis(1, 0, -30000), DeviceEvent::JoyHat(1, 9),
                                         DeviceEvent::JoyButton(1, 5, true)}));

    SDL_JoystickDetachVirtual(devices[0]);
    SDL_JoystickUpdate();
    events = Collect();
    EXPECT_EQ(events, (std::vector<DeviceEvent>{DeviceEvent::JoyDetach(0), DeviceEvent::JoyAttach(0)}))
        << "the waiting stick takes the slot that came free";
    // Detached by instance id, because the indices in the devices vector went stale when the first
    // stick left.
    SDL_JoystickDetachVirtual(DeviceIndexOf(third));
    SDL_JoystickDetachVirtual(DeviceIndexOf(SDL_JoystickInstanceID(second)));
}

TEST_F(SdlInput, APadTakesTheSlotOfThePlayerWhoSteersWithIt) {
    SetJoystickSlotOrder({1, 0});  // only player 2's keys are on a joystick: his is slot 2
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    if (index < 0) GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    // The first free slot in the order is 1, so a lone pad lands there and not in slot 0. The
    // second argument marks it as a pad.
    EXPECT_EQ(Collect(), std::vector<DeviceEvent>{DeviceEvent::JoyAttach(1, true)});
    SDL_JoystickDetachVirtual(DeviceIndexOf(id));
    EXPECT_EQ(Collect(), std::vector<DeviceEvent>{DeviceEvent::JoyDetach(1)});
}

// SDL's virtual joysticks: a game-controller type with SDL's standard layout is a pad SDL knows;
// an unknown type is a raw stick.
enum class Kind { Pad, Raw };

struct PadPress {
    const char* what;
    Kind kind;
    enum { Button, Axis, Hat } control;
    int number;        // SDL's raw button, axis or hat of the virtual device
    Sint16 value;      // axis value, hat bits
    KeyCode code;      // the key code that is pressed (0: none)
    const char* name;  // how the key page names it
    KeyCode action;    // the board key it gives with the pad keys of joystick 1 (0: none)
};

// Key codes count joystick buttons from 1 and SDL from 0, so raw button 9 in the table below is
// JoyB(10).
constexpr KeyCode JoyB(int n) { return static_cast<KeyCode>(keys::JoyB1 + n - 1); }

// Equal controls can differ by kind: button 6 is Escape on a pad but JoyB(7) on a raw stick. Down
// on a raw axis gives no board action, while on a pad it does, through the B held with it. The
// -9000 row is roughly a quarter of the axis range and has to stay below the press threshold.
const PadPress kPadPresses[] = {
    {"A", Kind::Pad, PadPress::Button, 0, 0, JoyB(1), "A", keys::Board1Permute},
    {"B", Kind::Pad, PadPress::Button, 1, 0, JoyB(2), "B", keys::Board1Down},
    {"Y", Kind::Pad, PadPress::Button, 3, 0, JoyB(4), "Y", 0},
    {"LB", Kind::Pad, PadPress::Button, 9, 0, JoyB(10), "LB", 0},
    {"RB", Kind::Pad, PadPress::Button, 10, 0, JoyB(11), "RB", 0},
    {"D-pad left", Kind::Pad, PadPress::Button, 13, 0, keys::JoyLeft, "DPAD LEFT", keys::Board1Left},
    {"D-pad right", Kind::Pad, PadPress::Button, 14, 0, keys::JoyRight, "DPAD RIGHT", keys::Board1Right},
    {"left stick left", Kind::Pad, PadPress::Axis, 0, -30000, keys::JoyLeft, "DPAD LEFT", keys::Board1Left},
    {"left stick down", Kind::Pad, PadPress::Axis, 1, 30000, keys::JoyDown, "DPAD DOWN", keys::Board1Down},
    {"left stick barely moved", Kind::Pad, PadPress::Axis, 0, -9000, 0, "", 0},
    {"right stick right", Kind::Pad, PadPress::Axis, 2, 30000, JoyB(27), "R STICK RIGHT", 0},
    {"right trigger", Kind::Pad, PadPress::Axis, 5, 32767, JoyB(23), "RT", 0},
    {"START", Kind::Pad, PadPress::Button, 6, 0, keys::Escape, "ESCAPE", 0},
    {"BACK", Kind::Pad, PadPress::Button, 4, 0, keys::Escape, "ESCAPE", 0},
    {"raw button 1", Kind::Raw, PadPress::Button, 0, 0, JoyB(1), "JOYB1", keys::Board1Permute},
    {"raw button 7 is no START", Kind::Raw, PadPress::Button, 6, 0, JoyB(7), "JOYB7", 0},
    {"raw hat left", Kind::Raw, PadPress::Hat, 0, SDL_HAT_LEFT, keys::JoyLeft, "JOYLEFT", keys::Board1Left},
    {"raw axis down", Kind::Raw, PadPress::Axis, 1, 30000, keys::JoyDown, "JOYDOWN", 0},
};

int AttachVirtual(Kind kind) {
    if (kind == Kind::Pad) return SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    SDL_VirtualJoystickDesc desc{};
    // SDL refuses a description whose version does not match, so this must be set before
    // attaching.
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.naxes = 2;
    desc.nbuttons = 12;
    desc.nhats = 1;
    desc.name = "Raw Stick";
    return SDL_JoystickAttachVirtualEx(&desc);
}

// A mapping file as players find them (SDL's gamecontrollerdb.txt format) is read when present.
TEST_F(SdlInput, PadMappingsAreReadFromAFileWhenThereIsOne) {
    const std::string path = ::testing::TempDir() + "gamecontrollerdb.txt";
    std::FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("# pads\n030000005a3300004b50000001000000,Swapped Pad,a:b1,b:b0,x:b2,y:b3,back:b4,start:b6,"
               "dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,platform:Linux,\n",
               file);
    // Closing flushes the buffered text; the file has to be complete on disk before it is read
    // back by path.
    std::fclose(file);
    // The text holds a comment line and one mapping, and only the mapping counts.
    EXPECT_EQ(AddPadMappingsFromFile(path), 1);
    std::remove(path.c_str());
    EXPECT_EQ(AddPadMappingsFromFile(path), 0) << "no file: nothing to read, no error";
}

TEST_F(SdlInput, PadsAndRawSticksPressTheirKeysByName) {
    for (const PadPress& c : kPadPresses) {
        SCOPED_TRACE(c.what);
        const int index = AttachVirtual(c.kind);
        if (index < 0) GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);

        // A new input system for each case, so that presses queued by the previous row cannot be
        // found in this one.
        InputSystem input;
        InputDevices devices(input);
        const PlayerKeys pad = PadDefaultKeys(0);
        const BoardInput board1{HumanSourceKeys(pad), BoardActionKeys(0)};
        const BoardInput board2{ComputerSourceKeys(1), BoardActionKeys(1)};
        KeyBindings bindings;
        bindings.players[0] = pad;
        ResetInputForMatch(input, bindings, board1, board2);
        GameSettings settings;
        settings.playerKeys[0] = {pad.left, pad.right, pad.permute, pad.down};
        devices.inMatch = true;
        FollowBindings(devices, settings);
        // This poll delivers the attach. It has to come before the press, as the stick must be
        // open to be found by its instance id below.
        devices.ApplyPoll(Collect());
        ASSERT_TRUE(devices.joysticks[0].created());
        EXPECT_EQ(devices.joysticks[0].pad(), c.kind != Kind::Raw);

        SDL_Joystick* stick = SDL_JoystickFromInstanceID(id);
        ASSERT_NE(stick, nullptr);
        if (c.control == PadPress::Button) SDL_JoystickSetVirtualButton(stick, c.number, SDL_PRESSED);
        if (c.control == PadPress::Axis) SDL_JoystickSetVirtualAxis(stick, c.number, c.value);
        if (c.control == PadPress::Hat) SDL_JoystickSetVirtualHat(stick, c.number, static_cast<Uint8>(c.value));
        SDL_JoystickUpdate();
        devices.ApplyPoll(Collect());

        std::vector<KeyCode> pressed;
        // Code 0 means no key, so the scan begins at 1. Codes are gathered in ascending order,
        // which is why the expected list has JoyDown before JoyB(2).
        for (std::size_t code = 1; code < keys::Board1Permute; ++code) {
            for (const auto& event : input.record(static_cast<KeyCode>(code)).queue)
                if (event.type == kPressEvent) pressed.push_back(static_cast<KeyCode>(code));
        }
        // A pad's down also holds its B, which drops with the pad keys.
        std::vector<KeyCode> expected;
        if (c.code) expected.push_back(c.code);
        if (c.code == keys::JoyDown && c.kind == Kind::Pad) expected.push_back(JoyB(2));
        EXPECT_EQ(pressed, expected);
        if (c.code) {
            // The key page names the code by what the player pressed, through the game's devices.
            g_devices.joysticks[0].Attach(c.kind != Kind::Raw);
            EXPECT_EQ(BindingName(c.code), c.name);
            // These are the game's global devices, which outlive the case, so the slot is emptied
            // again before the next row.
            g_devices.joysticks[0].Attach(false);
            g_devices.joysticks[0].Detach();
        }
        MapMatchKeys(input, board1, board2, 0);
        // All four actions are checked, not just the expected one, so a stray action fails too.
        // With an action of 0 every queue has to be empty.
        for (KeyCode action : {keys::Board1Left, keys::Board1Right, keys::Board1Permute, keys::Board1Down}) {
            EXPECT_EQ(!input.record(action).queue.empty(), action == c.action) << int(action);
        }
        // The next row expects its stick in slot 0, so this one must leave and the poll must pass
        // that on first.
        SDL_JoystickDetachVirtual(DeviceIndexOf(id));
        devices.ApplyPoll(Collect());
        EXPECT_FALSE(devices.joysticks[0].created());
    }
}

// Rumble reaches the device where it can shake, and is refused where nothing is plugged in.
struct RumbleSeen {
    // Static, because SDL calls a plain function pointer and the description below sets no user
    // data to carry an object.
    static inline Uint16 low = 0, high = 0;
    static int Rumble(void*, Uint16 l, Uint16 h) {
        low = l;
        high = h;
        // Zero is SDL's success value for this callback.
        return 0;
    }
};

TEST_F(SdlInput, RumbleGoesToThePadOfTheSlot) {
    EXPECT_FALSE(RumbleJoystick(0, 1000, 2000, 100)) << "empty slot";
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = 6;
    desc.nbuttons = 15;
    desc.Rumble = &RumbleSeen::Rumble;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    EXPECT_EQ(Collect(), std::vector<DeviceEvent>{DeviceEvent::JoyAttach(0, true)});
    EXPECT_TRUE(RumbleJoystick(0, 1000, 2000, 100));
    // Different strengths for the two motors, so swapping them on the way would show.
    EXPECT_EQ(RumbleSeen::low, 1000);
    EXPECT_EQ(RumbleSeen::high, 2000);
    // Slot 0 holds a pad here, so this shows that the request is not passed on to another slot's
    // device.
    EXPECT_FALSE(RumbleJoystick(1, 1000, 2000, 100));
    SDL_JoystickDetachVirtual(DeviceIndexOf(id));
    Collect();
}

} // namespace
} // namespace z3
