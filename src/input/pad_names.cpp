#include "input/pad_names.h"

#include <array>

#include "input/input_devices.h"
#include "platform/sdl_input.h"

namespace z3 {

namespace {

// By pad button number (kPadButton*, 1..27); the D-pad's SDL buttons (12..15) steer instead. The
// menu font has capitals, digits and a few signs, no hyphen: "DPAD", "R STICK". Buttons are read by
// place (A is the bottom face button on every pad), so each kind names its own labels there.
using ButtonNames = std::array<std::string_view, 28>;
constexpr ButtonNames kStandardNames{
    "",         "A",         "B",         "X",           "Y",         "BACK",      "GUIDE",
    "START",    "LS CLICK",  "RS CLICK",  "LB",          "RB",        "",          "",
    "",         "",          "MISC",      "PADDLE 1",    "PADDLE 2",  "PADDLE 3",  "PADDLE 4",
    "TOUCHPAD", "LT",        "RT",        "R STICK UP",  "R STICK DOWN", "R STICK LEFT", "R STICK RIGHT"};
constexpr ButtonNames kPlayStationNames{
    "",         "CROSS",     "CIRCLE",    "SQUARE",      "TRIANGLE",  "SHARE",     "PS",
    "OPTIONS",  "L3",        "R3",        "L1",          "R1",        "",          "",
    "",         "",          "MIC",       "PADDLE 1",    "PADDLE 2",  "PADDLE 3",  "PADDLE 4",
    "TOUCHPAD", "L2",        "R2",        "R STICK UP",  "R STICK DOWN", "R STICK LEFT", "R STICK RIGHT"};
// Nintendo's face buttons sit the other way round: B at the bottom, A on the right, Y on the left.
constexpr ButtonNames kNintendoNames{
    "",         "B",         "A",         "Y",           "X",         "MINUS",     "HOME",
    "PLUS",     "LS CLICK",  "RS CLICK",  "L",           "R",         "",          "",
    "",         "",          "CAPTURE",   "PADDLE 1",    "PADDLE 2",  "PADDLE 3",  "PADDLE 4",
    "TOUCHPAD", "ZL",        "ZR",        "R STICK UP",  "R STICK DOWN", "R STICK LEFT", "R STICK RIGHT"};
static_assert(kStandardNames[kPadButtonA] == "A" && kStandardNames[kPadButtonLeftShoulder] == "LB");
static_assert(kStandardNames[kPadButtonMisc] == "MISC" && kStandardNames[kPadButtonLeftTrigger] == "LT");
static_assert(kStandardNames[kPadButtonRightStickRight] == "R STICK RIGHT");
static_assert(kPlayStationNames[kPadButtonY] == "TRIANGLE" && kNintendoNames[kPadButtonA] == "B");

const ButtonNames& NamesOf(PadKind kind) {
    switch (kind) {
    case PadKind::PlayStation: return kPlayStationNames;
    case PadKind::Nintendo: return kNintendoNames;
    case PadKind::Standard: break;
    }
    return kStandardNames;
}

// Up, down, left, right: the joystick directions' order of codes.
constexpr std::array<std::string_view, 4> kDirectionNames{"DPAD UP", "DPAD DOWN", "DPAD LEFT", "DPAD RIGHT"};

} // namespace

std::string_view PadKeyName(KeyCode code, PadKind kind) {
    const int slot = JoystickSlotOf(code);
    if (slot < 0) return {};
    const KeyCode firstDirection = slot == 0 ? keys::JoyUp : keys::Joy2Up;
    const KeyCode firstButton = slot == 0 ? keys::JoyB1 : keys::Joy2B1;
    if (code < firstButton) return kDirectionNames[code - firstDirection];
    const std::size_t button = code - firstButton + 1;
    const ButtonNames& names = NamesOf(kind);
    return button < names.size() ? names[button] : std::string_view{};
}

std::string BindingName(KeyCode code) {
    const int slot = JoystickSlotOf(code);
    if (slot >= 0 && g_devices.joysticks[static_cast<std::size_t>(slot)].pad()) {
        const PadKind kind = g_devices.joysticks[static_cast<std::size_t>(slot)].padKind();
        if (const std::string_view name = PadKeyName(code, kind); !name.empty()) return std::string(name);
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

namespace {
int SlotOfKeys(const std::array<std::uint8_t, 4>& keys) {
    for (std::uint8_t code : keys) {
        if (const int slot = JoystickSlotOf(code); slot >= 0) return slot;
    }
    return -1;
}
} // namespace

int PlayerPadSlot(const std::array<std::array<std::uint8_t, 4>, 2>& playerKeys, int player) {
    const int own = SlotOfKeys(playerKeys[static_cast<std::size_t>(player & 1)]);
    if (own >= 0) return own;
    const int other = SlotOfKeys(playerKeys[static_cast<std::size_t>(1 - (player & 1))]);
    if (other < 0) return player & 1;
    return 1 - other;
}

} // namespace z3
