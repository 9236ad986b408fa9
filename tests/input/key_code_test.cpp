/*
 * Checks the tables that tie key codes to names, to keyboard scan codes and to SDL scancodes. The
 * codes from 1 to 197 have names, and 1 to 106 form the keyboard block that scan codes lead to.
 * The tests take samples first and then walk the whole range to prove that lookups in both
 * directions agree. The SDL test chains two tables: SDL scancode to DirectInput scan code, then to
 * key code.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "input/key_code.h"
#include "input/scan_code_map.h"
#include "platform/sdl_input.h"

namespace z3 {
namespace {

TEST(KeyNames, SampleCodesAcrossEveryBlockOfTheTable) {
    // The samples sit mostly at the first and last code of a block, where a table shifted by one
    // entry would show. Code 107 has the name UNKNOWN, while 0 and the codes from 198 on have
    // none.
    const struct { int code; const char* name; } cases[] = {
        {1, "ESCAPE"}, {2, "1"}, {11, "0"}, {14, "BACK"}, {28, "RETURN"}, {57, "SPACE"}, {59, "F1"},
        {68, "F10"}, {83, "DECIMAL"}, {84, "F11"}, {91, "PAUSE"}, {95, "LEFT"}, {106, "SLEEP"},
        {107, "UNKNOWN"}, {108, "CPUUP"}, {111, "CPURIGHT"}, {112, "MOUSEUP"}, {115, "MOUSERIGHT"},
        {116, "MOUSEB1"}, {117, "MOUSEB2"}, {118, "JOYUP"}, {121, "JOYRIGHT"}, {122, "JOYB1"},
        {131, "JOYB10"}, {153, "JOYB32"}, {154, "JOY2UP"}, {157, "JOY2RIGHT"}, {158, "JOY2B1"},
        {189, "JOY2B32"}, {190, "MOUSEB3"}, {195, "MOUSEB8"}, {196, "WHEEL UP"}, {197, "WHEEL DOWN"},
        {0, ""}, {198, ""}, {209, ""}, {255, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(KeyName(static_cast<KeyCode>(c.code)), c.name) << "code " << c.code;
    }
}

TEST(KeyNames, AreShortUniqueAndFoundByName) {
    std::set<std::string> seen;
    for (int code = 0; code < 256; ++code) {
        const auto name = KeyName(static_cast<KeyCode>(code));
        EXPECT_LE(name.size(), 11u);
        // A name has at most 11 characters, so index 11 always holds its terminator.
        EXPECT_EQ(KeyNameTable[code][11], '\0');
        EXPECT_EQ(name.empty(), code == 0 || code >= 198) << code;
        if (name.empty()) continue;
        EXPECT_TRUE(seen.insert(std::string(name)).second) << "duplicate " << name;
        // A name must lead back to its own code, which could not hold if two codes shared one.
        EXPECT_EQ(KeyCodeFromName(name), code);
    }
    EXPECT_FALSE(KeyCodeFromName(""));
    // The lookup respects case and wants the whole name: WHEEL is just the start of two names.
    EXPECT_FALSE(KeyCodeFromName("left"));
    EXPECT_FALSE(KeyCodeFromName("WHEEL"));
}

TEST(KeyNames, MouseCodes) {
    for (int code = 0; code < 256; ++code) {
        // Mouse codes lie in two separate ranges: directions and the first two buttons at 112 to
        // 117, the other buttons and the wheel at 190 to 197.
        const bool mouse = (code >= 112 && code <= 117) || (code >= 190 && code <= 197);
        EXPECT_EQ(IsMouseCode(static_cast<KeyCode>(code)), mouse) << code;
    }
}

TEST(ScanCodes, MapToKeyCodes) {
    const struct { int scan; int code; } cases[] = {
        {0x00, 107}, {0x01, 1}, {0x53, 83}, {0x54, 107}, {0x56, 107}, {0x57, 84}, {0x58, 85},
        {0x9C, 86}, {0x9D, 87}, {0xB5, 88}, {0xB7, 89}, {0xB8, 90}, {0xC5, 107}, {0xC7, 92},
        {0xC8, 93}, {0xCB, 95}, {0xCD, 96}, {0xD0, 98}, {0xD3, 101}, {0xDF, 106}, {0xE0, 107},
        {0xFB, 107}, {0xFC, 0}, {0xFF, 0}};
    // Scan codes without a key give 107, but the last ones, such as 0xFC and 0xFF, give 0.
    for (const auto& c : cases) EXPECT_EQ(ScanCodeMap[c.scan], c.code) << std::hex << c.scan;
    for (int code = 1; code <= 106; ++code) {
        const auto scan = ScanCodeOf(static_cast<KeyCode>(code));
        // PAUSE, code 91, is the one keyboard code with no scan code. For the others the reverse
        // lookup must lead back to the same code.
        EXPECT_EQ(scan.has_value(), code != 91) << code;
        if (scan) {
            EXPECT_EQ(ScanCodeMap[*scan], code);
        }
    }
    EXPECT_FALSE(ScanCodeOf(keys::Unknown));
    EXPECT_FALSE(ScanCodeOf(keys::MouseB1));
}

// Every key the game names (PAUSE aside, which no scan code reaches) must be reachable from some
// SDL scancode, or a player could not bind it.
TEST(ScanCodes, SdlKeyboardReachesEveryNamedKey) {
    std::set<int> reached;
    for (int sdl = 0; sdl < 512; ++sdl) {
        // A scan code of 0 means that SDL's key has no counterpart, so it is left out.
        if (std::uint8_t dik = DirectInputScanCode(sdl)) reached.insert(ScanCodeMap[dik]);
    }
    for (int code = 1; code <= 106; ++code) {
        if (code != 91) {
            EXPECT_TRUE(reached.count(code)) << KeyName(static_cast<KeyCode>(code));
        }
    }
    // SDL numbering: 4 A, 40 Return, 79 Right, 80 Left, 81 Down, 82 Up, 88 keypad Enter, 228 right Ctrl.
    const struct { int sdl; int code; } spot[] = {{4, 30}, {40, 28}, {79, 96}, {80, 95}, {81, 98},
                                                  {82, 93}, {88, 86}, {228, 87}};
    for (const auto& s : spot) EXPECT_EQ(ScanCodeMap[DirectInputScanCode(s.sdl)], s.code) << s.sdl;
    // Numbers outside the table, negative ones included, must give 0 and not read past its ends.
    EXPECT_EQ(DirectInputScanCode(-1), 0);
    EXPECT_EQ(DirectInputScanCode(100000), 0);
}

} // namespace
} // namespace z3
