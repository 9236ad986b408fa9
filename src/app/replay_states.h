#pragma once
// Replays in the game: every match is written down while it is played and kept in Replays/ when
// it ends; the WATCH screen plays one again in the match scene with its bar (time, speed, keys).
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "match/replay/replay_file.h"
#include "match/replay/replay_recorder.h"

namespace z3 {

class Match;
struct MatchSetup;

// The match screen's calls, in the order of a match: its start, each frame around the update
// (with the presses the boards took for it), the tester's computer key, and its end with a result.
void ReplayMatchBegins(const MatchSetup& setup, std::uint32_t seed);
void ReplayMatchFrame(std::uint32_t delta, const std::array<ActionPresses, 2>& presses);
void ReplayAfterFrame(const Match& match);
// In place of ReplayAfterFrame where the match runs ahead of the recorded frame (rollback): the
// confirmed frame's state hash, for the replay's checkpoints.
void ReplayFrameHash(std::uint64_t hash);
void ReplayComputerToggled(int playerNumber, std::uint32_t afterFrame);
void ReplayMatchEnds(const Match& match);

// Whether the results screen can offer WATCH: the match it shows was kept.
bool LastMatchReplayed();
// Why the last match could not be kept ("DISK FULL"), empty when it was or none was recorded.
std::string LastReplaySaveError();

// Where the watch screen goes at its end or on ESCAPE.
enum class WatchReturn { Results, TitleMenu, ReplaysPage };
// Chooses what the watch screen plays: the match just played, or a file (--watch, the replays
// page). False with `error` set when the file cannot be played; nothing is started then.
bool WatchLastMatch();
bool WatchFile(const std::filesystem::path& path, WatchReturn after, std::string& error);
bool WatchPending();
// The title menu shows the replays page again after watching from it.
bool ReturnToReplaysPage();

} // namespace z3
