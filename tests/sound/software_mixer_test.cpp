/*
 * Checks the software mixer by rendering short buffers and comparing them with amplitudes worked
 * out by hand. MixerRig opens a SoftwareMixer with its voices, play sets up and starts one of
 * them, and render pulls bytes through fill, so a test sees the exact output frames. The samples
 * are constant or a ramp in most tests, which makes level, position and end readable from the
 * output. The last test opens its own mixer, because it needs 44100 Hz and a timer callback that
 * starts the voice during fill.
 */
#include "sound/audio_error.h"
#include "sound/software_mixer.h"
#include "sound_fixtures.h"

#include <gtest/gtest.h>

namespace z3 {
namespace {

using test::AsInt16;
using test::MakeSample8;

constexpr std::uint16_t kRate = 8000;

// A mixer with the given output format and voices, rendering one frame per sample step when a
// voice's frequency equals the output rate.
struct MixerRig {
    // The device is opened before its voices. The checks are EXPECT and not ASSERT because a fatal
    // gtest check returns from the function, which does not compile in a constructor.
    explicit MixerRig(std::uint16_t format, int voices = 4) {
        AudioDeviceRequest request{0, format, kRate};
        EXPECT_EQ(mixer.open(request), kAudioOk);
        EXPECT_EQ(mixer.openVoices(voices), kAudioOk);
    }
    // Frequency, volume and panning are set on each call, so the result does not rest on what
    // primeVoice leaves in the voice. A failed ASSERT leaves only play, not the test that called
    // it.
    void play(int voice, const AudioSample& sample, int volume = 64, int panning = 128) {
        ASSERT_EQ(mixer.primeVoice(voice, sample), kAudioOk);
        ASSERT_EQ(mixer.setVoiceFrequency(voice, kRate), kAudioOk);
        ASSERT_EQ(mixer.setVoiceVolume(voice, volume), kAudioOk);
        ASSERT_EQ(mixer.setVoicePanning(voice, panning), kAudioOk);
        ASSERT_EQ(mixer.startVoice(voice), kAudioOk);
    }
    // The size is in bytes: a frame takes 1 byte in 8-bit mono, 2 in 16-bit mono and 4 in 16-bit
    // stereo.
    std::vector<std::uint8_t> render(std::size_t bytes) {
        std::vector<std::uint8_t> out(bytes);
        mixer.fill(out.data(), out.size());
        return out;
    }
    SoftwareMixer mixer;
};

TEST(SoftwareMixer, VoiceCallsCheckHandlesAndRanges) {
    MixerRig rig(kFormat16Bit, 2);
    SoftwareMixer& m = rig.mixer;
    struct Case { const char* what; int code; };
    // The calls run in the order listed, since a braced list is evaluated from left to right, and
    // their results are compared afterwards. Handles run from 1 to the number of voices opened,
    // here 2.
    const Case cases[] = {
        {"511 Hz", m.setVoiceFrequency(1, 511)},
        {"512 Hz", m.setVoiceFrequency(1, 512)},
        {"524800 Hz", m.setVoiceFrequency(1, 524800)},
        {"524801 Hz", m.setVoiceFrequency(1, 524801)},
        {"volume 64", m.setVoiceVolume(1, 64)},
        {"volume 65", m.setVoiceVolume(1, 65)},
        {"volume -1", m.setVoiceVolume(1, -1)},
        {"panning 255", m.setVoicePanning(2, 255)},
        {"panning 256", m.setVoicePanning(2, 256)},
        {"handle 0", m.startVoice(0)},
        {"handle past the count", m.stopVoice(3)},
        {"timer 31", m.setTimerRate(31)},
        {"timer 255", m.setTimerRate(255)},
        {"timer 256", m.setTimerRate(256)},
        {"33 voices", m.openVoices(33)},
    };
    // 0 is success, 1 a handle outside the open voices, 2 a value out of range. So 512 and 524800
    // Hz are the outermost frequencies accepted, 64 is the highest volume, and 255 the highest
    // panning and timer rate.
    const int expected[] = {2, 0, 0, 2, 0, 2, 2, 0, 2, 1, 1, 2, 0, 2, 2};
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].code, expected[i]) << cases[i].what;

    // Opens two voices again after the refused request for 33, so that what follows does not
    // depend on the state that call left.
    ASSERT_EQ(m.openVoices(2), kAudioOk);
    AudioSample sample = MakeSample8(std::vector<int>(10, 1));
    ASSERT_EQ(m.primeVoice(1, sample), kAudioOk);
    EXPECT_EQ(m.setVoicePosition(1, 9), kAudioOk);
    EXPECT_EQ(m.setVoicePosition(1, 10), kAudioInvalidParameter) << "the position must stay before the end";
    ASSERT_EQ(m.setVoiceFrequency(1, 22050), kAudioOk);
    std::uint32_t hertz = 0;
    ASSERT_EQ(m.getVoiceFrequency(1, hertz), kAudioOk);
    // The frequency may come back slightly rounded, so a difference of 2 Hz is allowed.
    EXPECT_NEAR(hertz, 22050u, 2u);
}

TEST(SoftwareMixer, UnloopedSampleStopsExactlyAtItsEnd) {
    MixerRig rig(kFormat16Bit);
    AudioSample sample = MakeSample8(std::vector<int>(100, 64));
    rig.play(1, sample);
    // 300 bytes are 150 mono frames, 50 more than the sample has, so the stop falls inside the
    // buffer.
    auto out = AsInt16(rig.render(2 * 150));
    // Mono: level 32 of 64 at half the mixing level 96: 64 × 32 × 48 / 16.
    for (std::size_t i = 0; i < 100; ++i) ASSERT_EQ(out[i], 64 * 32 * 48 / 16) << i;
    for (std::size_t i = 100; i < 150; ++i) ASSERT_EQ(out[i], 0) << i;
    bool stopped = false;
    ASSERT_EQ(rig.mixer.getVoiceStatus(1, stopped), kAudioOk);
    EXPECT_TRUE(stopped);
}

TEST(SoftwareMixer, LoopsWrapAndPingPongTurnsAtTheLoopPoints) {
    // Sample value i × 8 at index i, so the output tells which index was played.
    std::vector<int> ramp(16);
    for (int i = 0; i < 16; ++i) ramp[std::size_t(i)] = i * 8;
    // Output step from one index to the next: 8 × 32 × 48 / 16 = 768. Index 5 holds 40, plays as
    // 3840 and divides back to 5.
    const int unit = 8 * 32 * 48 / 16;

    struct Case { const char* name; std::uint16_t format; std::vector<int> expected; };
    // The loop covers indexes 4 to 11, as the loop end 12 is exclusive. Both lists hold 28 frames:
    // forward goes from 0 to 11 and then twice from 4 to 11, while ping-pong runs back from 11 to
    // 4 and up again, so 11 and 4 sound twice in a row at the turns.
    std::vector<int> forward, pingPong;
    for (int i = 0; i < 12; ++i) forward.push_back(i);
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 4; i < 12; ++i) forward.push_back(i);
    for (int i = 0; i < 12; ++i) pingPong.push_back(i);
    for (int i = 11; i >= 4; --i) pingPong.push_back(i);
    for (int i = 4; i < 12; ++i) pingPong.push_back(i);
    const Case cases[] = {
        {"looped", kSampleLooped, forward},
        {"ping-pong", kSampleLooped | kSamplePingPong, pingPong},
    };
    for (const Case& c : cases) {
        MixerRig rig(kFormat16Bit);
        AudioSample sample = MakeSample8(ramp, c.format, 4, 12);
        rig.play(1, sample);
        auto out = AsInt16(rig.render(2 * c.expected.size()));
        std::vector<int> played;
        for (auto v : out) played.push_back(v / unit);
        EXPECT_EQ(played, c.expected) << c.name;
    }
}

TEST(SoftwareMixer, ClipsInsteadOfWrapping) {
    MixerRig rig(kFormat16Bit | kFormatStereo);
    AudioSample high = MakeSample8(std::vector<int>(8, 127));
    AudioSample low = MakeSample8(std::vector<int>(8, -128));
    // Two loud voices on the left, two on the right in the other direction.
    rig.play(1, high, 64, 0);
    rig.play(2, high, 64, 0);
    rig.play(3, low, 64, 255);
    rig.play(4, low, 64, 255);
    // Each high voice adds 127 × 32 × 96 / 16 = 24384 on the left and each low one takes 768 off,
    // which sums to 47232. Wrapped into 16 bits that would read -18304.
    auto out = AsInt16(rig.render(4 * 4));
    for (std::size_t frame = 0; frame < 4; ++frame) {
        EXPECT_EQ(out[2 * frame], 32767);
        EXPECT_EQ(out[2 * frame + 1], -32768);
    }
}

TEST(SoftwareMixer, MonoEightBitAndStereoOutput) {
    // Only four samples long, so the 8-bit block can also look at what follows the end. The stereo
    // blocks mix at level 96, the mono one at half of it, 48.
    AudioSample sample = MakeSample8(std::vector<int>(4, 64));
    {
        MixerRig rig(kFormatStereo | kFormat16Bit);
        rig.play(1, sample, 64, 0);
        auto out = AsInt16(rig.render(4));
        EXPECT_EQ(out[0], 64 * 32 * 96 / 16) << "full left";
        EXPECT_EQ(out[1], 0);
    }
    {
        MixerRig rig(kFormatStereo | kFormat16Bit);
        rig.play(1, sample, 64, 255);
        auto out = AsInt16(rig.render(4));
        // The shares of both sides add up to 32, so 384 here and 11904 on the right make the 12288
        // of a voice at full left.
        EXPECT_EQ(out[0], 64 * 1 * 96 / 16) << "right gets 255 × 32 / 256 = 31 of 32";
        EXPECT_EQ(out[1], 64 * 31 * 96 / 16);
    }
    {
        MixerRig rig(0); // 8-bit mono
        rig.play(1, sample);
        auto out = rig.render(6);
        // 6144 shifted down by 8 bits is 24, and adding 128 moves it to the unsigned range: 152.
        EXPECT_EQ(out[0], ((64 * 32 * 48 / 16) >> 8) + 128);
        EXPECT_EQ(out[4], 128) << "silence after the end is the unsigned midpoint";
    }
}

TEST(SoftwareMixer, SixteenBitDataIsMixedByItsHighByte) {
    MixerRig rig(kFormat16Bit);
    AudioSample s;
    // Length counts bytes, so two 16-bit samples make 4. Length and format are set before
    // createAudioData, and the samples are in place before writeAudioData, the same order as in
    // MakeSample8.
    s.length = 4;
    s.format = kSample16Bit;
    createAudioData(s);
    // Two samples: 0x40FF and 0xC000 (high bytes 64 and -64).
    const std::uint8_t bytes[] = {0xFF, 0x40, 0x00, 0xC0};
    std::copy(std::begin(bytes), std::end(bytes), s.data.begin());
    writeAudioData(s);
    rig.play(1, s);
    auto out = AsInt16(rig.render(2 * 3));
    // 0x40FF must sound just like 0x4000: its low byte adds nothing to 6144.
    EXPECT_EQ(out[0], 64 * 32 * 48 / 16);
    EXPECT_EQ(out[1], -64 * 32 * 48 / 16);
    EXPECT_EQ(out[2], 0);
}

TEST(SoftwareMixer, TicksFallOnSixtyFourFrameBoundariesAtTheTimerRate) {
    SoftwareMixer mixer;
    AudioDeviceRequest request{0, kFormat16Bit | kFormatStereo, 44100};
    ASSERT_EQ(mixer.open(request), kAudioOk);
    ASSERT_EQ(mixer.openVoices(1), kAudioOk);
    // The tick starts a voice; the frame where sound begins shows where the tick fell.
    AudioSample sample = MakeSample8(std::vector<int>(4, 100), kSampleLooped, 0, 4);
    ASSERT_EQ(mixer.primeVoice(1, sample), kAudioOk);
    ASSERT_EQ(mixer.setVoiceFrequency(1, 44100), kAudioOk);
    ASSERT_EQ(mixer.setVoiceVolume(1, 64), kAudioOk);
    int ticks = 0;
    // Runs from inside fill while it renders. The second tick starts the voice, since a first tick
    // at frame 0 would leave no silence to measure.
    mixer.setTimerCallback([&] {
        ++ticks;
        if (ticks == 2) mixer.startVoice(1);
    });
    ASSERT_EQ(mixer.setTimerRate(125), kAudioOk);
    // 44100 × 5 / 250 = 882 frames, where 250 is twice the timer rate. As 882 is no multiple of
    // 64, the tick has to move to a boundary.
    EXPECT_EQ(mixer.samplesPerTick(), 44100u * 5 / 250);
    std::vector<std::uint8_t> out(44100 * 4);
    mixer.fill(out.data(), out.size());
    EXPECT_NEAR(ticks, 50, 1) << "125 BPM is 50 ticks a second";
    auto values = AsInt16(out);
    // Looks at the left values only. Should the voice never sound, the count ends at 44100, which
    // leaves 4 when divided by 64 and fails the last check.
    std::size_t first = 0;
    while (first < values.size() / 2 && values[2 * first] == 0) ++first;
    EXPECT_GT(first, 0u);
    EXPECT_EQ(first % 64, 0u) << "the second tick fell on frame " << first;
}

} // namespace
} // namespace z3
