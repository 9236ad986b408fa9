#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "match/replay/replay_file.h"
#include "match/runner/input_script.h"
#include "match/rules/match.h"

namespace z3 {

class MatchTrace;
class ReplayRecorder;

// A whole match without a window: both boards fed by scripts, at a fixed frame step.
struct MatchRunConfig {
    MatchSetup setup;
    std::uint32_t seed = 1;
    std::uint32_t stepMs = 16;
    std::uint64_t maxFrames = 20000;
    std::array<InputScript, 2> scripts;
    MatchTrace* trace = nullptr;   // one line per frame when set
    std::array<bool, 2> takeEveryBonus{false, false};   // the board takes every bonus offered
    // The computer's own generator (LocalRandom) starts from this seed (none: from `seed`), and
    // then makes `localDraws` draws, as the game's screen set-up does for its looks before the
    // match's first frame.
    std::optional<std::uint32_t> localSeed;
    std::uint32_t localDraws = 0;
    // Runs the match scene as the game does (camera, boards, banners), drawn on the null graphics
    // backend unless a device exists: the trace must not change.
    bool withScene = false;
    // Writes the match down as a replay when set (Begin is called by the run).
    ReplayRecorder* recorder = nullptr;
};

struct MatchRunResult {
    bool finished = false;         // the match-over flag was set within the frame limit
    int winner = 0;                // 1, 2, or 0 for nobody (both or neither won flag)
    std::array<std::uint32_t, 2> scores{};
    std::array<int, 2> levels{};
    std::uint32_t winnerFinalScore = 0;
    std::uint64_t frames = 0;
    std::uint64_t stateHash = 0;
    std::array<std::uint32_t, 60> bonusLaunched{};   // dispatched bonuses per code
    ReplayFile replay;             // the match written down, when the run had a recorder
};

// Each character reacts with one head animation of each kind 1..5: the draws a match makes for
// its heads without the content's head tables.
HeadAnimationSet DefaultHeadAnimations();

// The scripts the runner plays when none is given.
inline constexpr const char* kDefaultScripts[2] = {
    "w20 P w25 L w10 D w70 R w30 D w60 P P w20 L L w5 D w60 R R w10 D w60 w15 D w50",
    "w35 R w20 D w80 P w10 L w25 D w60 R R w12 P D w70 L L w8 D w60 D w40 P w30 R D w55",
};

MatchRunResult RunMatch(MatchRunConfig& config);

} // namespace z3
