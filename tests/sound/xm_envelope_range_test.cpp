// Envelope heights beyond 0..64 only come from damaged modules; the loader brings them into range
// so that the player's envelope arithmetic never leaves its bounds.
#include "data/memory_file.h"
#include "sound/audio_error.h"
#include "sound/audio_output.h"
#include "sound/module_player.h"
#include "sound/music_module.h"
#include "xm_builder.h"

#include <gtest/gtest.h>

namespace z3 {
namespace {

int Load(const test::XmModule& xm, std::unique_ptr<MusicModule>& module) {
    MemoryFile file;
    file.Assign(xm.Build(), "ENVELOPE.XM");
    return loadModule(file, module);
}

TEST(XmEnvelopeRange, HeightsBeyondTheTopAreBroughtToItAndTheRestKept) {
    struct Case {
        std::uint16_t stored, loaded;
    };
    constexpr Case kCases[] = {{0, 0}, {32, 32}, {64, 64}, {65, 64}, {0x8000, 64}, {0xFFFF, 64}};
    test::XmModule xm;
    test::XmInstrument ins = test::SimpleInstrument();
    for (std::uint16_t i = 0; i < std::size(kCases); ++i) {
        ins.volume.points.push_back({std::uint16_t(i * 10), kCases[i].stored});
        ins.panning.points.push_back({std::uint16_t(i * 1000), kCases[i].stored});
    }
    xm.instruments.push_back(ins);
    std::unique_ptr<MusicModule> module;
    ASSERT_EQ(Load(xm, module), kAudioOk);
    const ModuleInstrument& loaded = module->instruments[0];
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        EXPECT_EQ(loaded.volumeEnvelope.points[i].y, kCases[i].loaded) << "volume point " << i;
        EXPECT_EQ(loaded.panningEnvelope.points[i].y, kCases[i].loaded) << "panning point " << i;
        EXPECT_EQ(loaded.panningEnvelope.points[i].x, i * 1000) << "ticks are not heights: kept";
    }
    freeModule(module);
}

// The shape of the fuzzing finding: a held note sits on a sustained panning point far above the
// top. Brought to the top, the point swings a note panned half left by its full swing, to the
// centre; read as it stood, the arithmetic overflowed and the note went anywhere.
TEST(XmEnvelopeRange, ASustainedPointFarAboveTheTopSwingsLikeTheTop) {
    test::XmModule xm;
    xm.channels = 1;
    xm.speed = 1;
    test::XmInstrument ins = test::SimpleInstrument(4000, 64, true);
    ins.samples[0].panning = 64;
    ins.panning.points = {{0, 0xFFFF}, {10, 32}};
    ins.panning.sustain = 0;
    ins.panning.flags = kEnvelopeOn | kEnvelopeSustain;
    xm.instruments.push_back(ins);
    xm.cell(0, 0, 0) = {49, 1, 0, 0, 0};
    std::unique_ptr<MusicModule> module;
    ASSERT_EQ(Load(xm, module), kAudioOk);
    ASSERT_EQ(openVoices(1), kAudioOk); // no device: the silent voices are enough for the player
    ASSERT_EQ(playModule(), kAudioOk);
    for (int tick = 0; tick < 3; ++tick) playerTick();
    EXPECT_EQ(modulePlayerState().channels[0].finalPanning, 128);
    stopModule();
    freeModule(module);
    closeVoices();
}

} // namespace
} // namespace z3
