/*
 * Pins down the 570-byte settings record and the way it is saved and loaded. SettingsFileImage
 * turns settings into bytes and ApplySettingsFile turns bytes back, replacing bad values by
 * defaults; SaveSettings and LoadSettings wrap the two with file handling below a given directory.
 * Tests of the format work on images in memory, while tests of files use a temporary directory and
 * compare through ExpectStored. Changed supplies values that can be told from the defaults, which
 * shows whether a file was really used. The byte offsets are written out as numbers, so a shift in
 * the layout fails here even if writer and reader still agree.
 */
#include "data/settings_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace z3 {
namespace {

namespace fs = std::filesystem;
namespace layout = settings_layout;

// Reads a little-endian number. The top byte is cast first because a plain uint8_t becomes a
// signed int, where shifting a value of 128 or more by 24 would reach the sign bit.
std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}

std::vector<std::uint8_t> DefaultImage() {
    auto image = SettingsFileImage(GameSettings{});
    return {image.begin(), image.end()};
}

// A settings value that differs from every default, to tell a read file from a default.
GameSettings Changed() {
    GameSettings s;
    s.gameLevel = 4;
    s.startSpeed = 9;
    s.playerKeys[1][kKeyDown] = 200;
    s.highScore[0] = 123456;
    s.highScoreName[0] = "ABC";
    s.sessionName = "FRIDAY";
    s.displayWidth = 1024;
    s.displayHeight = 768;
    s.displayRefresh = 60;
    s.netcode = 1;
    s.replayDemos = 1;
    s.rumbleOff = 1;
    return s;
}

// Compares the fields that Changed sets, except displayHeight and displayRefresh. A field added to
// Changed is not checked until it is added here as well.
void ExpectStored(const GameSettings& s, const GameSettings& expected) {
    EXPECT_EQ(s.gameLevel, expected.gameLevel);
    EXPECT_EQ(s.startSpeed, expected.startSpeed);
    EXPECT_EQ(s.playerKeys, expected.playerKeys);
    EXPECT_EQ(s.highScore, expected.highScore);
    EXPECT_EQ(s.highScoreName, expected.highScoreName);
    EXPECT_EQ(s.sessionName, expected.sessionName);
    EXPECT_EQ(s.displayWidth, expected.displayWidth);
    EXPECT_EQ(s.netcode, expected.netcode);
    EXPECT_EQ(s.replayDemos, expected.replayDemos);
    EXPECT_EQ(s.rumbleOff, expected.rumbleOff);
}

TEST(SettingsFile, DefaultsSitAtTheirOffsets) {
    auto b = DefaultImage();
    ASSERT_EQ(b.size(), 570u);
    EXPECT_EQ(U32At(b, 0), 3u);
    EXPECT_EQ(U32At(b, 8), 2u);   // GAME LEVEL
    EXPECT_EQ(U32At(b, 12), 5u);  // START SPEED
    EXPECT_EQ(U32At(b, 20), 1u);  // LEVEL LIMIT
    EXPECT_EQ(U32At(b, 24), 200u);
    EXPECT_EQ(b[28] | b[29] << 8, 95);   // player 1 LEFT
    // Keys take two bytes, four keys to a player, so the last key of player 2 is at 28 + 7 * 2 =
    // 42.
    EXPECT_EQ(b[42] | b[43] << 8, 117);  // player 2 DOWN
    EXPECT_EQ(b[44] | b[45] << 8, 57);   // PAUSE
    EXPECT_EQ(U32At(b, 46), 32u);
    EXPECT_EQ(U32At(b, 90), 100u);
    const std::uint32_t scores[] = {100000, 100000, 50000, 10000, 5000};
    // Five scores of four bytes fill 94 to 113, and the names follow at 114.
    for (std::size_t n = 0; n < 5; ++n) EXPECT_EQ(U32At(b, 94 + 4 * n), scores[n]);
    // Names are stored complemented: "ZDL" and its zero byte.
    EXPECT_EQ(b[114], 'Z' ^ 0xFF);
    EXPECT_EQ(b[116], 'L' ^ 0xFF);
    EXPECT_EQ(b[117], 0xFF);
    EXPECT_EQ(U32At(b, 134), 2u);
    // The four texts have 100 bytes each, from 154 to 553. Reading them as C strings relies on the
    // zero byte inside each field.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[154])), "TEST");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[254])), "PLAYER");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[354])), "000.000.000.000");
    EXPECT_EQ(b[454], 0);
    // The combined value is 0 only if all four display fields are 0, the state in which no mode
    // has been chosen.
    EXPECT_EQ(U32At(b, 554) | U32At(b, 558) | U32At(b, 562) | U32At(b, 566), 0u);
}

TEST(SettingsFile, NamesAreComplementedAndCut) {
    GameSettings s;
    // A name has four bytes including its zero byte, so LONGER comes back as LON. The empty name
    // must stay empty and not turn into a default.
    s.highScoreName = {"ABC", "AB", "", "LONGER", "Q"};
    auto b = SettingsFileImage(s);
    const std::uint8_t threeLetters[] = {'A' ^ 0xFF, 'B' ^ 0xFF, 'C' ^ 0xFF, 0xFF};
    EXPECT_TRUE(std::equal(std::begin(threeLetters), std::end(threeLetters), b.begin() + 114));
    GameSettings back;
    ApplySettingsFile(b, back);
    EXPECT_EQ(back.highScoreName, (std::array<std::string, 5>{"ABC", "AB", "", "LON", "Q"}));
}

TEST(SettingsFile, LongNetworkTextsKeepTheirZeroByte) {
    GameSettings s;
    s.playerName = std::string(150, 'x');
    auto b = SettingsFileImage(s);
    // Of the 150 letters 99 are kept, and the last byte of the field, 353, stays zero. The address
    // starts at 354 and must not be touched.
    EXPECT_EQ(b[254 + 98], 'x');
    EXPECT_EQ(b[254 + 99], 0);
    GameSettings back;
    ApplySettingsFile(b, back);
    EXPECT_EQ(back.playerName, std::string(99, 'x'));
    EXPECT_EQ(back.ipAddress, "000.000.000.000");
}

TEST(SettingsFile, OnlyExactlyTheRecordSizeIsRead) {
    test::TempDir dir;
    auto image = SettingsFileImage(Changed());
    for (std::size_t size : {569u, 570u, 571u}) {
        std::vector<std::uint8_t> bytes(image.begin(), image.end());
        // This drops the last byte for 569 and adds a zero for 571. The first 569 bytes are valid
        // in each case, so the size alone decides whether the file is used.
        bytes.resize(size, 0);
        dir.write("Settings/Zandrel3.cfg", bytes);
        GameSettings loaded = Changed();  // a load must overwrite every stored value
        if (size != 570) loaded = GameSettings{};
        LoadSettings(dir.path(), loaded);
        ExpectStored(loaded, size == 570 ? Changed() : GameSettings{});
    }
}

TEST(SettingsFile, LoadResetsTheValuesThatAreNotStored) {
    test::TempDir dir;
    GameSettings s;
    s.DemoMode = s.DemoContinueRequest = s.DemoStopRequest = true;
    // These members have no place in the record, so no file could restore them; the load itself
    // has to reset them, even when it finds nothing to read.
    s.LobbySessionState = 1;
    s.demoKey = s.screenshotKey = 1;
    s.MAX_LEVEL = 3;
    LoadSettings(dir.path(), s);  // no file at all
    EXPECT_FALSE(s.DemoMode || s.DemoContinueRequest || s.DemoStopRequest);
    EXPECT_EQ(s.LobbySessionState, 0);
    EXPECT_EQ(s.demoKey, 60);
    EXPECT_EQ(s.screenshotKey, 61);
    EXPECT_EQ(s.MAX_LEVEL, 10);
    EXPECT_FALSE(s.DisplayModeChosen());
}

TEST(SettingsFile, SaveAndLoadRoundTrip) {
    test::TempDir dir;
    GameSettings saved = Changed();
    saved.reserved4 = 0xDEADBEEF;
    saved.ipPort = "2302";
    ASSERT_TRUE(SaveSettings(dir.path(), saved));
    EXPECT_EQ(test::ReadAll(dir / "Settings/Zandrel3.cfg").size(), 570u);
    // A finished save leaves no temporary file beside the settings.
    EXPECT_FALSE(fs::exists(dir / "Settings/Zandrel3.cfg.tmp"));
    GameSettings loaded;
    LoadSettings(dir.path(), loaded);
    ExpectStored(loaded, saved);
    // The reserved number must pass through with all its 32 bits, not be cleared by a save.
    EXPECT_EQ(loaded.reserved4, 0xDEADBEEFu);
    EXPECT_EQ(loaded.ipPort, "2302");
    EXPECT_EQ(loaded.displayRefresh, 60u);
}

TEST(SettingsFile, DeveloperMarkerUnlocksAndIsWrittenBack) {
    test::TempDir dir;
    // The marker is an empty file: its presence counts, not its content.
    dir.write("Harnbeck.hbk", "");
    GameSettings s;
    LoadSettings(dir.path(), s);
    EXPECT_TRUE(s.DeveloperMarker);
    EXPECT_FALSE(s.TesterMarker);
    EXPECT_EQ(s.ExtraArenaUnlocked, 1u);
    EXPECT_EQ(s.TournamentCompleted, 1u);
    ASSERT_TRUE(SaveSettings(dir.path(), s));

    fs::remove(dir / "Harnbeck.hbk");
    fs::create_directory(dir / "BetaTest.hbk");  // a folder counts too
    GameSettings later;
    LoadSettings(dir.path(), later);
    EXPECT_FALSE(later.DeveloperMarker);
    EXPECT_TRUE(later.TesterMarker);
    // No marker grants this now: the developer one is gone and the tester one unlocks nothing. The
    // values come from the record saved above, so an unlock outlasts its marker.
    EXPECT_EQ(later.ExtraArenaUnlocked, 1u);
    EXPECT_EQ(later.TournamentCompleted, 1u);
}

TEST(SettingsFile, TesterMarkerUnlocksNothing) {
    test::TempDir dir;
    dir.write("BetaTest.hbk", "");
    GameSettings s;
    LoadSettings(dir.path(), s);
    EXPECT_TRUE(s.TesterMarker);
    EXPECT_EQ(s.ExtraArenaUnlocked, 0u);
}

TEST(SettingsFile, SettingsFolderIsCreatedAgain) {
    test::TempDir dir;
    ASSERT_TRUE(SaveSettings(dir.path(), GameSettings{}));
    fs::remove_all(dir / "Settings");
    ASSERT_TRUE(SaveSettings(dir.path(), Changed()));
    GameSettings loaded;
    LoadSettings(dir.path(), loaded);
    ExpectStored(loaded, Changed());
}

TEST(SettingsFile, FolderInPlaceOfTheFileIsLeftAlone) {
    test::TempDir dir;
    fs::create_directories(dir / "Settings/Zandrel3.cfg");
    // The save has to report failure and must not remove the folder to make room for the file.
    EXPECT_FALSE(SaveSettings(dir.path(), Changed()));
    EXPECT_TRUE(fs::is_directory(dir / "Settings/Zandrel3.cfg"));
    GameSettings loaded = Changed();
    LoadSettings(dir.path(), loaded);
    // The load treats the folder as a missing file and puts defaults over the values the caller
    // passed in.
    ExpectStored(loaded, GameSettings{});
}

TEST(SettingsFile, FailedRenameKeepsThePreviousFile) {
    test::TempDir dir;
    ASSERT_TRUE(SaveSettings(dir.path(), Changed()));
    auto before = test::ReadAll(dir / "Settings/Zandrel3.cfg");
    // Stands in for the step that moves the temporary file over the real one. As the new content
    // goes to the temporary file first, a failure here must leave the old bytes as they were and
    // the temporary file removed.
    auto failingRename = [](const fs::path&, const fs::path&) { return false; };
    EXPECT_FALSE(SaveSettings(dir.path(), GameSettings{}, failingRename));
    EXPECT_EQ(test::ReadAll(dir / "Settings/Zandrel3.cfg"), before);
    EXPECT_FALSE(fs::exists(dir / "Settings/Zandrel3.cfg.tmp"));
}

TEST(SettingsFile, ExistingFileOfOtherCaseIsReplacedInPlace) {
    test::TempDir dir;
    dir.write("settings/ZANDREL3.CFG", std::vector<std::uint8_t>(570, 0));
    ASSERT_TRUE(SaveSettings(dir.path(), Changed()));
    // A second folder differing just in case must not appear, or a later load could pick the wrong
    // one. The check needs a case-sensitive file system, as elsewhere both names mean the same
    // folder.
    EXPECT_FALSE(fs::exists(dir / "Settings"));
    GameSettings loaded;
    LoadSettings(dir.path(), loaded);
    ExpectStored(loaded, Changed());
}

// Damaged or foreign files: each value out of its range falls back to its own default while the
// rest of the file is still used.
TEST(SettingsFile, OutOfRangeValuesFallBackToTheirDefault) {
    // Here isKey means a two-byte field, not just a key: replay demos at 62 and rumble off at 64
    // are marked too. Writing four bytes at 62 would also overwrite 64 and damage a second field.
    struct Case {
        const char* what;
        std::size_t offset;
        std::uint32_t value;
        bool isKey;
    } cases[] = {
        {"game level", 8, 5, false},         {"start speed", 12, 10, false},
        {"all bonus", 16, 2, false},         {"level limit", 20, 7, false},
        {"mouse speed", 24, 150, false},     {"p1 left key", 28, 256, true},
        {"pause key", 44, 0xFFFF, true},     {"music volume", 46, 65, false},
        {"sound volume", 50, 1000, false},   {"music choice", 58, 28, false},
        {"sound choice", 66, 86, false},     {"p1 delay", 70, 225, false},
        {"p2 delay", 74, 1, false},          {"extra arena", 78, 2, false},
        {"tournament", 82, 0xFFFFFFFF, false}, {"music percent", 86, 101, false},
        {"sound percent", 90, 200, false},   {"net level", 134, 9, false},
        {"net speed", 138, 10, false},       {"net kind", 150, 2, false},
        {"netcode", 54, 2, false},           {"replay demos", 62, 2, true},
        {"rumble off", 64, 7, true},
    };
    const GameSettings defaults;
    const auto valid = SettingsFileImage(Changed());
    for (const auto& c : cases) {
        auto bytes = valid;
        if (c.isKey) {
            bytes[c.offset] = static_cast<std::uint8_t>(c.value);
            bytes[c.offset + 1] = static_cast<std::uint8_t>(c.value >> 8);
        } else {
            for (int i = 0; i < 4; ++i) bytes[c.offset + i] = static_cast<std::uint8_t>(c.value >> (8 * i));
        }
        GameSettings loaded;
        ApplySettingsFile(bytes, loaded);
        // The damaged field is back at its default, so the image matches the default in that field...
        auto image = SettingsFileImage(loaded);
        auto expected = SettingsFileImage(defaults);
        std::size_t width = c.isKey ? 2 : 4;
        // Comparing images instead of members lets one offset and width serve every row of the
        // table.
        EXPECT_TRUE(std::equal(image.begin() + c.offset, image.begin() + c.offset + width, expected.begin() + c.offset))
            << c.what;
        // ...and the other fields are still read from the file.
        EXPECT_EQ(loaded.sessionName, "FRIDAY") << c.what;
        EXPECT_EQ(loaded.highScore[0], 123456u) << c.what;
    }
}

TEST(SettingsFile, UnterminatedTextsFallBackToTheirDefault) {
    auto bytes = SettingsFileImage(Changed());
    std::fill(bytes.begin() + 154, bytes.begin() + 254, 'S');  // SESSION NAME without zero byte
    std::fill(bytes.begin() + 118, bytes.begin() + 122, 0x00);  // second name: four complemented 0xFF
    GameSettings loaded;
    ApplySettingsFile(bytes, loaded);
    // A text with no zero byte in its field is replaced whole, not cut to 99 letters as an
    // overlong text is when saving. The fields on either side keep their own values.
    EXPECT_EQ(loaded.sessionName, "TEST");
    EXPECT_EQ(loaded.highScoreName[1], GameSettings{}.highScoreName[1]);
    EXPECT_EQ(loaded.highScoreName[0], "ABC");
    EXPECT_EQ(loaded.playerName, "PLAYER");
}

TEST(SettingsFile, DisplayModeIsKeptOnlyWhenPlausible) {
    // The four values stand or fall together. With 1024x768 and borders 2, the valid size is
    // dropped as well; a refresh of 0 is accepted with a real size, but borders without a size are
    // not.
    struct Case {
        std::uint32_t width, height, refresh, borders;
        bool kept;
    } cases[] = {
        {0, 0, 0, 0, true},        {1024, 768, 60, 0, true},    {1920, 1080, 0, 1, true},
        {640, 0, 0, 0, false},     {0, 480, 60, 0, false},      {100000, 768, 60, 0, false},
        {1024, 768, 60, 2, false}, {1024, 768, 99999, 0, false}, {0, 0, 0, 1, false},
    };
    for (const auto& c : cases) {
        auto bytes = SettingsFileImage(GameSettings{});
        SettingsRecord record;
        std::copy(bytes.begin(), bytes.end(), record.bytes.begin());
        // The fields are set in the raw record because the cases must reach ApplySettingsFile
        // exactly as given.
        record.SetU32(layout::kDisplayWidth, c.width);
        record.SetU32(layout::kDisplayHeight, c.height);
        record.SetU32(layout::kDisplayRefresh, c.refresh);
        record.SetU32(layout::kDisplayBorders, c.borders);
        GameSettings loaded;
        ApplySettingsFile(record.bytes, loaded);
        std::array<std::uint32_t, 4> mode{loaded.displayWidth, loaded.displayHeight, loaded.displayRefresh, loaded.displayBorders};
        // Zeros are the default mode, so a refused mode must come back as four zeros and not as a
        // mix.
        std::array<std::uint32_t, 4> expected{};
        if (c.kept) expected = {c.width, c.height, c.refresh, c.borders};
        EXPECT_EQ(mode, expected) << c.width << "x" << c.height << "@" << c.refresh << " borders " << c.borders;
    }
}

} // namespace
} // namespace z3
