#pragma once
// The REPLAYS pages of the title menu:
//   the list    the kept and recent replays of Replays/, newest first, with their date,
//               characters, result and length, a page at a time (PREVIOUS and NEXT, or LEFT and
//               RIGHT); a replay made by a game with other rules says so.
//   a replay    one of them chosen: what it is, WATCH, KEEP or UNKEEP, DELETE. A file that
//               cannot be played shows why and offers DELETE only.
//   confirm     DELETE and UNKEEP ask once more before they act.
// The RETURN button goes one page back (the list goes to the title menu).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace z3 {

// The codes the pages write: an entry of the list is kReplayEntryCode + its row on the page.
inline constexpr std::uint32_t kReplayEntryCode = 100;
inline constexpr std::uint32_t kReplaysPageFirstCode = 90;
enum ReplaysPageCode : std::uint32_t {
    kReplayNoCode = 90,         // NO on the confirmation: back to the chosen replay's page
    kReplayListCode = 91,       // back to the list, at the page it showed
    kReplayConfirmCode = 92,    // YES on the confirmation
    kReplayDeleteCode = 93,
    kReplayUnkeepCode = 94,
    kReplayKeepCode = 95,
    kReplayWatchCode = 96,
    kReplayPreviousCode = 97,
    kReplayNextCode = 98,
    kReplayChosenCode = 99,     // back to the chosen replay's page (RETURN on the confirmation)
};
inline constexpr std::size_t kReplaysPerPage = 6;

inline bool IsReplaysPageCode(std::uint32_t code) { return code >= kReplaysPageFirstCode; }

// Builds the list into g_layers.menu from the replays in `userDir`, starting with the page that
// holds entry `first` (the first page when `first` lies beyond the end). `returnCode` is the list's
// RETURN button's code.
void BuildReplaysPage(const std::filesystem::path& userDir, std::size_t first, std::uint32_t returnCode);

// What a code of these pages did: the page it built into g_layers.menu (the caller cleared it),
// a line for the trace, and the file to watch when the code was WATCH (then no page is built:
// the menu leaves for the watch screen; kReplayChosenCode builds the replay's page again if the
// file cannot be watched after all).
struct ReplaysPageAnswer {
    std::string trace;
    std::optional<std::filesystem::path> watch;
};
ReplaysPageAnswer AnswerReplaysPage(const std::filesystem::path& userDir, std::uint32_t code, std::uint32_t returnCode);

// The entry the list's shown page starts with (after watching, the list comes back there).
std::size_t ReplaysPageStart();
// How many replays the list held in all (kept and recent).
std::size_t ReplaysListed();

} // namespace z3
