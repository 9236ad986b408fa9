// The computer opponent: how long one planning decision takes, and how well the characters play
// against each other in whole headless matches.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "core/random_generator.h"
#include "match/runner/cpu_headless.h"
#include "match/computer/cpu_planner.h"
#include "match/runner/match_runner.h"

namespace {

using namespace z3;

// A settled grid of random height per column, with some junk, as a board in mid-match looks.
PlannerInput RandomSituation(RandomGenerator& rng) {
    PlannerInput in;
    in.grid.fill(EmptyKind);
    for (int c = 0; c < kColumns; ++c) {
        const int h = static_cast<int>(rng.Next() % 10);
        for (int r = kRows - h; r < kRows; ++r) {
            const std::uint32_t k = rng.Next() % 7;
            in.grid[Cell(c, r)] = k < 5 ? static_cast<BlockKind>(k) : JunkBlock;
        }
    }
    for (auto& k : in.kinds) k = static_cast<BlockKind>(rng.Next() % 5);
    in.column = 2;
    in.pieceY = -kPieceHeight;
    in.mode = 1 + static_cast<int>(rng.Next() % 4);
    in.fallInterval = 58;
    in.delayBase = 500;
    in.delaySpread = 300;
    in.detonatorPattern = rng.Next() % 8 == 0 ? 3 : 0;
    return in;
}

// Microseconds per decision: the median and the worst over many situations.
void BM_PlanningDecision(benchmark::State& state) {
    RandomGenerator situations, choices;
    situations.Seed(1);
    choices.Seed(2);
    std::vector<PlannerInput> inputs;
    for (int i = 0; i < 2000; ++i) inputs.push_back(RandomSituation(situations));
    std::vector<double> micros;
    std::size_t i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(PlanPlacement(inputs[i++ % inputs.size()], choices));
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["worst_us"] = micros.back();
}
BENCHMARK(BM_PlanningDecision)->Iterations(20000);

int MatchesPerPairing() {
    const char* n = std::getenv("Z3_CPU_BENCH_MATCHES");
    const int v = n ? std::atoi(n) : 200;
    return v > 0 ? v : 200;
}

// Board 1 plays character a, board 2 character b, both by the computer, at game level 2.
void BM_Pairing(benchmark::State& state) {
    MatchRunConfig config;
    config.setup.settings.gameLevel = 2;
    config.setup.characters = {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    config.setup.computer = {true, true};
    config.setup.heads = {DefaultHeadAnimations(), DefaultHeadAnimations()};
    config.maxFrames = 400000;
    config.seed = 1000;
    TournamentResult t;
    for (auto _ : state) t = RunTournament(config, MatchesPerPairing());
    const double decided = std::max(1, t.wins[1] + t.wins[2]);
    state.counters["matches"] = t.matches;
    state.counters["board1_win_pct"] = 100.0 * t.wins[1] / decided;
    state.counters["board2_win_pct"] = 100.0 * t.wins[2] / decided;
    state.counters["nobody"] = t.wins[0];
    state.counters["avg_match_s"] = t.AverageSeconds(config.stepMs);
}
// BRAIN 12 (character 8) against BRAIN 2 (character 12) on either side, and character 8 against itself.
BENCHMARK(BM_Pairing)->Args({8, 12})->Args({12, 8})->Args({8, 8})->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
