/*
 * Moves the game settings between memory and a fixed-size record on disk. Loading starts from a
 * record of defaults, overlays the file's bytes if their size is right, and passes each field
 * through a range check in CopyRecord. Saving builds the record with RecordFrom, complements the
 * names and hands the image to WriteFileReplacing. RecordFrom and CopyRecord mirror each other, so
 * a new stored field needs a line in both.
 */
#include "data/settings_file.h"
#include "data/file_handle.h"
#include "data/game_tables.h"
#include "platform/path_resolver.h"

#include <algorithm>
#include <system_error>

namespace z3 {

// The overloads of LoadSettings and SaveSettings that take just the folder work on this object.
GameSettings g_settings;

namespace {

namespace layout = settings_layout;

// This is the value stored; layout::kFormatNumber is the field it is stored in.
constexpr std::uint32_t kFormatNumber = 3;

// Display modes beyond these are not a monitor but a damaged file.
constexpr std::uint32_t kMinDisplayWidth = 320, kMinDisplayHeight = 200;
constexpr std::uint32_t kMaxDisplaySide = 16384, kMaxRefresh = 1000;

// A value that is too large is replaced, not clamped: a level of 7 with a maximum of 4 gives the
// fallback, not 4. As the type is unsigned, a stored -1 reads as a huge number and is replaced
// too.
std::uint32_t AtMost(std::uint32_t value, std::uint32_t max, std::uint32_t fallback) {
    return value <= max ? value : fallback;
}

// For settings that may only take listed values, where a range check would let the values in
// between through.
template <std::size_t N>
std::uint32_t OneOf(std::uint32_t value, const std::array<std::uint32_t, N>& choices, std::uint32_t fallback) {
    return std::find(choices.begin(), choices.end(), value) != choices.end() ? value : fallback;
}

// Keys are stored in 16 bits but used in 8. A larger value falls back to the default key, since
// cutting it down would turn 0x0141 into the unrelated key 0x41.
std::uint8_t KeyCode(std::uint16_t value, std::uint8_t fallback) {
    return value <= 0xFF ? static_cast<std::uint8_t>(value) : fallback;
}

// The names go in as plain text here; SettingsFileImage complements them afterwards.
// ApplySettingsFile relies on this when it uses the default record directly.
SettingsRecord RecordFrom(const GameSettings& s) {
    SettingsRecord r;
    r.SetU32(layout::kFormatNumber, kFormatNumber);
    r.SetU32(layout::kReserved4, s.reserved4);
    r.SetU32(layout::kGameLevel, s.gameLevel);
    r.SetU32(layout::kStartSpeed, s.startSpeed);
    r.SetU32(layout::kAllBonus, s.allBonus);
    r.SetU32(layout::kLevelLimit, s.levelLimit);
    r.SetU32(layout::kMouseSpeed, s.mouseSpeed);
    // The eight keys form one row, four for each player: player 1, action 2 is element 6.
    // CopyRecord must use the same formula.
    for (std::size_t player = 0; player < 2; ++player)
        for (std::size_t action = 0; action < 4; ++action)
            r.SetU16(layout::kPlayerKeys, s.playerKeys[player][action], player * 4 + action);
    r.SetU16(layout::kPauseKey, s.pauseKey);
    r.SetU32(layout::kMusicVolume, s.musicVolume);
    r.SetU32(layout::kSoundVolume, s.soundVolume);
    r.SetU32(layout::kMusicChoice, s.musicChoice);
    r.SetU32(layout::kSoundChoice, s.soundChoice);
    r.SetU32(layout::kPlayerDelays, s.playerDelay[0], 0);
    r.SetU32(layout::kPlayerDelays, s.playerDelay[1], 1);
    r.SetU32(layout::kExtraArenaUnlocked, s.ExtraArenaUnlocked);
    r.SetU32(layout::kTournamentCompleted, s.TournamentCompleted);
    r.SetU32(layout::kMusicVolumePercent, s.musicVolumePercent);
    r.SetU32(layout::kSoundVolumePercent, s.soundVolumePercent);
    for (std::size_t n = 0; n < kHighScoreCount; ++n) {
        r.SetU32(layout::kHighScores, s.highScore[n], n);
        r.SetName(n, s.highScoreName[n]);
    }
    r.SetU32(layout::kNetGameLevel, s.netGameLevel);
    r.SetU32(layout::kNetStartSpeed, s.netStartSpeed);
    r.SetU32(layout::kNetAllBonus, s.netAllBonus);
    r.SetU32(layout::kNetLevelLimit, s.netLevelLimit);
    r.SetU32(layout::kNetMatchKind, s.netMatchKind);
    r.SetU32(layout::kNetcode, s.netcode);
    r.SetU16(layout::kReplayDemos, s.replayDemos);
    r.SetU16(layout::kRumbleOff, s.rumbleOff);
    r.SetText(layout::kSessionName, s.sessionName);
    r.SetText(layout::kPlayerName, s.playerName);
    r.SetText(layout::kIpAddress, s.ipAddress);
    r.SetText(layout::kIpPort, s.ipPort);
    r.SetU32(layout::kDisplayWidth, s.displayWidth);
    r.SetU32(layout::kDisplayHeight, s.displayHeight);
    r.SetU32(layout::kDisplayRefresh, s.displayRefresh);
    r.SetU32(layout::kDisplayBorders, s.displayBorders);
    return r;
}

// Copies every stored field into `s`, each value outside its range replaced by the default.
void CopyRecord(const SettingsRecord& r, GameSettings& s) {
    // A fresh object supplies the fallback for each field, so the defaults are set in one place
    // and do not depend on what `s` held before.
    const GameSettings d;
    // Carried over unchecked, so loading and saving again keeps the stored value.
    s.reserved4 = r.U32(layout::kReserved4);
    s.gameLevel = AtMost(r.U32(layout::kGameLevel), 4, d.gameLevel);
    s.startSpeed = AtMost(r.U32(layout::kStartSpeed), 9, d.startSpeed);
    s.allBonus = AtMost(r.U32(layout::kAllBonus), 1, d.allBonus);
    s.levelLimit = AtMost(r.U32(layout::kLevelLimit), 1, d.levelLimit);
    s.mouseSpeed = OneOf(r.U32(layout::kMouseSpeed), kStoredMouseSpeeds, d.mouseSpeed);
    for (std::size_t player = 0; player < 2; ++player)
        for (std::size_t action = 0; action < 4; ++action)
            s.playerKeys[player][action] =
                KeyCode(r.U16(layout::kPlayerKeys, player * 4 + action), d.playerKeys[player][action]);
    s.pauseKey = KeyCode(r.U16(layout::kPauseKey), d.pauseKey);
    // Both ends count: 0 and 64 are accepted, 65 gives the default.
    s.musicVolume = AtMost(r.U32(layout::kMusicVolume), 64, d.musicVolume);
    s.soundVolume = AtMost(r.U32(layout::kSoundVolume), 64, d.soundVolume);
    // The choices index the music and effect tables of the sound options.
    s.musicChoice = AtMost(r.U32(layout::kMusicChoice), kMusicTrackCount - 1, d.musicChoice);
    // The limit is the last index, not the count: with 86 effects 85 is accepted and 86 gives the
    // default.
    s.soundChoice = AtMost(r.U32(layout::kSoundChoice), kSoundEffectCount - 1, d.soundChoice);
    for (std::size_t player = 0; player < 2; ++player)
        s.playerDelay[player] = OneOf(r.U32(layout::kPlayerDelays, player), kStoredDelays, d.playerDelay[player]);
    s.ExtraArenaUnlocked = AtMost(r.U32(layout::kExtraArenaUnlocked), 1, d.ExtraArenaUnlocked);
    s.TournamentCompleted = AtMost(r.U32(layout::kTournamentCompleted), 1, d.TournamentCompleted);
    s.musicVolumePercent = AtMost(r.U32(layout::kMusicVolumePercent), 100, d.musicVolumePercent);
    s.soundVolumePercent = AtMost(r.U32(layout::kSoundVolumePercent), 100, d.soundVolumePercent);
    for (std::size_t n = 0; n < kHighScoreCount; ++n) {
        // Any 32-bit score is accepted. If the name beside it cannot be read, only the name falls
        // back to its default and the score stays.
        s.highScore[n] = r.U32(layout::kHighScores, n);
        s.highScoreName[n] = r.Name(n).value_or(d.highScoreName[n]);
    }
    s.netGameLevel = AtMost(r.U32(layout::kNetGameLevel), 4, d.netGameLevel);
    s.netStartSpeed = AtMost(r.U32(layout::kNetStartSpeed), 9, d.netStartSpeed);
    s.netAllBonus = AtMost(r.U32(layout::kNetAllBonus), 1, d.netAllBonus);
    s.netLevelLimit = AtMost(r.U32(layout::kNetLevelLimit), 1, d.netLevelLimit);
    s.netMatchKind = AtMost(r.U32(layout::kNetMatchKind), 1, d.netMatchKind);
    s.netcode = AtMost(r.U32(layout::kNetcode), 1, d.netcode);
    // The check works in 32 bits; the result is 0, 1 or the default, so narrowing it again loses
    // nothing.
    s.replayDemos = static_cast<std::uint16_t>(AtMost(r.U16(layout::kReplayDemos), 1, d.replayDemos));
    s.rumbleOff = static_cast<std::uint16_t>(AtMost(r.U16(layout::kRumbleOff), 1, d.rumbleOff));
    s.sessionName = r.Text(layout::kSessionName).value_or(d.sessionName);
    s.playerName = r.Text(layout::kPlayerName).value_or(d.playerName);
    s.ipAddress = r.Text(layout::kIpAddress).value_or(d.ipAddress);
    s.ipPort = r.Text(layout::kIpPort).value_or(d.ipPort);

    // The four display values form one mode: either none chosen (all 0) or a plausible mode;
    // anything else asks for a mode again.
    std::uint32_t width = r.U32(layout::kDisplayWidth), height = r.U32(layout::kDisplayHeight);
    std::uint32_t refresh = r.U32(layout::kDisplayRefresh), borders = r.U32(layout::kDisplayBorders);
    bool none = width == 0 && height == 0 && refresh == 0 && borders == 0;
    // A refresh of 0 is allowed with a real size: 1920 x 1080 with refresh 0 and borders 1 passes.
    // A height of 0 beside a width of 1920 fails both tests.
    bool plausible = width >= kMinDisplayWidth && width <= kMaxDisplaySide && height >= kMinDisplayHeight &&
                     height <= kMaxDisplaySide && refresh <= kMaxRefresh && borders <= 1;
    if (none || plausible) {
        s.displayWidth = width;
        s.displayHeight = height;
        s.displayRefresh = refresh;
        s.displayBorders = borders;
    } else {
        // All four are reset together, since keeping the good ones would mix a damaged mode with
        // the default one.
        s.displayWidth = d.displayWidth;
        s.displayHeight = d.displayHeight;
        s.displayRefresh = d.displayRefresh;
        s.displayBorders = d.displayBorders;
    }
}

bool ExistsNoCase(const std::filesystem::path& path) { return ResolveExisting(path.native()).has_value(); }

} // namespace

// SaveSettings repeats the folder name to create the folder, so the two must change together.
std::filesystem::path SettingsFilePath(const std::filesystem::path& userDir) {
    return userDir / "Settings" / "Zandrel3.cfg";
}

// Bytes of any other size, none included, leave the default record in place. CopyRecord runs
// either way, so every stored setting is overwritten and a missing file means defaults, not the
// previous values.
void ApplySettingsFile(std::span<const std::uint8_t> fileBytes, GameSettings& settings) {
    SettingsRecord record = RecordFrom(GameSettings{});
    if (fileBytes.size() == SettingsRecord::kSize) {
        std::copy(fileBytes.begin(), fileBytes.end(), record.bytes.begin());
        // The file holds the names complemented, and the same call that SettingsFileImage makes
        // turns them back. The default record must not go through it, as its names are already
        // plain.
        record.ComplementNames();
    }
    CopyRecord(record, settings);
}

std::array<std::uint8_t, SettingsRecord::kSize> SettingsFileImage(const GameSettings& settings) {
    SettingsRecord record = RecordFrom(settings);
    record.ComplementNames();
    return record.bytes;
}

void LoadSettings(const std::filesystem::path& userDir) { LoadSettings(userDir, g_settings); }

void LoadSettings(const std::filesystem::path& userDir, GameSettings& settings) {
    // Only their existence counts, as a file or a folder.
    settings.DeveloperMarker = ExistsNoCase(userDir / "Harnbeck.hbk");
    settings.TesterMarker = ExistsNoCase(userDir / "BetaTest.hbk");

    // These values are not part of the record, so ApplySettingsFile does not touch them; they are
    // set anew on each load.
    settings.DemoMode = settings.DemoContinueRequest = settings.DemoStopRequest = false;
    settings.LobbySessionState = 0;
    settings.demoKey = 60;
    settings.screenshotKey = 61;
    settings.MAX_LEVEL = 10;

    // Only a file of exactly the record's size is read; the size check comes first so that a
    // huge foreign file is never loaded.
    std::array<std::uint8_t, SettingsRecord::kSize> bytes{};
    // Stays empty unless the open, the size check and the full read all succeed; ApplySettingsFile
    // then falls back to the defaults. It only points into `bytes`, which must outlive it.
    std::span<const std::uint8_t> content;
    FileHandle file;
    if (file.Open(SettingsFilePath(userDir), FileHandle::kRead | FileHandle::kBinary | FileHandle::kNoInherit) &&
        file.Size() == SettingsRecord::kSize && file.Read(bytes.data(), bytes.size()) == bytes.size()) {
        content = bytes;
    }
    ApplySettingsFile(content, settings);

    // Must come after ApplySettingsFile, which overwrites both values. They are ordinary stored
    // fields, so saving these settings later writes the 1s to the file.
    if (settings.DeveloperMarker) settings.ExtraArenaUnlocked = settings.TournamentCompleted = 1;
}

bool SaveSettings(const std::filesystem::path& userDir) { return SaveSettings(userDir, g_settings); }

// Returns false if the folder cannot be made, the target is a folder or the replacement fails. The
// rename step is passed through to WriteFileReplacing, so a caller can substitute its own.
bool SaveSettings(const std::filesystem::path& userDir, const GameSettings& settings, RenameFunction rename) {
    std::error_code ec;
    std::filesystem::path folder = ResolveForWrite((userDir / "Settings").native());
    if (!std::filesystem::is_directory(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        // Looking again at the folder decides the outcome, not the result of create_directories,
        // which is also false when the folder already exists.
        if (!std::filesystem::is_directory(folder, ec)) return false;
    }
    std::filesystem::path target = ResolveForWrite(SettingsFilePath(userDir).native());
    // A file cannot be renamed over a folder, so this stops before a temporary file is written.
    if (std::filesystem::is_directory(target, ec)) return false;
    auto image = SettingsFileImage(settings);
    return WriteFileReplacing(target, image, rename);
}

} // namespace z3
