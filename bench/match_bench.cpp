// Simulated match frames per second: both boards fed by the default scripts at 16-ms frames, the
// rules, the clearing animations and the bursts, no drawing. realtime_ratio says how many times
// faster than a 60-frames-per-second game the match runs.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/random_generator.h"
#include "match/runner/input_script.h"
#include "match/rules/match.h"
#include "match/runner/match_runner.h"
#include "match/rules/state_hash.h"

namespace {

struct BenchMatch {
    std::unique_ptr<z3::Match> match;
    std::array<z3::InputScript, 2> scripts;
    std::uint32_t seed = 1;

    void Start() {
        z3::MatchRandom.Seed(seed++);
        match = std::make_unique<z3::Match>();
        z3::MatchSetup setup;
        setup.heads = {z3::DefaultHeadAnimations(), z3::DefaultHeadAnimations()};
        match->SetUp(setup, z3::MatchRandom);
        for (int i = 0; i < 2; ++i) scripts[static_cast<std::size_t>(i)] = *z3::ParseInputScript(z3::kDefaultScripts[i]).script;
        while (!match->startSignal) match->Update(16);  // the start banner is no play
    }
    void Frame() {
        for (int i = 0; i < 2; ++i) scripts[static_cast<std::size_t>(i)].Feed(match->boards[static_cast<std::size_t>(i)]);
        match->Update(16);
    }
};

void BM_MatchFrames(benchmark::State& state) {
    BenchMatch m;
    m.Start();
    for (auto _ : state) {
        if (m.match->matchOver) {
            state.PauseTiming();
            m.Start();
            state.ResumeTiming();
        }
        m.Frame();
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["realtime_ratio"] = benchmark::Counter(static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MatchFrames);

// The same frames with the per-frame state hash that a --trace run adds.
void BM_MatchFramesTraced(benchmark::State& state) {
    BenchMatch m;
    m.Start();
    std::uint64_t sink = 0;
    for (auto _ : state) {
        if (m.match->matchOver) {
            state.PauseTiming();
            m.Start();
            state.ResumeTiming();
        }
        m.Frame();
        sink ^= z3::HashMatchState(*m.match);
    }
    benchmark::DoNotOptimize(sink);
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["realtime_ratio"] = benchmark::Counter(static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MatchFramesTraced);

} // namespace

BENCHMARK_MAIN();
