// How many seconds of a busy 16-channel module the player and mixer render per CPU second, at
// 44 100 Hz stereo into memory. The "x_realtime" counter is that ratio: 1 is just fast enough.
#include "../tests/sound/xm_builder.h"
#include "data/memory_file.h"
#include "sound/audio_output.h"
#include "sound/module_player.h"
#include "sound/music_module.h"
#include "sound/sound_system.h"

#include <benchmark/benchmark.h>

namespace {

// Builds a one-pattern module in memory whose 64 rows keep every channel supplied with notes or
// effects, staggered so the work is spread over the rows.
z3::test::XmModule BusyModule(std::uint16_t channels) {
    using namespace z3::test;
    XmModule xm;
    xm.channels = channels;
    xm.speed = 3;
    xm.patterns[0].rows = 64;
    XmInstrument ins;
    XmSample s;
    // A sawtooth between -100 and 99: i = 28 gives 196 - 100 = 96, and i = 29 wraps to 3 - 100 =
    // -97.
    for (int i = 0; i < 256; ++i) s.values.push_back(static_cast<std::int16_t>((i * 7 % 200) - 100));
    s.type = 1;
    // 32 + 224 = 256, so the loop ends exactly at the last sample value; change these along with
    // the sample's length.
    s.loopStart = 32;
    s.loopLength = 224;
    ins.samples.push_back(s);
    ins.volume.points = {{0, 64}, {30, 40}, {60, 50}};
    ins.volume.flags = 1 | 4;
    ins.volume.loopStart = 1;
    ins.volume.loopEnd = 2;
    ins.vibratoDepth = 3;
    ins.vibratoRate = 10;
    xm.instruments.push_back(ins);
    for (std::size_t row = 0; row < 64; ++row)
        for (std::size_t c = 0; c < channels; ++c) {
            // With 16 channels, two start a note on each row and two others take the effect-only
            // cell below. Notes stay within 37 to 72: row 3, channel 5 gives 37 + 28 % 36 = 65.
            if ((row + c) % 8 == 0) xm.cell(0, row, c) = {static_cast<std::uint8_t>(37 + (c * 5 + row) % 36), 1, 0x40, 4, 0x36};
            else if ((row + c) % 8 == 4) xm.cell(0, row, c) = {0, 0, 0, 10, 0x01};
        }
    return xm;
}

void BM_MixSixteenChannelModule(benchmark::State& state) {
    using namespace z3;
    registerDrivers();
    AudioDeviceRequest request{kSilentDevice, kFormat16Bit | kFormatStereo, 44100};
    if (openAudio(request) != 0) {
        state.SkipWithError("cannot open the silent device");
        return;
    }
    MemoryFile file;
    file.Assign(BusyModule(16).Build(), "BENCH.XM");
    std::unique_ptr<MusicModule> module;
    loadModule(file, module);
    setGameChannelPanning(*module);
    openVoices(16);
    playModule();
    // 44,100 frames of two 16-bit channels, 4 bytes each, make one second; x_realtime is only
    // right while this matches the requested format.
    std::vector<std::uint8_t> second(44100 * 4);
    for (auto _ : state) {
        renderAudio(second.data(), second.size());
        benchmark::DoNotOptimize(second.data());
    }
    // One iteration is one second of sound.
    state.counters["x_realtime"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    stopModule();
    closeVoices();
    freeModule(module);
    closeAudio();
}
BENCHMARK(BM_MixSixteenChannelModule)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
