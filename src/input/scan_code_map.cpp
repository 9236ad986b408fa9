/*
 * Builds the table from scan codes to key codes at compile time and searches it backwards for
 * ScanCodeOf.
 */
#include "input/scan_code_map.h"

namespace z3 {

namespace {

struct Extended { std::uint8_t scan; std::uint8_t code; };

// The keys DirectInput reports with scan codes beyond 0x53.
constexpr Extended kExtendedKeys[] = {
    {0x57, 84}, {0x58, 85}, {0x9C, 86}, {0x9D, 87}, {0xB5, 88}, {0xB7, 89}, {0xB8, 90},
    {0xC7, 92}, {0xC8, 93}, {0xC9, 94}, {0xCB, 95}, {0xCD, 96}, {0xCF, 97}, {0xD0, 98},
    {0xD1, 99}, {0xD2, 100}, {0xD3, 101}, {0xDB, 102}, {0xDC, 103}, {0xDD, 104}, {0xDE, 105},
    {0xDF, 106}};

constexpr std::array<std::uint16_t, 256> BuildMap() {
    std::array<std::uint16_t, 256> map{};
    // Unknown goes in first as the default; the later loops overwrite the entries that have a
    // meaning.
    for (auto& entry : map) entry = keys::Unknown;
    // In this range the key code equals the scan code.
    for (unsigned scan = 0x01; scan <= 0x53; ++scan) map[scan] = static_cast<std::uint16_t>(scan);
    for (const auto& key : kExtendedKeys) map[key.scan] = key.code;
    for (unsigned scan = 0xFC; scan <= 0xFF; ++scan) map[scan] = 0;
    return map;
}

} // namespace

constinit const std::array<std::uint16_t, 256> ScanCodeMap = BuildMap();

std::optional<std::uint8_t> ScanCodeOf(KeyCode code) {
    // Both values fill several table entries, so a search would return a scan code that stands for
    // no key.
    if (code == 0 || code == keys::Unknown) return std::nullopt;
    for (unsigned scan = 0; scan < ScanCodeMap.size(); ++scan) {
        if (ScanCodeMap[scan] == code) return static_cast<std::uint8_t>(scan);
    }
    return std::nullopt;
}

} // namespace z3
