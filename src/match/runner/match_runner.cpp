/*
 * Plays one match from set-up until it is over or the frame limit is reached. Each frame first
 * gathers presses from the scripts, the rules' taps and the computer's keys, then shows them to
 * the recorder, and only then updates the match. The new state goes to the recorder, the trace and
 * the scene, and the result is read from the match after the loop.
 */
#include "match/runner/match_runner.h"

#include <memory>
#include <optional>
#include <vector>

#include "core/random_generator.h"
#include "input/board_keys.h"
#include "match/replay/replay_recorder.h"
#include "match/runner/cpu_headless.h"
#include "match/runner/headless_scene.h"
#include "match/rules/final_score.h"
#include "match/rules/source_keys.h"
#include "match/runner/match_trace.h"
#include "match/rules/state_hash.h"

namespace z3 {

HeadAnimationSet DefaultHeadAnimations() {
    return {{1, 2, 3, 4, 5}, {1200, 1200, 1500, 1500, 1500}};
}

namespace {

// Taps the rules make on a scripted board's keys (the mirror effect) reach it with the next
// frame's presses, as a tap on a player's key reaches his board through the game's key mapping.
struct ScriptedTaps {
    std::array<std::vector<Action>, 2> pending;

    // A computer's tap goes straight to its input, while a scripted board's waits in `pending`;
    // playerNumber counts from 1, so player 2 uses pending[1].
    static void Tap(void* user, PlayerBoard& board, Action action) {
        if (board.isComputer) {
            if (board.cpu.input) TapSourceKey(*board.cpu.input, board, action);
            return;
        }
        static_cast<ScriptedTaps*>(user)->pending[static_cast<std::size_t>(board.playerNumber - 1)].push_back(action);
    }
    void Deliver(Match& match) {
        for (std::size_t i = 0; i < 2; ++i) {
            for (Action a : pending[i]) match.boards[i].presses.Press(a);
            // Emptied once pressed, or the same taps would be pressed again every frame.
            pending[i].clear();
        }
    }
};

} // namespace

MatchRunResult RunMatch(MatchRunConfig& config) {
    // Must come before SetUp, which is handed this generator: the same seed then gives it the same
    // sequence.
    MatchRandom.Seed(config.seed);
    auto match = std::make_unique<Match>();
    for (int i = 0; i < 2; ++i) match->boards[static_cast<std::size_t>(i)].bonus.takeEveryBonus = config.takeEveryBonus[static_cast<std::size_t>(i)];
    // This writes into the caller's config, and the replay header below is built from the changed
    // setup.
    for (int i = 0; i < 2; ++i)
        if (config.setup.computer[static_cast<std::size_t>(i)]) config.setup.sourceKeys[static_cast<std::size_t>(i)] = ComputerSourceKeys(i);
    match->SetUp(config.setup, MatchRandom);
    auto computerKeys = std::make_unique<HeadlessComputerKeys>();
    if (config.setup.computer[0] || config.setup.computer[1]) computerKeys->Install(*match, config.localSeed.value_or(config.seed));
    for (std::uint32_t i = 0; i < config.localDraws; ++i) LocalRandom.Next();
    ScriptedTaps taps;
    // The match keeps a bare pointer to this local, so `taps` has to live as long as updates run.
    match->hooks.user = &taps;
    match->hooks.tapSourceKey = &ScriptedTaps::Tap;

    std::optional<HeadlessScene> scene;
    if (config.withScene) scene.emplace(*match);

    if (config.recorder) {
        ReplayFile header = ReplayHeaderFor(config.setup, config.seed);
        header.neutralMoods = !computerKeys->installed;
        header.takeEveryBonus = config.takeEveryBonus;
        config.recorder->Begin(std::move(header));
    }
    // The keys as the last update left them; the recorder's presses are found by comparing the
    // boards with these copies.
    std::array<ActionPresses, 2> held{match->boards[0].presses, match->boards[1].presses};

    MatchRunResult result;
    while (!match->matchOver && match->frames < config.maxFrames) {
        // Presses reach the boards once "PLAY!" has gone: none pile up during the start banner.
        if (match->startSignal) {
            for (int i = 0; i < 2; ++i)
                if (!config.setup.computer[static_cast<std::size_t>(i)]) config.scripts[static_cast<std::size_t>(i)].Feed(match->boards[static_cast<std::size_t>(i)]);
        }
        // Taps made during the previous update land here, before the recorder compares the keys,
        // so the replay includes them.
        taps.Deliver(*match);
        computerKeys->Feed(*match, config.stepMs);
        if (scene) scene->BeforeMatch(config.stepMs);
        if (config.recorder) {
            config.recorder->Frame(config.stepMs, {PressesTaken(held[0], match->boards[0].presses),
                                                   PressesTaken(held[1], match->boards[1].presses)});
        }
        match->Update(config.stepMs);
        // Copied after the update, so that whatever it changed in the keys does not count as a new
        // press.
        held = {match->boards[0].presses, match->boards[1].presses};
        if (config.recorder) config.recorder->AfterFrame(*match);
        if (config.trace) config.trace->Write(match->frames, HashMatchState(*match));
        if (scene) scene->AfterMatch();
    }

    if (config.recorder) result.replay = config.recorder->Finish(*match);
    result.finished = match->matchOver != 0;
    result.frames = match->frames;
    result.stateHash = HashMatchState(*match);
    result.bonusLaunched = match->bonusMatch.launched;
    const PlayerBoard& b1 = match->Board(1);
    const PlayerBoard& b2 = match->Board(2);
    result.scores = {b1.score, b2.score};
    result.levels = {b1.level, b2.level};
    // Equal won flags, both set or both clear, leave winner and winnerFinalScore at 0, as does
    // running out of frames.
    if (result.finished && b1.won != b2.won) {
        result.winner = b1.won ? 1 : 2;
        const PlayerBoard& w = match->Board(result.winner);
        result.winnerFinalScore = FinalScore(w.score, w.level, match->settings.gameLevel);
    }
    return result;
}

} // namespace z3
