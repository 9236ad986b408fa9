// Replays: how small a minute of match is on disk, and how long a seek to the end of a long match
// takes (the rules played from the start without drawing, as the watch screen seeks).
// bytes_per_minute is the file size over the match's length (bytes_per_minute_60hz with the frame
// lengths of a real display); the seek time is the benchmark's
// time per iteration, and seconds_per_match_minute scales it to a minute of match.
#include <benchmark/benchmark.h>

#include "match/replay/replay_file.h"
#include "match/replay/replay_player.h"
#include "match/replay/replay_recorder.h"
#include "match/runner/match_runner.h"

namespace {

// The computer on both boards at VERY EASY with the level limit: a match of about eight minutes.
const z3::ReplayFile& LongMatch() {
    static const z3::ReplayFile replay = [] {
        z3::MatchRunConfig config;
        config.seed = 4;
        config.maxFrames = 60000;
        config.setup.heads = {z3::DefaultHeadAnimations(), z3::DefaultHeadAnimations()};
        config.setup.characters = {2, 2};
        config.setup.computer = {true, true};
        config.setup.settings.levelLimit = true;
        z3::ReplayRecorder recorder;
        config.recorder = &recorder;
        return z3::RunMatch(config).replay;
    }();
    return replay;
}

void BM_ReplaySeekToEnd(benchmark::State& state) {
    const z3::ReplayFile& replay = LongMatch();
    z3::ReplayPlayer player(replay);
    for (auto _ : state) {
        player.SeekTo(0);
        player.SeekTo(replay.Frames());
        benchmark::DoNotOptimize(player.Current().frames);
    }
    const double minutes = static_cast<double>(replay.LengthMs()) / 60000.0;
    const double bytes = static_cast<double>(z3::EncodeReplay(replay).size());
    state.counters["match_minutes"] = minutes;
    state.counters["frames"] = replay.Frames();
    state.counters["bytes_per_minute"] = bytes / minutes;
    // The same match as a real display plays it: 16 and 17 ms frames in turn, and now and then a
    // long one.
    z3::ReplayFile display = replay;
    for (std::size_t i = 0; i < display.deltas.size(); ++i) display.deltas[i] = i % 97 == 0 ? 33 : i % 3 == 0 ? 16 : 17;
    state.counters["bytes_per_minute_60hz"] = static_cast<double>(z3::EncodeReplay(display).size()) / (static_cast<double>(display.LengthMs()) / 60000.0);
    state.counters["seconds_per_match_minute"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * minutes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReplaySeekToEnd)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
