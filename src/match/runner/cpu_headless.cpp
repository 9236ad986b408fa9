/*
 * Lets the computer play without the game's own input loop, and runs series of such matches.
 * Install prepares the key records once; Feed then turns each frame's taps into board presses and
 * does nothing until Install has run. RunTournament only repeats RunMatch with rising seeds and
 * adds up the results.
 */
#include "match/runner/cpu_headless.h"

#include "core/random_generator.h"
#include "input/board_keys.h"
#include "match/computer/cpu_step.h"
#include "match/rules/match.h"
#include "match/runner/match_runner.h"
#include "match/rules/source_keys.h"

namespace z3 {

void HeadlessComputerKeys::Install(Match& match, std::uint32_t seed) {
    input.ResetAll();
    // Latches source and action keys alike, after the reset that would otherwise undo it. A code
    // of 0 means the board has no such key and is skipped.
    for (const PlayerBoard& b : match.boards)
        for (KeyCode k : {b.sourceKeys.left, b.sourceKeys.right, b.sourceKeys.permute, b.sourceKeys.down,
                          b.actionKeys.left, b.actionKeys.right, b.actionKeys.permute, b.actionKeys.down})
            if (k) input.SetLatched(k, true);
    LocalRandom.Seed(seed);
    InstallComputerPlayer(match, input);
    installed = true;
}

void HeadlessComputerKeys::Feed(Match& match, std::uint32_t stepMs) {
    if (!installed) return;
    PlayerBoard& b1 = match.Board(1);
    PlayerBoard& b2 = match.Board(2);
    // Must come before the pull, because it is what turns taps on source keys into presses on
    // action keys.
    MapMatchKeys(input, {b1.sourceKeys, b1.actionKeys}, {b2.sourceKeys, b2.actionKeys}, stepMs);
    // Only computer boards are pulled, so presses given to the other board by other means are left
    // alone.
    for (PlayerBoard* b : {&b1, &b2})
        if (b->isComputer) PullActionPresses(input, *b);
}

TournamentResult RunTournament(const MatchRunConfig& base, int matches) {
    TournamentResult t;
    for (int i = 0; i < matches; ++i) {
        MatchRunConfig config = base;
        config.seed = base.seed + static_cast<std::uint32_t>(i);
        // Drops the caller's trace, so that the matches do not all write into the same one.
        config.trace = nullptr;
        const MatchRunResult r = RunMatch(config);
        ++t.matches;
        if (!r.finished) ++t.unfinished;
        // The winner is used as an index, so it must be 0 for nobody, 1 or 2.
        ++t.wins[static_cast<std::size_t>(r.winner)];
        t.totalFrames += r.frames;
        for (std::size_t code = 1; code < r.bonusLaunched.size(); ++code) {
            const int family = BonusFamily(static_cast<int>(code));
            if (family >= 0) t.launchedPerFamily[static_cast<std::size_t>(family)] += r.bonusLaunched[code];
        }
    }
    return t;
}

} // namespace z3
