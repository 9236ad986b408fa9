#pragma once
// The user directory's Replays/ folder: every match played lands there as NNNNNN.z3r, numbered
// in the order they were played; the newest 50 stay, older ones are removed, except those the
// player keeps, which move to Replays/Kept/ and are never removed by the game.
//
// The folder is the player's too: he may copy replays in under names of his own, or a number may
// outgrow six digits. Every readable *.z3r file is listed, numbers of any width count, and no
// file is ever written over: a name that is taken gives the next free number. Only the game's own
// numbered recent files are ever removed by the game.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "match/replay/replay_file.h"

namespace z3 {

inline constexpr std::size_t kRecentReplaysKept = 50;
inline constexpr const char* kReplayExtension = ".z3r";

struct ReplayListEntry {
    std::filesystem::path path;
    std::optional<std::uint64_t> number;   // nullopt: a name the game did not give it
    bool kept = false;
    std::optional<ReplayFile> replay;      // nullopt: `error` says why it cannot be played
    std::string error;
    // Made by a game whose rules give other results (or unknown ones): watching it may show
    // another match than the one played.
    bool OtherRules() const;
};

// Reads a replay file whole; a file that cannot be read or checked gives its error.
ReplayReadResult ReadReplayFile(const std::filesystem::path& path);

struct ReplaySaveResult {
    std::optional<std::filesystem::path> path;   // nullopt: not written, `error` says why
    std::string error;                           // in the player's words, "FOLDER NOT WRITABLE"
    std::string detail;                          // for the log: the folder and the system's reason
};
// Writes a new file (0 or errno), never replacing one: EEXIST when the name is taken. The default
// writes it whole beside the target and moves it in, so that a cut write leaves no half file.
using NewFileWriter = int (*)(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);
int WriteNewFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

// Writes the replay under the next number and then removes the oldest recent ones beyond 50.
// When it could not be written the match is not lost for the player: he just cannot watch it
// again, and is told why.
ReplaySaveResult SaveReplay(const std::filesystem::path& userDir, const ReplayFile& replay,
                            NewFileWriter write = &WriteNewFile);

// Moves a recent replay to Kept/ (under the next free number when Kept/ has one of its name); the
// path it has afterwards (the same when it was kept already). A file from elsewhere is never moved.
std::optional<std::filesystem::path> KeepReplay(const std::filesystem::path& userDir, const std::filesystem::path& replay);
// Moves a kept replay back among the recent ones, where it is pruned like them.
std::optional<std::filesystem::path> UnkeepReplay(const std::filesystem::path& userDir, const std::filesystem::path& replay);
// Removes a replay of the folder (recent or kept); false for a file from elsewhere.
bool DeleteReplay(const std::filesystem::path& userDir, const std::filesystem::path& replay);

// Every replay of the folder, kept and recent, newest first (by the date it holds; files that
// cannot be read by their time of change).
std::vector<ReplayListEntry> ListReplays(const std::filesystem::path& userDir);

} // namespace z3
