#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "input/key_code.h"

namespace z3 {

// Keyboard scan codes (the DirectInput numbering, which the device layer produces) to key codes.
// Unknown scan codes give keys::Unknown and are never queued; 0xFC..0xFF give 0.
extern const std::array<std::uint16_t, 256> ScanCodeMap;

// The scan code that maps to a keyboard key code; nullopt for codes no key produces (PAUSE,
// UNKNOWN, and everything from 107 on).
std::optional<std::uint8_t> ScanCodeOf(KeyCode code);

} // namespace z3
