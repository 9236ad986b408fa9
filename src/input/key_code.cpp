/*
 * Builds the table of key names at compile time and looks names up in both directions. BuildNames
 * places the listed names from code 1 on, then adds the numbered buttons, the second stick and the
 * wheel. KeyName reads an entry up to its first zero, and KeyCodeFromName searches through
 * KeyName.
 */
#include "input/key_code.h"

#include <cstddef>

namespace z3 {

namespace {

// Keyboard keys 1..83 follow the scan codes; the extended keys are renumbered from 84.
constexpr std::string_view kScanKeyNames[] = {
    "ESCAPE", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "MINUS", "EQUALS", "BACK", "TAB",
    "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "LBRACK", "RBRACK", "RETURN", "LCTRL",
    "A", "S", "D", "F", "G", "H", "J", "K", "L", "SEMICOL", "APOSTR", "GRAVE", "LSHIFT", "BACKSL",
    "Z", "X", "C", "V", "B", "N", "M", "COMMA", "PERIOD", "SLASH", "RSHIFT", "MUL", "LMENU", "SPACE",
    "CAPITAL", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "NUMLOCK", "SCROLL",
    "NUMPAD7", "NUMPAD8", "NUMPAD9", "SUB", "NUMPAD4", "NUMPAD5", "NUMPAD6", "ADD",
    "NUMPAD1", "NUMPAD2", "NUMPAD3", "NUMPAD0", "DECIMAL",
    "F11", "F12", "PENTER", "RCTRL", "DIV", "SYSRQ", "RMENU", "PAUSE", "HOME", "UP", "PRIOR",
    "LEFT", "RIGHT", "END", "DOWN", "NEXT", "INSERT", "DELETE", "LWIN", "RWIN", "APPS", "POWER",
    "SLEEP", "UNKNOWN",
    "CPUUP", "CPUDOWN", "CPULEFT", "CPURIGHT",
    "MOUSEUP", "MOUSEDOWN", "MOUSELEFT", "MOUSERIGHT", "MOUSEB1", "MOUSEB2",
    "JOYUP", "JOYDOWN", "JOYLEFT", "JOYRIGHT"};
// List position i holds code i + 1, so a missing or extra name would shift those after it; this
// catches a wrong count, not a wrong order.
static_assert(std::size(kScanKeyNames) == keys::JoyB1 - 1, "names 1..121 are listed in order");

// Stops at 11 characters so the last byte stays zero; a longer name is cut without notice.
constexpr void Put(std::array<KeyNameEntry, kKeyCodeCount>& table, std::size_t code, std::string_view name) {
    for (std::size_t i = 0; i < name.size() && i + 1 < kKeyNameSize; ++i) table[code][i] = name[i];
}

// Writes prefix followed by 1..count into consecutive codes from `first`.
constexpr void PutNumbered(std::array<KeyNameEntry, kKeyCodeCount>& table, std::size_t first,
                           std::string_view prefix, unsigned count) {
    // Writes at most two digits, so count must stay below 100: n = 12 gives '1' and '2', n = 7
    // just '7'.
    for (unsigned n = 1; n <= count; ++n) {
        auto& entry = table[first + n - 1];
        std::size_t at = 0;
        for (char c : prefix) entry[at++] = c;
        if (n >= 10) entry[at++] = static_cast<char>('0' + n / 10);
        entry[at++] = static_cast<char>('0' + n % 10);
    }
}

constexpr std::array<KeyNameEntry, kKeyCodeCount> BuildNames() {
    std::array<KeyNameEntry, kKeyCodeCount> table{};
    for (std::size_t i = 0; i < std::size(kScanKeyNames); ++i) Put(table, i + 1, kScanKeyNames[i]);
    PutNumbered(table, keys::JoyB1, "JOYB", 32);
    Put(table, keys::Joy2Up, "JOY2UP");
    Put(table, keys::Joy2Down, "JOY2DOWN");
    Put(table, keys::Joy2Left, "JOY2LEFT");
    Put(table, keys::Joy2Right, "JOY2RIGHT");
    PutNumbered(table, keys::Joy2B1, "JOY2B", 32);
    // Starts at 3 because MOUSEB1 and MOUSEB2 sit at 116 and 117; n = 3 lands on code 190, and its
    // digit goes to index 6, right behind the six letters.
    for (unsigned n = 3; n <= 8; ++n) {
        auto& entry = table[keys::MouseB3 + n - 3];
        Put(table, keys::MouseB3 + n - 3, "MOUSEB");
        entry[6] = static_cast<char>('0' + n);
    }
    Put(table, keys::WheelUp, "WHEEL UP");
    Put(table, keys::WheelDown, "WHEEL DOWN");
    return table;
}

} // namespace

// constinit has the table ready before start-up code runs, so other globals may read it.
constinit const std::array<KeyNameEntry, kKeyCodeCount> KeyNameTable = BuildNames();

// The view points into the table, so it stays valid for the whole run.
std::string_view KeyName(KeyCode code) {
    const auto& entry = KeyNameTable[code];
    std::size_t length = 0;
    while (length < kKeyNameSize && entry[length] != '\0') ++length;
    return {entry.data(), length};
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    // Codes without a name hold an empty one, so an empty search would otherwise match code 198.
    if (name.empty()) return std::nullopt;
    for (std::size_t code = 1; code < kKeyCodeCount; ++code) {
        if (KeyName(static_cast<KeyCode>(code)) == name) return static_cast<KeyCode>(code);
    }
    return std::nullopt;
}

} // namespace z3
