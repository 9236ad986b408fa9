#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace z3 {

// One reading of a device, as plain data: what the SDL side produces, what a recording stores and
// what the input module turns into key presses.
enum class DeviceEventKind : std::uint8_t {
    Key,         // code: DirectInput scan code; value: 1 down, 0 up
    MouseMotion, // value: dx, value2: dy (raw, before the mouse speed)
    MouseButton, // code: 1..8 (1 left, 2 right, 3 middle, 4.. extra); value: 1 down, 0 up
    MouseWheel,  // value: notches, positive away from the player
    JoyAttach,   // slot: 0 or 1; value: 1 for a pad SDL knows (read as a game controller), 0 for a raw stick;
                 // value2: the pad's kind (PadKind), which decides the names of its buttons
    JoyDetach,
    JoyAxis,     // code: 0 X, 1 Y; value: -32768..32767
    JoyHat,      // value: direction bits 1 up, 2 right, 4 down, 8 left
    JoyButton,   // code: 1..32; value: 1 down, 0 up (a pad's buttons as kPadButton* numbers them)
    Character,   // code: a typed Latin-1 byte
    PointerPlace, // value: x, value2: y on the 640 x 480 screen (replays place the pointer on a button)
};

// What kind of pad SDL reports (SDL_GameControllerGetType), as far as the names of its buttons go:
// Xbox names for every pad but the PlayStation and Nintendo ones.
enum class PadKind : std::uint8_t { Standard = 0, PlayStation = 1, Nintendo = 2 };

struct DeviceEvent {
    DeviceEventKind kind = DeviceEventKind::Key;
    std::uint8_t slot = 0; // joystick slot
    std::uint16_t code = 0;
    std::int32_t value = 0;
    std::int32_t value2 = 0;

    bool operator==(const DeviceEvent&) const = default;

    static DeviceEvent Key(std::uint8_t scanCode, bool down) { return {DeviceEventKind::Key, 0, scanCode, down ? 1 : 0, 0}; }
    static DeviceEvent Motion(std::int32_t dx, std::int32_t dy) { return {DeviceEventKind::MouseMotion, 0, 0, dx, dy}; }
    static DeviceEvent MouseButton(int button, bool down) {
        return {DeviceEventKind::MouseButton, 0, static_cast<std::uint16_t>(button), down ? 1 : 0, 0};
    }
    static DeviceEvent PointerAt(std::int32_t x, std::int32_t y) { return {DeviceEventKind::PointerPlace, 0, 0, x, y}; }
    static DeviceEvent Wheel(std::int32_t notches) { return {DeviceEventKind::MouseWheel, 0, 0, notches, 0}; }
    static DeviceEvent JoyAttach(int slot, bool pad = false, PadKind kind = PadKind::Standard) {
        return {DeviceEventKind::JoyAttach, static_cast<std::uint8_t>(slot), 0, pad ? 1 : 0,
                pad ? static_cast<std::int32_t>(kind) : 0};
    }
    static DeviceEvent JoyDetach(int slot) { return {DeviceEventKind::JoyDetach, static_cast<std::uint8_t>(slot), 0, 0, 0}; }
    static DeviceEvent JoyAxis(int slot, int axis, std::int32_t value) {
        return {DeviceEventKind::JoyAxis, static_cast<std::uint8_t>(slot), static_cast<std::uint16_t>(axis), value, 0};
    }
    static DeviceEvent JoyHat(int slot, std::uint32_t bits) {
        return {DeviceEventKind::JoyHat, static_cast<std::uint8_t>(slot), 0, static_cast<std::int32_t>(bits), 0};
    }
    static DeviceEvent JoyButton(int slot, int button, bool down) {
        return {DeviceEventKind::JoyButton, static_cast<std::uint8_t>(slot), static_cast<std::uint16_t>(button), down ? 1 : 0, 0};
    }
    static DeviceEvent Character(std::uint8_t latin1) { return {DeviceEventKind::Character, 0, latin1, 0, 0}; }
};

// The joystick button numbers (1..32) a pad SDL knows is read as: SDL's standard buttons in SDL's
// order (A is 1), then the triggers and the right stick, each pressed beyond half its travel. The
// D-pad and the left stick are not buttons: they steer, like a raw stick's hat and axes.
inline constexpr int kPadButtonA = 1, kPadButtonB = 2, kPadButtonX = 3, kPadButtonY = 4, kPadButtonBack = 5,
                     kPadButtonGuide = 6, kPadButtonStart = 7, kPadButtonLeftStick = 8, kPadButtonRightStick = 9,
                     kPadButtonLeftShoulder = 10, kPadButtonRightShoulder = 11;
inline constexpr int kPadButtonMisc = 16;         // 16..21: misc, four paddles, touchpad
inline constexpr int kPadButtonLeftTrigger = 22, kPadButtonRightTrigger = 23;
inline constexpr int kPadButtonRightStickUp = 24, kPadButtonRightStickDown = 25, kPadButtonRightStickLeft = 26,
                     kPadButtonRightStickRight = 27;

// Starts listening to SDL's keyboard, mouse and joystick events (SDL must be up). With
// `captureMouse` (full-screen play) the pointer is hidden and confined and the game reads relative
// motion. Otherwise (a window) the system arrow is hidden over the window and the game's pointer
// is placed where the system pointer is, scaled to the 640 x 480 screen. False when SDL cannot
// deliver mouse events at all.
bool StartSdlInput(bool captureMouse);
void StopSdlInput();

// Pads SDL does not know yet: mappings in SDL's gamecontrollerdb.txt format, read when the file
// exists (SDL_GAMECONTROLLERCONFIG is read by SDL itself). Call before StartSdlInput. The number of
// mappings read, 0 when there is no file, -1 when it cannot be read.
int AddPadMappingsFromFile(const std::string& path);

// Which joystick slot a stick plugged in takes: the first free one in this order (the slots the
// players steer with come first). A third stick waits until a slot is free.
void SetJoystickSlotOrder(std::array<int, 2> order);

// USE PAD: the stick plugged into the other slot speaks for this empty one from now on. No reading
// reports it: the game moves its own joystick with it (MovePadToSlot), so that a replay, which
// has no real sticks, moves it alike. False (nothing moves) when this slot holds a stick or the
// other one none.
bool MoveJoystickToSlot(int slot);

// Shakes the pad in a joystick slot for `ms` (strengths 0..65535 for the low and the high frequency
// motor). False when the slot is empty or its device cannot rumble.
bool RumbleJoystick(int slot, std::uint16_t low, std::uint16_t high, std::uint32_t ms);

// True while the input runs in a window, where the game's pointer follows the system pointer.
bool SdlPointerFollowsSystem();
// Mouse steering captures the pointer in a window too (relative motion, confined and hidden);
// when it ends the system pointer is put back at (x, y) of the 640 x 480 screen. Nothing changes
// in full-screen play, which is captured all along.
void SetSdlPointerSteering(bool steering, std::int32_t x, std::int32_t y);

// A position in a window of windowWidth x windowHeight to the 640 x 480 screen drawn in it (the
// largest 4:3 area, centred), clamped onto the screen.
void WindowToScreenPoint(std::int32_t x, std::int32_t y, std::int32_t windowWidth, std::int32_t windowHeight,
                         std::int32_t& screenX, std::int32_t& screenY);
void ScreenToWindowPoint(std::int32_t x, std::int32_t y, std::int32_t windowWidth, std::int32_t windowHeight,
                         std::int32_t& windowX, std::int32_t& windowY);

// Typed text, already folded to Latin-1, joins the device stream in the order it was typed.
void QueueTypedCharacter(std::uint8_t latin1);

// Every device event since the last call, oldest first. Main thread only.
void CollectDeviceEvents(std::vector<DeviceEvent>& out);

// The DirectInput scan code of an SDL scancode; 0 for keys the game has no code for.
std::uint8_t DirectInputScanCode(int sdlScancode);

} // namespace z3
