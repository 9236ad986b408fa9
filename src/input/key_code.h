#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace z3 {

// One code space for everything a player (or the computer) can press: keyboard keys, mouse edges,
// buttons and wheel, joystick directions and buttons, the computer's keys and the boards' actions.
using KeyCode = std::uint8_t;

inline constexpr std::size_t kKeyCodeCount = 256;
inline constexpr std::size_t kKeyNameSize = 12; // zero-padded, at most 11 characters

namespace keys {
inline constexpr KeyCode None = 0;
inline constexpr KeyCode Escape = 1;
inline constexpr KeyCode Return = 28;
inline constexpr KeyCode Space = 57;
inline constexpr KeyCode F1 = 59;  // F1..F10 are 59..68
inline constexpr KeyCode F2 = 60;
inline constexpr KeyCode F3 = 61;
inline constexpr KeyCode F5 = 63;
inline constexpr KeyCode F7 = 65;
inline constexpr KeyCode F8 = 66;
inline constexpr KeyCode F9 = 67;
inline constexpr KeyCode F10 = 68;
inline constexpr KeyCode LastScanKey = 83; // "DECIMAL"
inline constexpr KeyCode F11 = 84;
inline constexpr KeyCode F12 = 85;
inline constexpr KeyCode Pause = 91;
inline constexpr KeyCode Up = 93;
inline constexpr KeyCode Left = 95;
inline constexpr KeyCode Right = 96;
inline constexpr KeyCode Down = 98;
inline constexpr KeyCode Unknown = 107;
inline constexpr KeyCode CpuUp = 108, CpuDown = 109, CpuLeft = 110, CpuRight = 111;
inline constexpr KeyCode MouseUp = 112, MouseDown = 113, MouseLeft = 114, MouseRight = 115;
inline constexpr KeyCode MouseB1 = 116, MouseB2 = 117;
inline constexpr KeyCode JoyUp = 118, JoyDown = 119, JoyLeft = 120, JoyRight = 121;
inline constexpr KeyCode JoyB1 = 122;   // JOYB1..JOYB32 are 122..153
inline constexpr KeyCode Joy2Up = 154, Joy2Down = 155, Joy2Left = 156, Joy2Right = 157;
inline constexpr KeyCode Joy2B1 = 158;  // JOY2B1..JOY2B32 are 158..189
inline constexpr KeyCode MouseB3 = 190; // MOUSEB3..MOUSEB8 are 190..195
inline constexpr KeyCode WheelUp = 196, WheelDown = 197;
inline constexpr KeyCode Cpu2Permute = 198, Cpu2Down = 199, Cpu2Left = 200, Cpu2Right = 201;
inline constexpr KeyCode Board1Permute = 202, Board1Down = 203, Board1Left = 204, Board1Right = 205;
inline constexpr KeyCode Board2Permute = 206, Board2Down = 207, Board2Left = 208, Board2Right = 209;
} // namespace keys

using KeyNameEntry = std::array<char, kKeyNameSize>;

// The fixed name of every code; empty for 0 and 198..255.
extern const std::array<KeyNameEntry, kKeyCodeCount> KeyNameTable;

std::string_view KeyName(KeyCode code);

// The code whose name is exactly `name` (names are upper case; "WHEEL UP" has a space). Empty names
// never match.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

// Mouse edges, mouse buttons and the wheel.
constexpr bool IsMouseCode(KeyCode code) {
    return (code >= keys::MouseUp && code <= keys::MouseB2) ||
           (code >= keys::MouseB3 && code <= keys::WheelDown);
}

} // namespace z3
