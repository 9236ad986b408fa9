#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "input/joystick_device.h"
#include "input/keyboard_device.h"
#include "input/mouse_device.h"
#include "platform/sdl_input.h"

namespace z3 {

class InputSystem;

inline constexpr std::string_view kMouseFailureMessage = "Can not acquire the mouse device!";

// The keyboard, the mouse and the two joysticks, fed with plain device readings.
class InputDevices {
public:
    explicit InputDevices(InputSystem& input);

    // One poll's readings in order, then the mouse's end-of-poll edge test.
    void ApplyPoll(std::span<const DeviceEvent> events);
    void Apply(const DeviceEvent& event);

    InputSystem& input;
    // The match's frames read the devices now: only there does a pad's down drop with B.
    bool inMatch = false;
    KeyboardDevice keyboard;
    MouseDevice mouse;
    std::array<JoystickDevice, 2> joysticks;
};

extern InputDevices g_devices;

struct DeviceSetup {
    bool fullscreen = true;      // hides and confines the system pointer
    std::int32_t screenWidth = 640;
    std::int32_t screenHeight = 480;
    std::uint32_t mouseSpeed = 200; // the settings' MOUSE SP
    std::string padMappings;        // gamecontrollerdb.txt in the user directory, read when present
};

struct GameSettings;

// The joystick slots in the order a stick plugged in takes them: first the slot player 1's keys
// use, then player 2's, then the other. So a pad is taken by the first player who plays with a
// joystick and has none.
std::array<int, 2> JoystickSlotOrder(const GameSettings& settings);

// What the joysticks take from the bindings: in a match, a pad whose B is a player's DOWN drops
// with down on the stick or D-pad too, unless that direction is bound itself.
void FollowBindings(InputDevices& devices, const GameSettings& settings);

// USE PAD for the player of `slot`: when that slot is empty and the other one holds a stick that
// the other player's keys do not use, the stick moves over at once (its held controls released in
// the old slot). True when it moved.
bool MovePadToSlot(InputDevices& devices, const GameSettings& settings, int slot);

// At start (InitSubsystems): the devices come up and the key records start reset with text entry
// off. False when the mouse cannot be had: show kMouseFailureMessage and stop the start-up.
bool SetUpInputDevices(const DeviceSetup& setup);
// At shut-down (StopSubsystems).
void ReleaseInputDevices();

// Poll the devices: at the start of every frame and inside every blocking wait, on the main thread,
// under inputLock. While a replay runs, the recorded readings of the current frame stand in for the
// real ones; while recording, the real ones are written down first.
void PollInputDevices();

// The shell hands every typed character (Latin-1) here rather than to PushCharacter, so that it
// keeps its place among the key presses and is recorded and replayed with them.
void TypeCharacter(std::uint8_t latin1);

} // namespace z3
