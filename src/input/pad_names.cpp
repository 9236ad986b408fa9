#include "input/pad_names.h"

#include <array>

#include "input/input_devices.h"
#include "platform/sdl_input.h"

namespace z3 {

namespace {

// By pad button number (kPadButton*, 1..27); the D-pad's SDL buttons (12..15) steer instead. The
// menu font has capitals, digits and a few signs, no hyphen: "DPAD", "R STICK".
constexpr std::array<std::string_view, 28> kPadButtonNames{
    "",         "A",         "B",         "X",           "Y",         "BACK",      "GUIDE",
    "START",    "LS CLICK",  "RS CLICK",  "LB",          "RB",        "",          "",
    "",         "",          "MISC",      "PADDLE 1",    "PADDLE 2",  "PADDLE 3",  "PADDLE 4",
    "TOUCHPAD", "LT",        "RT",        "R STICK UP",  "R STICK DOWN", "R STICK LEFT", "R STICK RIGHT"};
static_assert(kPadButtonNames[kPadButtonA] == "A" && kPadButtonNames[kPadButtonLeftShoulder] == "LB");
static_assert(kPadButtonNames[kPadButtonMisc] == "MISC" && kPadButtonNames[kPadButtonLeftTrigger] == "LT");
static_assert(kPadButtonNames[kPadButtonRightStickRight] == "R STICK RIGHT");

// Up, down, left, right: the joystick directions' order of codes.
constexpr std::array<std::string_view, 4> kDirectionNames{"DPAD UP", "DPAD DOWN", "DPAD LEFT", "DPAD RIGHT"};

} // namespace

std::string_view PadKeyName(KeyCode code) {
    const int slot = JoystickSlotOf(code);
    if (slot < 0) return {};
    const KeyCode firstDirection = slot == 0 ? keys::JoyUp : keys::Joy2Up;
    const KeyCode firstButton = slot == 0 ? keys::JoyB1 : keys::Joy2B1;
    if (code < firstButton) return kDirectionNames[code - firstDirection];
    const std::size_t button = code - firstButton + 1;
    return button < kPadButtonNames.size() ? kPadButtonNames[button] : std::string_view{};
}

std::string BindingName(KeyCode code) {
    const int slot = JoystickSlotOf(code);
    if (slot >= 0 && g_devices.joysticks[static_cast<std::size_t>(slot)].pad()) {
        if (const std::string_view name = PadKeyName(code); !name.empty()) return std::string(name);
    }
    return std::string(KeyName(code));
}

PlayerKeys PadDefaultKeys(int slot) {
    if (slot == 1) {
        return {keys::Joy2Left, keys::Joy2Right, static_cast<KeyCode>(keys::Joy2B1 + kPadButtonA - 1),
                static_cast<KeyCode>(keys::Joy2B1 + kPadButtonB - 1), 0};
    }
    return {keys::JoyLeft, keys::JoyRight, static_cast<KeyCode>(keys::JoyB1 + kPadButtonA - 1),
            static_cast<KeyCode>(keys::JoyB1 + kPadButtonB - 1), 0};
}

} // namespace z3
