// Loops that end inside their sample, as most instruments' do: the loader must keep both loop
// points where the file puts them, and the mixer must carry a step's overshoot past the loop end
// into the loop.
#include "data/memory_file.h"
#include "sound/audio_error.h"
#include "sound/music_module.h"
#include "sound/software_mixer.h"
#include "sound_fixtures.h"
#include "xm_builder.h"

#include <gtest/gtest.h>

namespace z3 {
namespace {

TEST(LoopInsideSample, TheLoaderKeepsBothLoopPointsInsideTheSample) {
    struct Case {
        const char* name;
        bool sixteenBit;
        std::uint8_t type;
        std::uint32_t loopStart, loopLength;
        std::uint16_t format;
    };
    const Case cases[] = {
        {"forward, 8 bits", false, 1, 4, 8, kSampleLooped},
        {"ping-pong, 8 bits", false, 2, 4, 8, kSampleLooped | kSamplePingPong},
        {"forward, 16 bits", true, 1, 4, 8, kSampleLooped | kSample16Bit},
        {"forward from the first value", false, 1, 0, 5, kSampleLooped},
        {"forward up to the last value", false, 1, 9, 11, kSampleLooped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::XmModule xm;
        test::XmInstrument ins;
        test::XmSample s;
        for (int i = 0; i < 20; ++i) s.values.push_back(static_cast<std::int16_t>((c.sixteenBit ? 1000 : 3) * (i + 1)));
        s.sixteenBit = c.sixteenBit;
        s.type = c.type;
        s.loopStart = c.loopStart;
        s.loopLength = c.loopLength;
        ins.samples = {s};
        xm.instruments.push_back(ins);
        MemoryFile file;
        file.Assign(xm.Build(), "LOOP.XM");
        std::unique_ptr<MusicModule> module;
        ASSERT_EQ(loadModule(file, module), kAudioOk);
        const AudioSample& a = module->instruments[0].samples[0].sample;
        const std::uint32_t width = c.sixteenBit ? 2 : 1;
        EXPECT_EQ(a.length, 20 * width);
        EXPECT_EQ(a.format, c.format);
        EXPECT_EQ(a.loopStart, c.loopStart * width);
        EXPECT_EQ(a.loopEnd, (c.loopStart + c.loopLength) * width);
        // The values up to the loop end are the file's (its differences summed), and the bytes
        // after it repeat the loop's start, for the mixer's step across the seam.
        if (!c.sixteenBit) {
            for (std::uint32_t i = 0; i < a.loopEnd; ++i) EXPECT_EQ(a.data[i], 3 * (i + 1)) << "value " << i;
            EXPECT_EQ(a.data[a.loopEnd], a.data[a.loopStart]);
        }
        freeModule(module);
    }
}

// A step of one and a half samples overshoots the loop end by half a sample or a whole one; the
// overshoot goes on from the loop start, as it would in a longer sample.
TEST(LoopInsideSample, TheMixerCarriesTheOvershootIntoTheLoop) {
    constexpr std::uint16_t kRate = 8000;
    std::vector<int> ramp(16);
    for (int i = 0; i < 16; ++i) ramp[std::size_t(i)] = i * 8;
    const int unit = 8 * 32 * 48 / 16;  // one index step in the output, as in the mixer's loop table

    SoftwareMixer mixer;
    AudioDeviceRequest request{0, kFormat16Bit, kRate};
    ASSERT_EQ(mixer.open(request), kAudioOk);
    ASSERT_EQ(mixer.openVoices(1), kAudioOk);
    AudioSample sample = test::MakeSample8(ramp, kSampleLooped, 4, 12);
    ASSERT_EQ(mixer.primeVoice(1, sample), kAudioOk);
    ASSERT_EQ(mixer.setVoiceFrequency(1, kRate * 3 / 2), kAudioOk);
    ASSERT_EQ(mixer.setVoiceVolume(1, 64), kAudioOk);
    ASSERT_EQ(mixer.setVoicePanning(1, 128), kAudioOk);
    ASSERT_EQ(mixer.startVoice(1), kAudioOk);

    std::vector<int> expected;
    for (int halves = 0; expected.size() < 40; halves += 3) {
        if (halves >= 24) halves -= 16;  // 12 samples: back by the loop's 8
        expected.push_back(halves / 2);
    }
    std::vector<std::uint8_t> out(2 * expected.size());
    mixer.fill(out.data(), out.size());
    std::vector<int> played;
    for (auto v : test::AsInt16(out)) played.push_back(v / unit);
    EXPECT_EQ(played, expected);
}

} // namespace
} // namespace z3
