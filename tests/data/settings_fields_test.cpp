// Every stored field of the settings record, each set away from its default and from the fields
// beside it, so that a value written into its neighbour's place or read from it shows.
#include "data/settings_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace z3 {
namespace {

namespace layout = settings_layout;

// One stored field: where its value sits in the record (`index` counts units of `width` bytes
// from the field's start) and the value as the settings hold it.
struct StoredNumber {
    const char* name;
    layout::Field field;
    std::size_t index;
    std::size_t width;
    std::function<std::uint32_t(const GameSettings&)> value;
};

struct StoredText {
    const char* name;
    std::size_t offset, size;
    bool complemented;
    std::function<std::string(const GameSettings&)> value;
};

#define NUMBER(member, f, width) StoredNumber{#member, layout::f, 0, width, [](const GameSettings& s) { return std::uint32_t(s.member); }}
#define NUMBER_AT(member, f, index, width) \
    StoredNumber{#member, layout::f, index, width, [](const GameSettings& s) { return std::uint32_t(s.member); }}

const std::vector<StoredNumber>& Numbers() {
    static const std::vector<StoredNumber> table = {
        NUMBER(reserved4, kReserved4, 4),
        NUMBER(gameLevel, kGameLevel, 4),
        NUMBER(startSpeed, kStartSpeed, 4),
        NUMBER(allBonus, kAllBonus, 4),
        NUMBER(levelLimit, kLevelLimit, 4),
        NUMBER(mouseSpeed, kMouseSpeed, 4),
        NUMBER_AT(playerKeys[0][0], kPlayerKeys, 0, 2),
        NUMBER_AT(playerKeys[0][1], kPlayerKeys, 1, 2),
        NUMBER_AT(playerKeys[0][2], kPlayerKeys, 2, 2),
        NUMBER_AT(playerKeys[0][3], kPlayerKeys, 3, 2),
        NUMBER_AT(playerKeys[1][0], kPlayerKeys, 4, 2),
        NUMBER_AT(playerKeys[1][1], kPlayerKeys, 5, 2),
        NUMBER_AT(playerKeys[1][2], kPlayerKeys, 6, 2),
        NUMBER_AT(playerKeys[1][3], kPlayerKeys, 7, 2),
        NUMBER(pauseKey, kPauseKey, 2),
        NUMBER(musicVolume, kMusicVolume, 4),
        NUMBER(soundVolume, kSoundVolume, 4),
        NUMBER(netcode, kNetcode, 4),
        NUMBER(musicChoice, kMusicChoice, 4),
        NUMBER(replayDemos, kReplayDemos, 2),
        NUMBER(rumbleOff, kRumbleOff, 2),
        NUMBER(soundChoice, kSoundChoice, 4),
        NUMBER_AT(playerDelay[0], kPlayerDelays, 0, 4),
        NUMBER_AT(playerDelay[1], kPlayerDelays, 1, 4),
        NUMBER(ExtraArenaUnlocked, kExtraArenaUnlocked, 4),
        NUMBER(TournamentCompleted, kTournamentCompleted, 4),
        NUMBER(musicVolumePercent, kMusicVolumePercent, 4),
        NUMBER(soundVolumePercent, kSoundVolumePercent, 4),
        NUMBER_AT(highScore[0], kHighScores, 0, 4),
        NUMBER_AT(highScore[1], kHighScores, 1, 4),
        NUMBER_AT(highScore[2], kHighScores, 2, 4),
        NUMBER_AT(highScore[3], kHighScores, 3, 4),
        NUMBER_AT(highScore[4], kHighScores, 4, 4),
        NUMBER(netGameLevel, kNetGameLevel, 4),
        NUMBER(netStartSpeed, kNetStartSpeed, 4),
        NUMBER(netAllBonus, kNetAllBonus, 4),
        NUMBER(netLevelLimit, kNetLevelLimit, 4),
        NUMBER(netMatchKind, kNetMatchKind, 4),
        NUMBER(displayWidth, kDisplayWidth, 4),
        NUMBER(displayHeight, kDisplayHeight, 4),
        NUMBER(displayRefresh, kDisplayRefresh, 4),
        NUMBER(displayBorders, kDisplayBorders, 4),
    };
    return table;
}

#define TEXT(member, offset, size, complemented) \
    StoredText{#member, offset, size, complemented, [](const GameSettings& s) { return s.member; }}

const std::vector<StoredText>& Texts() {
    static const std::vector<StoredText> table = {
        TEXT(highScoreName[0], layout::kHighScoreNames.offset + 0, 4, true),
        TEXT(highScoreName[1], layout::kHighScoreNames.offset + 4, 4, true),
        TEXT(highScoreName[2], layout::kHighScoreNames.offset + 8, 4, true),
        TEXT(highScoreName[3], layout::kHighScoreNames.offset + 12, 4, true),
        TEXT(highScoreName[4], layout::kHighScoreNames.offset + 16, 4, true),
        TEXT(sessionName, layout::kSessionName.offset, 100, false),
        TEXT(playerName, layout::kPlayerName.offset, 100, false),
        TEXT(ipAddress, layout::kIpAddress.offset, 100, false),
        TEXT(ipPort, layout::kIpPort.offset, 100, false),
    };
    return table;
}

// Every stored value away from its default and, where the ranges allow, from every other value.
GameSettings AwayFromDefaults() {
    GameSettings s;
    s.reserved4 = 0xDEADBEEF;
    s.gameLevel = 4;
    s.startSpeed = 9;
    s.allBonus = 1;
    s.levelLimit = 0;
    s.mouseSpeed = 400;
    s.playerKeys = {{{11, 12, 13, 14}, {15, 16, 17, 18}}};
    s.pauseKey = 19;
    s.musicVolume = 21;
    s.soundVolume = 22;
    s.netcode = 1;
    s.musicChoice = 23;
    s.replayDemos = 1;
    s.rumbleOff = 1;
    s.soundChoice = 24;
    s.playerDelay = {250, 400};
    s.ExtraArenaUnlocked = 1;
    s.TournamentCompleted = 1;
    s.musicVolumePercent = 31;
    s.soundVolumePercent = 32;
    s.highScore = {41, 42, 43, 44, 45};
    s.highScoreName = {"ONE", "TWO", "SIX", "TEN", "XI"};
    s.netGameLevel = 3;
    s.netStartSpeed = 8;
    s.netAllBonus = 1;
    s.netLevelLimit = 0;
    s.netMatchKind = 1;
    s.sessionName = "SESSION";
    s.playerName = "RIKKI";
    s.ipAddress = "127.0.0.1";
    s.ipPort = "2303";
    s.displayWidth = 800;
    s.displayHeight = 600;
    s.displayRefresh = 75;
    s.displayBorders = 1;
    return s;
}

// The same, with one of each pair of on/off values that sit side by side back at its default,
// so that the pairs differ: a value read from its neighbour shows in one of the two records.
GameSettings PairsApart() {
    GameSettings s = AwayFromDefaults();
    s.TournamentCompleted = 0;
    s.netcode = 0;
    s.rumbleOff = 0;
    s.allBonus = 0;
    s.levelLimit = 1;
    s.netAllBonus = 0;
    s.netLevelLimit = 1;
    return s;
}

std::uint32_t StoredAt(const std::array<std::uint8_t, SettingsRecord::kSize>& image, std::size_t at, std::size_t width) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < width; ++i) v |= std::uint32_t(image[at + i]) << (8 * i);
    return v;
}

std::string TextAt(const std::array<std::uint8_t, SettingsRecord::kSize>& image, const StoredText& t) {
    std::string s;
    for (std::size_t i = 0; i < t.size; ++i) {
        const std::uint8_t b = t.complemented ? image[t.offset + i] ^ 0xFF : image[t.offset + i];
        if (b == 0) break;
        s.push_back(static_cast<char>(b));
    }
    return s;
}

TEST(SettingsFields, EveryFieldIsWrittenInItsOwnPlaceAndReadBackFromIt) {
    for (const GameSettings& written : {AwayFromDefaults(), PairsApart()}) {
        const auto image = SettingsFileImage(written);
        GameSettings read;
        ApplySettingsFile(image, read);
        for (const StoredNumber& n : Numbers()) {
            SCOPED_TRACE(n.name);
            EXPECT_EQ(StoredAt(image, n.field.offset + n.index * n.width, n.width), n.value(written)) << "written";
            EXPECT_EQ(n.value(read), n.value(written)) << "read back";
        }
        for (const StoredText& t : Texts()) {
            SCOPED_TRACE(t.name);
            EXPECT_EQ(TextAt(image, t), t.value(written)) << "written";
            EXPECT_EQ(t.value(read), t.value(written)) << "read back";
        }
    }
}

// The chosen values above really are away from the defaults, and the table misses no byte of the
// record: each of its bytes belongs to exactly one row, the format number or a text.
TEST(SettingsFields, TheTableCoversTheWholeRecordAwayFromTheDefaults) {
    const GameSettings defaults, away = AwayFromDefaults();
    for (const StoredNumber& n : Numbers()) EXPECT_NE(n.value(away), n.value(defaults)) << n.name;
    for (const StoredText& t : Texts()) EXPECT_NE(t.value(away), t.value(defaults)) << t.name;

    std::array<int, SettingsRecord::kSize> owners{};
    for (std::size_t i = 0; i < layout::kFormatNumber.size; ++i) ++owners[layout::kFormatNumber.offset + i];
    for (const StoredNumber& n : Numbers())
        for (std::size_t i = 0; i < n.width; ++i) ++owners[n.field.offset + n.index * n.width + i];
    for (const StoredText& t : Texts())
        for (std::size_t i = 0; i < t.size; ++i) ++owners[t.offset + i];
    for (std::size_t at = 0; at < owners.size(); ++at) EXPECT_EQ(owners[at], 1) << "byte " << at;
}

} // namespace
} // namespace z3
