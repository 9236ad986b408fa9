#pragma once
#include <array>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace z3 {

// The settings file is one fixed record of 570 little-endian bytes. The layout is described by
// offset constants over a byte array (many fields sit at unaligned offsets) and checked below at
// compile time: every field starts where the previous one ends and the last ends at 570.
namespace settings_layout {

struct Field {
    std::size_t offset;
    std::size_t size;
    constexpr std::size_t end() const { return offset + size; }
};

inline constexpr Field kFormatNumber{0, 4};
inline constexpr Field kReserved4{4, 4};
inline constexpr Field kGameLevel{8, 4};
inline constexpr Field kStartSpeed{12, 4};
inline constexpr Field kAllBonus{16, 4};
inline constexpr Field kLevelLimit{20, 4};
inline constexpr Field kMouseSpeed{24, 4};
// Key bindings, 16 bits each: player 1 LEFT, RIGHT, PERMUTE, DOWN, player 2 the same, PAUSE.
inline constexpr Field kPlayerKeys{28, 2 * 4 * 2};
inline constexpr Field kPauseKey{44, 2};
inline constexpr Field kMusicVolume{46, 4};
inline constexpr Field kSoundVolume{50, 4};
// Beyond the original record: two fields that it leaves reserved and writes as 0 carry the options
// added since, each with 0 as its default, so a file written by an older build reads as defaults.
inline constexpr Field kNetcode{54, 4};  // 0 ROLLBACK, 1 DELAY
inline constexpr Field kMusicChoice{58, 4};
inline constexpr Field kReplayDemos{62, 2};  // 0 demo matches are not kept as replays, 1 they are
inline constexpr Field kRumbleOff{64, 2};    // 0 pads rumble, 1 they do not
inline constexpr Field kSoundChoice{66, 4};
inline constexpr Field kPlayerDelays{70, 2 * 4};
inline constexpr Field kExtraArenaUnlocked{78, 4};
inline constexpr Field kTournamentCompleted{82, 4};
inline constexpr Field kMusicVolumePercent{86, 4};
inline constexpr Field kSoundVolumePercent{90, 4};
inline constexpr Field kHighScores{94, 5 * 4};
inline constexpr Field kHighScoreNames{114, 5 * 4};  // stored bitwise complemented
inline constexpr Field kNetGameLevel{134, 4};
inline constexpr Field kNetStartSpeed{138, 4};
inline constexpr Field kNetAllBonus{142, 4};
inline constexpr Field kNetLevelLimit{146, 4};
inline constexpr Field kNetMatchKind{150, 4};
inline constexpr Field kSessionName{154, 100};
inline constexpr Field kPlayerName{254, 100};
inline constexpr Field kIpAddress{354, 100};
inline constexpr Field kIpPort{454, 100};
inline constexpr Field kDisplayWidth{554, 4};
inline constexpr Field kDisplayHeight{558, 4};
inline constexpr Field kDisplayRefresh{562, 4};
inline constexpr Field kDisplayBorders{566, 4};

inline constexpr std::size_t kRecordSize = 570;
inline constexpr std::size_t kNameFieldSize = 4;
inline constexpr std::size_t kTextFieldSize = 100;

inline constexpr std::array kFieldOrder{
    kFormatNumber, kReserved4, kGameLevel, kStartSpeed, kAllBonus, kLevelLimit, kMouseSpeed,
    kPlayerKeys, kPauseKey, kMusicVolume, kSoundVolume, kNetcode, kMusicChoice, kReplayDemos,
    kRumbleOff, kSoundChoice, kPlayerDelays, kExtraArenaUnlocked, kTournamentCompleted, kMusicVolumePercent,
    kSoundVolumePercent, kHighScores, kHighScoreNames, kNetGameLevel, kNetStartSpeed, kNetAllBonus,
    kNetLevelLimit, kNetMatchKind, kSessionName, kPlayerName, kIpAddress, kIpPort, kDisplayWidth,
    kDisplayHeight, kDisplayRefresh, kDisplayBorders};

constexpr bool FieldsAreContiguous() {
    std::size_t next = 0;
    for (const Field& f : kFieldOrder) {
        if (f.offset != next) return false;
        next = f.end();
    }
    return next == kRecordSize;
}
static_assert(FieldsAreContiguous(), "settings fields must tile the 570-byte record");
static_assert(kGameLevel.offset == 8 && kStartSpeed.offset == 12 && kPauseKey.offset == 44);
static_assert(kHighScores.offset == 94 && kHighScoreNames.offset == 114 && kSessionName.offset == 154);
static_assert(kDisplayWidth.offset == 554 && kDisplayBorders.end() == 570);

} // namespace settings_layout

// The settings record as plain bytes, names not complemented; the complement belongs to the file.
class SettingsRecord {
public:
    using Field = settings_layout::Field;
    static constexpr std::size_t kSize = settings_layout::kRecordSize;

    std::array<std::uint8_t, kSize> bytes{};

    std::uint32_t U32(Field f, std::size_t index = 0) const {
        std::size_t at = f.offset + 4 * index;
        return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
               std::uint32_t(bytes[at + 3]) << 24;
    }
    void SetU32(Field f, std::uint32_t v, std::size_t index = 0) {
        std::size_t at = f.offset + 4 * index;
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    std::uint16_t U16(Field f, std::size_t index = 0) const {
        std::size_t at = f.offset + 2 * index;
        return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
    }
    void SetU16(Field f, std::uint16_t v, std::size_t index = 0) {
        std::size_t at = f.offset + 2 * index;
        bytes[at] = static_cast<std::uint8_t>(v);
        bytes[at + 1] = static_cast<std::uint8_t>(v >> 8);
    }

    // A zero-terminated text in `size` bytes at `offset`; nullopt when no zero byte ends it.
    std::optional<std::string> Text(std::size_t offset, std::size_t size) const {
        for (std::size_t i = 0; i < size; ++i)
            if (bytes[offset + i] == 0) return std::string(reinterpret_cast<const char*>(&bytes[offset]), i);
        return std::nullopt;
    }
    // Cut to size - 1 bytes (and at an embedded zero) so that the zero byte always fits; the rest
    // of the field is zero-filled.
    void SetText(std::size_t offset, std::size_t size, std::string_view text) {
        std::size_t length = std::min(text.size(), size - 1);
        for (std::size_t i = 0; i < size; ++i) bytes[offset + i] = i < length ? static_cast<std::uint8_t>(text[i]) : 0;
    }

    // High-score name n (0..4) and the network texts.
    std::optional<std::string> Name(std::size_t n) const {
        return Text(settings_layout::kHighScoreNames.offset + n * settings_layout::kNameFieldSize, settings_layout::kNameFieldSize);
    }
    void SetName(std::size_t n, std::string_view name) {
        SetText(settings_layout::kHighScoreNames.offset + n * settings_layout::kNameFieldSize, settings_layout::kNameFieldSize, name);
    }
    std::optional<std::string> Text(Field f) const { return Text(f.offset, f.size); }
    void SetText(Field f, std::string_view text) { SetText(f.offset, f.size, text); }

    // The name bytes are stored complemented; this flips them either way.
    void ComplementNames() {
        for (std::size_t i = 0; i < settings_layout::kHighScoreNames.size; ++i)
            bytes[settings_layout::kHighScoreNames.offset + i] ^= 0xFF;
    }
};

} // namespace z3
