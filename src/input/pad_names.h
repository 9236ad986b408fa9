#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "input/key_bindings.h"
#include "input/key_code.h"
#include "platform/sdl_input.h"

namespace z3 {

// The joystick slot (0 or 1) a code belongs to, -1 for every other code.
constexpr int JoystickSlotOf(KeyCode code) {
    if (code >= keys::JoyUp && code <= keys::JoyB1 + 31) return 0;
    if (code >= keys::Joy2Up && code <= keys::Joy2B1 + 31) return 1;
    return -1;
}

// What a pad SDL knows calls the control behind a joystick code ("A", "LB", "DPAD LEFT"), with
// the labels of its kind ("CROSS" on a PlayStation pad, "B" for the bottom button of a Nintendo
// one); empty for codes no pad control gives. The settings keep the joystick code itself.
std::string_view PadKeyName(KeyCode code, PadKind kind = PadKind::Standard);

// The slot whose pad steers a player on the screens around the match: the one his keys use; with
// keys elsewhere, the first one the other player's keys leave, player 1 taking slot 0 and player 2
// slot 1 when neither plays with a stick.
int PlayerPadSlot(const std::array<std::array<std::uint8_t, 4>, 2>& playerKeys, int player);

// The name the player sees for a binding: the pad's own name when the code's joystick slot holds
// (or last held) a pad SDL knows, else the code's KeyNameTable name.
std::string BindingName(KeyCode code);

// The keys of a player who plays with the pad of joystick slot 0 or 1: D-pad and left stick steer,
// A permutes, B drops. The delay is left at 0.
PlayerKeys PadDefaultKeys(int slot);

} // namespace z3
