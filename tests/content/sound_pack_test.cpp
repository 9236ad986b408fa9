// The pack's sound effects as the game loads them: every effect the tables name is there, decodes
// with the game's readers, is neither silent nor clipped, sits at the level of the others, and
// together they take every path of both readers.
#include "data/memory_file.h"
#include "sound/audio_sample.h"
#include "sound/sample_readers.h"
#include "content/synth_kit.h"
#include "pack_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace z3::content {
namespace {

// What each kind of effect may be: interface ticks are short and quieter, match events and
// jingles louder, voices may pause between words. Every effect starts at once (its sound within
// 20 ms of its first byte; the decoder of an MPEG stream adds its own fixed delay) and no quiet
// stretch inside it, or after it, runs longer than its kind allows.
struct EffectRole {
    const char* name;
    double longest;        // seconds of the whole effect
    double loudnessLow, loudnessHigh;
    double longestQuiet;   // seconds below -50 dBFS between its first and last sound
    double longestTail;    // seconds below -50 dBFS after its last sound
    double heardBelow;     // how far under its loudness (dB) its beginning is heard
    double rumble;         // the largest share of its energy under 100 Hz
};
// A listener hears a sound begin 30 dB under its loudest part; a spoken word may begin with a
// soft consonant ("Flint!"), heard 40 dB under its vowel. A tick is bright: a filter that runs
// away leaves a low blob in its place (CLICK once was one, 32 % under 100 Hz). Only an
// explosion is mostly rumble.
constexpr EffectRole kInterface{"interface", 0.6, 0.09, 0.2, 0.03, 0.1, 30, 0.15};
constexpr EffectRole kEvent{"event", 2.5, 0.15, 0.3, 0.15, 0.3, 30, 0.3};
constexpr EffectRole kBoom{"boom", 2.5, 0.15, 0.3, 0.15, 0.3, 30, 1.0};
constexpr EffectRole kVoice{"voice", 2.5, 0.15, 0.3, 0.35, 0.35, 40, 0.3};
constexpr double kStartWithin = 0.02;
constexpr double kMinusOneDbfs = 0.8913;

const EffectRole& RoleOf(const std::string& file) {
    for (const char* tick : {"CLICK.WAV", "MOVE.WAV", "ROTATE.WAV", "DROP.WAV", "MENUMOVE.WAV", "SELECT.WAV"})
        if (file == tick) return kInterface;
    for (const char* voice : {"LAUGH_", "SAD_", "NAME_"})
        if (file.starts_with(voice)) return kVoice;
    return file == "DETONATE.WAV" ? kBoom : kEvent;
}

struct Heard {
    double seconds = 0;
    double peak = 0;      // of full scale
    double loudness = 0;  // RMS of the loudest tenth of a second, of full scale
    double start = -1;    // seconds to the first 10 ms louder than `heardBelow` under its loudness
    double longestQuiet = 0, tail = 0; // seconds below -50 dBFS: inside, and after the last sound
    double rumble = 0;    // share of its energy under 100 Hz
};

Heard Listen(const AudioSample& s, double heardBelow) {
    const std::vector<double> v = SampleValues(s);
    Heard h;
    h.seconds = double(v.size()) / s.rate;
    const std::size_t window = std::max<std::size_t>(1, std::min<std::size_t>(v.size(), s.rate / 10));
    double sum = 0, best = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        h.peak = std::max(h.peak, std::abs(v[i]));
        sum += v[i] * v[i];
        if (i >= window) sum -= v[i - window] * v[i - window];
        best = std::max(best, sum);
    }
    h.loudness = std::sqrt(best / double(window));
    // 10 ms steps: where the sound begins, and the quiet stretches.
    const std::size_t step = std::max<std::size_t>(1, s.rate / 100);
    double quiet = 0;
    bool sounded = false;
    for (std::size_t from = 0; from < v.size(); from += step) {
        const std::size_t to = std::min(v.size(), from + step);
        double e = 0;
        for (std::size_t i = from; i < to; ++i) e += v[i] * v[i];
        const double rms = std::sqrt(e / double(to - from));
        if (h.start < 0 && rms > h.loudness * std::pow(10.0, -heardBelow / 20)) h.start = double(from) / s.rate;
        if (rms < 0.00316) {
            quiet += double(to - from) / s.rate;
        } else {
            if (sounded) h.longestQuiet = std::max(h.longestQuiet, quiet);
            sounded = true;
            quiet = 0;
        }
    }
    h.tail = quiet;
    // How much of it is a rumble under 100 Hz.
    Biquad low = Biquad::LowPass(s.rate, 100);
    Biquad low2 = Biquad::LowPass(s.rate, 100);
    double under = 0, all = 0;
    for (double x : v) {
        const double y = low2.Process(low.Process(x));
        under += y * y;
        all += x * x;
    }
    h.rumble = all > 0 ? under / all : 0;
    return h;
}

class SoundPack : public PackFixture {};

TEST_F(SoundPack, EveryEffectLoadsCleanAndLevelled) {
    std::set<std::string> layouts;
    std::set<int> mpegVersions; // 1, 2 and 25 for MPEG 2.5
    std::set<std::vector<std::uint8_t>> distinct;
    for (std::size_t i = 0; i < kSoundEffectCount; ++i) {
        const std::string path = "SON/" + tables_->sfxFileName[i];
        SCOPED_TRACE(path);
        auto bytes = Entry(path);
        ASSERT_TRUE(bytes.has_value()) << "effect " << i << " is not in the pack";
        EXPECT_TRUE(distinct.insert(*bytes).second) << "the same sound as another effect";
        MemoryFile file;
        file.Assign(*bytes, path);
        AudioSample sample;
        if (path.ends_with(".WAV")) {
            ASSERT_EQ(readWave(file, sample), 0);
            layouts.insert(std::string(sample.is16Bit() ? "16" : "8") + (sample.format & kSampleStereoMark ? " stereo" : " mono"));
        } else {
            ASSERT_TRUE(path.ends_with(".MP3"));
            auto decoded = decodeMpegAudio(file);
            ASSERT_TRUE(decoded.has_value());
            sample = std::move(*decoded);
            mpegVersions.insert(sample.rate >= 32000 ? 1 : sample.rate >= 16000 ? 2 : 25);
        }
        const std::string& name = tables_->sfxFileName[i];
        const EffectRole& role = RoleOf(name);
        const Heard h = Listen(sample, role.heardBelow);
        // The MPEG decoder's fixed delay: 529 samples of its filter bank and one granule of 576.
        const double delay = path.ends_with(".MP3") ? 1105.0 / sample.rate : 0.0;
        EXPECT_GT(h.seconds, 0.03);
        EXPECT_LT(h.seconds, role.longest) << role.name;
        EXPECT_GE(h.start, 0) << "silent";
        EXPECT_LE(h.start, kStartWithin + delay) << "starts late";
        EXPECT_LE(h.longestQuiet, role.longestQuiet) << "a silent stretch inside it";
        EXPECT_LE(h.tail, role.longestTail) << "a silent tail";
        EXPECT_LE(h.peak, kMinusOneDbfs) << "a peak above -1 dBFS";
        EXPECT_LE(h.rumble, role.rumble) << "a low blob";
        // Every effect at its kind's level: no effect drowns another.
        EXPECT_GT(h.loudness, role.loudnessLow) << role.name;
        EXPECT_LT(h.loudness, role.loudnessHigh) << role.name;
    }
    EXPECT_EQ(layouts, (std::set<std::string>{"8 mono", "8 stereo", "16 mono", "16 stereo"}));
    EXPECT_EQ(mpegVersions, (std::set<int>{1, 2, 25}));
}

TEST_F(SoundPack, CharactersSpeakLaughAndSighWithTheirOwnEffects) {
    for (std::size_t c = 0; c < kCharacterCount; ++c) {
        const auto file = [&](std::int32_t effect) {
            return effect >= 0 && std::size_t(effect) < kSoundEffectCount ? tables_->sfxFileName[std::size_t(effect)] : std::string();
        };
        EXPECT_TRUE(file(tables_->nameSfx[c]).starts_with("NAME_")) << "character " << c;
        EXPECT_TRUE(file(tables_->nameSfx[c]).ends_with(".MP3")) << "character " << c;
        EXPECT_TRUE(file(tables_->laughSfx[c]).starts_with("LAUGH_")) << "character " << c;
        EXPECT_TRUE(file(tables_->sadSfx[c]).starts_with("SAD_")) << "character " << c;
    }
}

} // namespace
} // namespace z3::content
