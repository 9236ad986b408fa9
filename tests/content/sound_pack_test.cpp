// The pack's sound effects as the game loads them: every effect the tables name is there, decodes
// with the game's readers, is neither silent nor clipped, sits at the level of the others, and
// together they take every path of both readers.
#include "data/memory_file.h"
#include "sound/audio_sample.h"
#include "sound/sample_readers.h"
#include "pack_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace z3::content {
namespace {

struct Heard {
    double seconds = 0;
    double peak = 0;      // of full scale
    double loudness = 0;  // RMS of the loudest tenth of a second, of full scale
};

Heard Listen(const AudioSample& s) {
    std::vector<double> v;
    if (s.is16Bit()) {
        for (std::uint32_t i = 0; i + 1 < s.length; i += 2) v.push_back(std::int16_t(s.data[i] | s.data[i + 1] << 8) / 32768.0);
    } else {
        for (std::uint32_t i = 0; i < s.length; ++i) v.push_back(std::int8_t(s.data[i]) / 128.0);
    }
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
        const Heard h = Listen(sample);
        EXPECT_GT(h.seconds, 0.03);
        EXPECT_LT(h.seconds, 2.5) << "an effect, not a song";
        EXPECT_LT(h.peak, 0.95) << "clipped or too close to it";
        // Every effect at one level, the clicks and ticks somewhat below: no effect drowns another.
        EXPECT_GT(h.loudness, 0.09);
        EXPECT_LT(h.loudness, 0.3);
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
