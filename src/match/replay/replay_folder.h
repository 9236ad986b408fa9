#pragma once
// The user directory's Replays/ folder: every match played lands there as NNNNNN.z3r, numbered
// in the order they were played; the newest 50 stay, older ones are removed, except those the
// player keeps, which move to Replays/Kept/ and are never removed by the game.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "match/replay/replay_file.h"

namespace z3 {

inline constexpr std::size_t kRecentReplaysKept = 50;
inline constexpr const char* kReplayExtension = ".z3r";

struct ReplayListEntry {
    std::filesystem::path path;
    std::uint32_t number = 0;
    bool kept = false;
    std::optional<ReplayFile> replay;   // nullopt: `error` says why it cannot be played
    std::string error;
};

// Reads a replay file whole; a file that cannot be read or checked gives its error.
ReplayReadResult ReadReplayFile(const std::filesystem::path& path);

// Writes the replay under the next number and then removes the oldest recent ones beyond 50.
// nullopt when it could not be written (the match is not lost for the player: he just cannot
// watch it again).
std::optional<std::filesystem::path> SaveReplay(const std::filesystem::path& userDir, const ReplayFile& replay);

// Moves a recent replay to Kept/; the path it has afterwards (the same when it was kept already).
std::optional<std::filesystem::path> KeepReplay(const std::filesystem::path& userDir, const std::filesystem::path& replay);

// Every replay of the folder, kept and recent, newest first.
std::vector<ReplayListEntry> ListReplays(const std::filesystem::path& userDir);

} // namespace z3
