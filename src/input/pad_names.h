#pragma once
#include <string>
#include <string_view>

#include "input/key_bindings.h"
#include "input/key_code.h"

namespace z3 {

// The joystick slot (0 or 1) a code belongs to, -1 for every other code.
constexpr int JoystickSlotOf(KeyCode code) {
    if (code >= keys::JoyUp && code <= keys::JoyB1 + 31) return 0;
    if (code >= keys::Joy2Up && code <= keys::Joy2B1 + 31) return 1;
    return -1;
}

// What a pad SDL knows calls the control behind a joystick code ("A", "LB", "DPAD LEFT"); empty
// for codes no pad control gives. The settings keep the joystick code itself.
std::string_view PadKeyName(KeyCode code);

// The name the player sees for a binding: the pad's own name when the code's joystick slot holds
// (or last held) a pad SDL knows, else the code's KeyNameTable name.
std::string BindingName(KeyCode code);

// The keys of a player who plays with the pad of joystick slot 0 or 1: D-pad and left stick steer,
// A permutes, B drops. The delay is left at 0.
PlayerKeys PadDefaultKeys(int slot);

} // namespace z3
