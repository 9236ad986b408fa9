// A rollback of 8 frames in a busy match: restore the snapshot of the frame before, then play the
// 8 frames again as a rollback does (a snapshot before each, the state hash after each). The
// match is busy: both boards stacked high with junk sent across, every bonus at the start and
// taken whenever offered. The time per iteration is the time per rollback, the figure to hold
// under 0.5 ms; the plain 8 frames beside it show what the snapshots and hashes add.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/random_generator.h"
#include "match/rules/match.h"
#include "match/rules/rule_snapshot.h"
#include "match/rules/state_hash.h"
#include "match/runner/input_script.h"
#include "match/runner/match_runner.h"

namespace {

constexpr int kDepth = 8;
constexpr std::uint32_t kFrameMs = 16;

int FilledCells(const z3::PlayerBoard& b) {
    int n = 0;
    for (const auto& cell : b.playfield.cells) n += cell.has_value();
    return n;
}

// The match after it has got busy: pieces fall where they fall, and bonuses fly.
std::unique_ptr<z3::Match> BusyMatch() {
    z3::MatchRandom.Seed(17);
    auto match = std::make_unique<z3::Match>();
    z3::MatchSetup setup;
    setup.heads = {z3::DefaultHeadAnimations(), z3::DefaultHeadAnimations()};
    setup.settings.allBonusAtStart = true;
    for (z3::PlayerBoard& b : match->boards) b.bonus.takeEveryBonus = true;
    match->SetUp(setup, z3::MatchRandom);
    std::array<z3::InputScript, 2> scripts;
    for (std::size_t i = 0; i < 2; ++i) scripts[i] = *z3::ParseInputScript(z3::kDefaultScripts[i]).script;
    // Played with the runner's scripts until both boards are well filled and a bonus runs.
    for (int f = 0; f < 20000 && !match->matchOver; ++f) {
        if (match->startSignal)
            for (std::size_t i = 0; i < 2; ++i) scripts[i].Feed(match->boards[i]);
        match->Update(kFrameMs);
        const bool bonusRuns = match->boards[0].bonus.action.code != 0 || match->boards[1].bonus.action.code != 0;
        if (FilledCells(match->boards[0]) >= 28 && FilledCells(match->boards[1]) >= 28 && bonusRuns) break;
    }
    return match;
}

// rollbacks_per_frame: how many such rollbacks fit in one 16 ms displayed frame.
void Report(benchmark::State& state) {
    state.counters["rollbacks_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrameMs / 1000.0, benchmark::Counter::kIsRate);
}

void BM_Rollback8Frames(benchmark::State& state) {
    auto match = BusyMatch();
    z3::RuleSnapshotRing ring;
    ring.Save(*match);
    const std::uint64_t from = match->frames;
    std::uint64_t sink = 0;
    for (auto _ : state) {
        ring.Restore(from, *match);
        for (int i = 0; i < kDepth; ++i) {
            ring.Save(*match);
            match->Update(kFrameMs);
            sink ^= z3::HashMatchState(*match);
        }
    }
    benchmark::DoNotOptimize(sink);
    state.counters["cells_board1"] = FilledCells(match->boards[0]);
    state.counters["cells_board2"] = FilledCells(match->boards[1]);
    state.counters["bonus_running"] = match->boards[0].bonus.action.code != 0 || match->boards[1].bonus.action.code != 0;
    Report(state);
}
BENCHMARK(BM_Rollback8Frames);

// The same 8 frames without snapshots or hashes: the simulation alone.
void BM_Plain8Frames(benchmark::State& state) {
    auto match = BusyMatch();
    z3::RuleSnapshotRing ring;
    ring.Save(*match);
    const std::uint64_t from = match->frames;
    for (auto _ : state) {
        state.PauseTiming();
        ring.Restore(from, *match);
        state.ResumeTiming();
        for (int i = 0; i < kDepth; ++i) match->Update(kFrameMs);
    }
    Report(state);
}
BENCHMARK(BM_Plain8Frames);

// One snapshot and one restore.
void BM_SnapshotAndRestore(benchmark::State& state) {
    auto match = BusyMatch();
    z3::RuleSnapshot snapshot;
    for (auto _ : state) {
        z3::SaveRuleSnapshot(*match, snapshot);
        z3::RestoreRuleSnapshot(snapshot, *match);
    }
    state.counters["match_bytes"] = sizeof(z3::Match);
}
BENCHMARK(BM_SnapshotAndRestore);

} // namespace

BENCHMARK_MAIN();
