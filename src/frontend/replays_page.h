#pragma once
// The REPLAYS page of the title menu: the kept and recent replays of Replays/, newest first, with
// their date, characters, result and length, a page of them at a time. A replay that cannot be
// played shows why and cannot be chosen.
#include <cstdint>
#include <filesystem>
#include <optional>

namespace z3 {

// The codes the page writes: an entry (kReplayEntryCode + its row), the next page of entries.
inline constexpr std::uint32_t kReplayEntryCode = 100;
inline constexpr std::uint32_t kReplayMoreCode = 99;
inline constexpr std::size_t kReplaysPerPage = 7;

// Builds the page into g_layers.menu from the replays in `userDir`, starting with entry `first`
// (0 when `first` lies beyond the end). `returnCode` is the RETURN button's code.
void BuildReplaysPage(const std::filesystem::path& userDir, std::size_t first, std::uint32_t returnCode);
// The file of an entry's code, from the listing the page was built from.
std::optional<std::filesystem::path> ReplayOfCode(std::uint32_t code);
// The entry the next page starts with.
std::size_t NextReplaysPageStart();
// How many replays the page listed in all (kept and recent).
std::size_t ReplaysListed();

} // namespace z3
