#pragma once
// A kept match: everything the rules read at the start of a match, the presses both boards took
// frame by frame with each frame's length, and the few things from outside the rules that changed
// the match (the tester's keys, a quit, the computer's aim). Played again through the same rules
// it gives the same match, frame for frame.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace z3 {

inline constexpr std::array<std::uint8_t, 4> kReplayMagic{'Z', '3', 'R', 'P'};
// 1: the first files, without the rules' version or checkpoints (still read: their rules are
// unknown, so they count as made by another version). 2: the rules' version and the checkpoints.
inline constexpr std::uint16_t kReplayFormatVersion = 2;
inline constexpr std::uint16_t kReplayOldestFormatVersion = 1;
// A match never runs this long; the bound keeps a damaged count from asking for gigabytes.
inline constexpr std::uint32_t kReplayMaxFrames = 4'000'000;
inline constexpr std::size_t kReplayMaxHeadAnimations = 32;
inline constexpr std::size_t kReplayMaxEvents = 1'000'000;
// Every this many frames the replay holds the low half of the rule state's hash, so that a watch
// finds out within seconds (about five at 60 frames a second) when the rules play the match
// otherwise than they did when it was made.
inline constexpr std::uint16_t kReplayCheckpointFrames = 300;
// Rules versions start at 1; format 1 files have none.
inline constexpr std::uint32_t kUnknownRulesVersion = 0;

// Where the header's fixed fields lie in a file of the current format (little-endian). The reader
// and writer go field by field; these name the bytes for whoever reads a file by hand or damages
// one in a test.
namespace replay_layout {
inline constexpr std::size_t kMagic = 0;
inline constexpr std::size_t kFormat = kMagic + 4;
inline constexpr std::size_t kGameVersion = kFormat + 2;
inline constexpr std::size_t kGameVersionBytes = 16;
inline constexpr std::size_t kRulesVersion = kGameVersion + kGameVersionBytes;   // format 2 on
inline constexpr std::size_t kDate = kRulesVersion + 4;
inline constexpr std::size_t kGameType = kDate + 8;
inline constexpr std::size_t kFlags = kGameType + 1;
inline constexpr std::size_t kCharacters = kFlags + 1;
inline constexpr std::size_t kArena = kCharacters + 2;
// Then: computer flags, take-every-bonus flags, game level, start speed, all bonus, level limit
// (one byte each), seed and both carried scores (four each), then the head animations.
inline constexpr std::size_t kHeads = kArena + 1 + 6 + 3 * 4;
static_assert(kFormat == 4 && kGameVersion == 6 && kRulesVersion == 22 && kDate == 26 && kCharacters == 36 &&
              kArena == 38 && kHeads == 57);
} // namespace replay_layout

// The head animations of one board's character as the match was played with them.
struct ReplayHeads {
    std::vector<std::uint8_t> kinds;
    std::vector<std::uint32_t> durationsMs;
};

// Things that changed the match from outside its presses, in the order they happened.
enum class ReplayEventKind : std::uint8_t {
    // Before frame `frame`: a second (third...) press of `action` on `board` in the same frame.
    ExtraPress = 1,
    // During frame `frame`, where the computer steps: the board's computer aims at `column` (a
    // signed byte) with
    // the kinds `kinds` (top, middle, bottom). The computer draws from the local generator, so its
    // aim is recorded rather than worked out again.
    ComputerAim = 2,
    // After frame `frame`: the tester's key hands the board to the computer or back.
    ToggleComputer = 3,
    // After frame `frame`: the match ends now with these won flags (a tester's key, a quit).
    EndNow = 4,
};

struct ReplayEvent {
    std::uint32_t frame = 0;
    ReplayEventKind kind = ReplayEventKind::ExtraPress;
    std::uint8_t board = 0;                     // 0 or 1
    std::array<std::uint8_t, 4> data{};         // ExtraPress: action; ComputerAim: column, kinds;
                                                // EndNow: won flags of board 1 and 2
};

// What the replays page shows without playing the match.
struct ReplayResult {
    std::uint8_t winner = 0;                     // 0 nobody, 1 or 2
    std::array<std::uint32_t, 2> scores{};       // the boards' scores at the end
    std::array<std::uint8_t, 2> levels{};
    std::uint64_t finalHash = 0;                 // the rule state's hash after the last frame
};

struct ReplayFile {
    // 1. Where and when it was made.
    std::string gameVersion;                     // at most 15 characters
    std::uint32_t rulesVersion = kUnknownRulesVersion;   // kRulesVersion of the game that made it
    std::uint64_t date = 0;                      // seconds since 1970, UTC
    std::uint8_t gameType = 0;                   // the game mode of the match
    bool network = false;
    bool demo = false;
    bool neutralMoods = false;                   // the heads' moods without the computer's evaluation
    // 2. What the rules read at the start.
    std::array<std::uint8_t, 2> characters{};
    std::uint8_t arena = 0;
    std::array<bool, 2> computer{};
    std::array<bool, 2> takeEveryBonus{};
    std::uint8_t gameLevel = 0;
    std::uint8_t startSpeed = 0;
    bool allBonusAtStart = false;
    bool levelLimit = false;
    std::uint32_t seed = 0;
    std::array<std::uint32_t, 2> carriedScores{};
    std::array<ReplayHeads, 2> heads;
    // 3. The match, one entry per frame: its length in ms and the presses the boards took before
    //    it (bits 0..3 board 1's left, right, permute, down; bits 4..7 board 2's).
    std::vector<std::uint16_t> deltas;
    std::vector<std::uint8_t> presses;
    std::vector<ReplayEvent> events;
    // The low half of the rule state's hash after frames interval, 2 interval, ... (as many as the
    // recorder took: a match played ahead of the opponent's presses may give none).
    std::uint16_t checkpointInterval = kReplayCheckpointFrames;
    std::vector<std::uint32_t> checkpoints;
    // 4. How it ended.
    ReplayResult result;

    std::uint32_t Frames() const { return static_cast<std::uint32_t>(deltas.size()); }
    std::uint64_t LengthMs() const;
};

// The file image; the same replay always gives the same bytes.
std::vector<std::uint8_t> EncodeReplay(const ReplayFile& replay);

struct ReplayReadResult {
    std::optional<ReplayFile> replay;   // nullopt: `error` says why, in the player's words
    std::string error;
};
// Every value is checked: a format version this game does not read, a damaged or truncated file, a character or an
// arena out of range all give an error and no replay.
ReplayReadResult DecodeReplay(std::span<const std::uint8_t> bytes);

} // namespace z3
