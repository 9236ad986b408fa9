#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "input/key_code.h"

namespace z3 {

struct GameSettings;

// One player's keys and his auto-repeat delay (ms; 0 = no repeat).
struct PlayerKeys {
    KeyCode left = 0;
    KeyCode right = 0;
    KeyCode permute = 0;
    KeyCode down = 0;
    std::uint32_t delayMs = 0;
};

struct KeyBindings {
    std::array<PlayerKeys, 2> players{PlayerKeys{keys::Left, keys::Right, keys::Up, keys::Down, 0},
                                      PlayerKeys{keys::MouseLeft, keys::MouseRight, keys::MouseB1,
                                                 keys::MouseB2, 0}};
    KeyCode pause = keys::Space;
    std::uint32_t mouseSpeed = 200; // percent
    // Fixed, never stored.
    KeyCode demoKey = keys::F2;
    KeyCode screenshotKey = keys::F3;
};

// The bindings, the delays and the mouse speed as the settings hold them now (the KEYS page writes
// them there at once).
KeyBindings BindingsFromSettings(const GameSettings& settings);

struct NamedValue {
    std::string_view name;
    std::uint32_t value;
};

// What the KEYS page offers.
inline constexpr std::array<NamedValue, 6> kDelayOptions{{
    {"NONE", 0}, {"SLOWEST", 400}, {"SLOW", 350}, {"NORMAL", 300}, {"FAST", 250}, {"FASTEST", 200}}};
inline constexpr std::array<NamedValue, 5> kMouseSpeedOptions{{
    {"SLOWEST", 50}, {"SLOW", 100}, {"NORMAL", 200}, {"FAST", 300}, {"FASTEST", 400}}};

} // namespace z3
