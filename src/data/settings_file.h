#pragma once
#include "data/replace_file.h"
#include "data/settings_record.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace z3 {

// Order of the four action keys of each player in `playerKeys`.
enum PlayerKeyAction : std::size_t { kKeyLeft = 0, kKeyRight = 1, kKeyPermute = 2, kKeyDown = 3 };

inline constexpr std::size_t kHighScoreCount = 5;
inline constexpr std::array<std::uint32_t, 5> kStoredMouseSpeeds{50, 100, 200, 300, 400};
inline constexpr std::array<std::uint32_t, 6> kStoredDelays{0, 200, 250, 300, 350, 400};

// Every user setting, the unlock state, the high scores, the lobby's last entries and the display
// mode, as the running game uses them. Defaults are those of a first start.
struct GameSettings {
    std::uint32_t reserved4 = 0;  // read and written back untouched

    // Match options: gameLevel 0 "VERY EASY" .. 4 "NIGHTMARE", startSpeed 0..9, the rest 0/1.
    std::uint32_t gameLevel = 2;
    std::uint32_t startSpeed = 5;
    std::uint32_t allBonus = 0;
    std::uint32_t levelLimit = 1;
    std::uint32_t mouseSpeed = 200;  // percent, one of kStoredMouseSpeeds

    // Key codes: [player][PlayerKeyAction], then PAUSE.
    std::array<std::array<std::uint8_t, 4>, 2> playerKeys{{{95, 96, 93, 98}, {114, 115, 116, 117}}};
    std::uint8_t pauseKey = 57;

    std::uint32_t musicVolume = 32;  // 0..64
    std::uint32_t soundVolume = 64;  // 0..64
    std::uint32_t musicChoice = 0;   // music track listed on the sound options
    std::uint32_t soundChoice = 0;   // sound effect listed on the sound options
    std::array<std::uint32_t, 2> playerDelay{0, 0};  // ms, one of kStoredDelays
    std::uint32_t ExtraArenaUnlocked = 0;
    std::uint32_t TournamentCompleted = 0;
    std::uint32_t musicVolumePercent = 50;   // 0..100, the slider
    std::uint32_t soundVolumePercent = 100;  // 0..100

    std::array<std::uint32_t, kHighScoreCount> highScore{100000, 100000, 50000, 10000, 5000};
    std::array<std::string, kHighScoreCount> highScoreName{"ZDL", "NOV", "ORB", "GEM", "VEX"};  // up to 3 characters

    // The network lobby's last choices.
    std::uint32_t netGameLevel = 2;
    std::uint32_t netStartSpeed = 5;
    std::uint32_t netAllBonus = 0;
    std::uint32_t netLevelLimit = 1;
    std::uint32_t netMatchKind = 0;  // 0 practice, 1 tournament
    std::uint32_t netcode = 0;       // 0 ROLLBACK, 1 DELAY (the host's choice)

    std::uint16_t replayDemos = 0;  // 1: demo matches are kept as replays too
    std::uint16_t rumbleOff = 0;    // 1: gamepads never rumble
    std::string sessionName = "TEST";
    std::string playerName = "PLAYER";
    std::string ipAddress = "000.000.000.000";
    std::string ipPort;

    // Display mode; all four 0 means none chosen yet.
    std::uint32_t displayWidth = 0;
    std::uint32_t displayHeight = 0;
    std::uint32_t displayRefresh = 0;
    std::uint32_t displayBorders = 0;

    // Set at every load, never stored.
    std::uint8_t demoKey = 60;        // F2
    std::uint8_t screenshotKey = 61;  // F3
    std::int32_t MAX_LEVEL = 10;
    bool DemoMode = false;
    bool DemoContinueRequest = false;
    bool DemoStopRequest = false;
    std::uint8_t LobbySessionState = 0;  // 0 not checked, 1 lobby session, 2 no lobby
    bool DeveloperMarker = false;        // "Harnbeck.hbk" in the user directory
    bool TesterMarker = false;           // "BetaTest.hbk" in the user directory

    bool DisplayModeChosen() const { return displayWidth || displayHeight || displayRefresh || displayBorders; }
};

extern GameSettings g_settings;

// userDir/Settings/Zandrel3.cfg, the only place the settings live (never in the package).
std::filesystem::path SettingsFilePath(const std::filesystem::path& userDir);

// Reads the settings (defaults for a missing file or one that is not exactly 570 bytes) and tests
// the marker files in userDir. Never fails.
void LoadSettings(const std::filesystem::path& userDir);
void LoadSettings(const std::filesystem::path& userDir, GameSettings& settings);

// Writes the settings through a temporary file renamed over the old one (the Settings folder is
// created when missing). False when nothing was written; the previous file is then untouched.
bool SaveSettings(const std::filesystem::path& userDir);
bool SaveSettings(const std::filesystem::path& userDir, const GameSettings& settings,
                  RenameFunction rename = &RenameFile);

// The file image and back. Reading keeps every default for a length other than 570 and brings a
// value out of its range (a damaged or foreign file) back to its default; the marker flags and the
// values set at load are left as they are.
void ApplySettingsFile(std::span<const std::uint8_t> fileBytes, GameSettings& settings);
std::array<std::uint8_t, SettingsRecord::kSize> SettingsFileImage(const GameSettings& settings);

} // namespace z3
