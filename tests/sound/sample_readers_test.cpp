/*
 * Checks the sound file readers on files built in memory, where the right result can be worked out
 * by hand. Read and Decode wrap raw bytes in a MemoryFile and hand them to readWave or
 * decodeMpegAudio, while the loadWave and loadMpegAudio checks go through a path. The wave tests
 * compare length, format, rate, loop points and stored bytes, then the error code for input that
 * must be refused. The MPEG tests feed generated silent frames, so they judge rate, format and
 * size and not the sound itself.
 */
#include "data/byte_order.h"
#include "data/memory_file.h"
#include "sound/audio_error.h"
#include "sound/sample_readers.h"
#include "sound_fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace z3 {
namespace {

using test::WaveFile;
using test::WaveFormat;

// Gives the bytes a file name and passes them to readWave, whose result code goes back unchanged
// while sample receives the data.
int Read(const std::vector<std::uint8_t>& bytes, AudioSample& sample) {
    MemoryFile file;
    file.Assign(bytes, "TEST.WAV");
    return readWave(file, sample);
}

TEST(WaveReader, ReadsPcmSamples) {
    struct Case {
        const char* name;
        WaveFormat wave;
        std::uint32_t length;
        std::uint16_t format;
        std::vector<std::uint8_t> first; // the first data bytes as stored for the mixer
    };
    // Lengths count stored bytes, not frames. In the 16-bit stereo case the pairs 100, 300 and
    // -100, -300 average to 200 and -200, and -200 is stored as 0x38, 0xFF. In the 8-bit one 0x8A
    // and 0x9E become 10 and 30 once 128 is taken off, which averages to 20.
    const Case cases[] = {
        {"16-bit mono", {1, 1, 16, 22050, {0x34, 0x12, 0xFF, 0x7F}}, 4, kSample16Bit, {0x34, 0x12, 0xFF, 0x7F}},
        {"8-bit turns unsigned into signed", {1, 1, 8, 11025, {0x80, 0xFF, 0x00, 0x81}}, 4, 0, {0x00, 0x7F, 0x80, 0x01}},
        {"odd data chunk takes its pad byte", {1, 1, 8, 8000, {0x80, 0x80, 0x80}}, 4, 0, {0x00, 0x00, 0x00, 0x55 ^ 0x80}},
        // Two channels become one, their average, so that a stereo file keeps its pitch and length.
        {"16-bit stereo is averaged into one channel", {1, 2, 16, 44100, {100, 0, 44, 1, 0x9C, 0xFF, 0xD4, 0xFE}}, 4,
         kSample16Bit | kSampleStereoMark, {200, 0, 0x38, 0xFF}},
        {"8-bit stereo is averaged into one channel", {1, 2, 8, 22050, {0x8A, 0x9E, 0x76, 0x62, 0x80, 0x80}}, 3,
         kSampleStereoMark, {20, 256 - 20, 0}},
        {"unknown chunks are skipped", {1, 1, 8, 8000, {0x80, 0x90}, 0, true}, 2, 0, {0x00, 0x10}},
        {"data declared past the end of the file is cut", {1, 1, 8, 8000, {0x80, 0x80}, 1000}, 2, 0, {0x00, 0x00}},
    };
    for (const Case& c : cases) {
        AudioSample sample;
        ASSERT_EQ(Read(WaveFile(c.wave), sample), kAudioOk) << c.name;
        EXPECT_EQ(sample.length, c.length) << c.name;
        EXPECT_EQ(sample.format, c.format) << c.name;
        EXPECT_EQ(sample.rate, c.wave.rate) << c.name;
        EXPECT_EQ(sample.loopStart, 0u) << c.name;
        EXPECT_EQ(sample.loopEnd, 0u) << c.name;
        ASSERT_EQ(sample.data.size(), c.length + 4) << c.name;
        // Relies on the size check above, which ends the test before begin() plus the prefix
        // length could pass the end of the data.
        EXPECT_EQ(std::vector<std::uint8_t>(sample.data.begin(), sample.data.begin() + long(c.first.size())), c.first) << c.name;
        EXPECT_EQ(sample.data[c.length], 0) << c.name << ": guard bytes";
    }
}

TEST(WaveReader, RefusesWhatIsNotAPcmWaveFile) {
    WaveFormat floating{3, 1, 32, 44100, {0, 0, 0, 0}};
    auto noData = WaveFile({1, 1, 8, 8000, {}});
    noData.resize(noData.size() - 8); // drop the empty data chunk
    // The RIFF size shrinks with the file, so that the absent chunk is the only thing wrong: 38
    // bytes are left and the field becomes 30. That fits in the low byte, the only one rewritten.
    noData[4] = static_cast<std::uint8_t>(noData.size() - 8);
    auto notRiff = WaveFile({});
    notRiff[0] = 'X';
    const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
        {"floating point", WaveFile(floating)},
        {"no data chunk", noData},
        {"not RIFF", notRiff},
        {"too short", {'R', 'I', 'F', 'F'}},
    };
    for (const auto& [name, bytes] : cases) {
        AudioSample sample;
        sample.length = 99;
        int code = Read(bytes, sample);
        EXPECT_EQ(code, kAudioBadFileFormat) << name;
        EXPECT_STREQ(errorText(code), "Bad file format") << name;
        EXPECT_TRUE(sample.data.empty()) << name << ": nothing half-made is left";
    }
    // The path version reports a file it cannot find as kAudioFileNotFound, not as a bad format.
    AudioSample sample;
    EXPECT_EQ(loadWave("NO/SUCH/FILE.WAV", sample), kAudioFileNotFound);
}

// MPEG audio frames whose side information is all zero: valid streams that decode to silence.
std::vector<std::uint8_t> SilentMpegFrames(int frames, bool stereo, bool mpeg25) {
    // MPEG-1 Layer III 128 kbit/s 44 100 Hz (417 bytes), or MPEG-2.5 64 kbit/s 8 000 Hz (576 bytes).
    const std::uint8_t header[4] = {0xFF, static_cast<std::uint8_t>(mpeg25 ? 0xE3 : 0xFB),
                                    static_cast<std::uint8_t>(mpeg25 ? 0x88 : 0x90),
                                    static_cast<std::uint8_t>(stereo ? 0x00 : 0xC0)};
    // The length has to agree with the header, because a decoder looks for the next header right
    // behind the frame: 144 × 128 000 / 44 100 rounds down to 417, and 72 × 64 000 / 8 000 is 576.
    const std::size_t length = mpeg25 ? 576 : 417;
    std::vector<std::uint8_t> out;
    for (int f = 0; f < frames; ++f) {
        out.insert(out.end(), header, header + 4);
        out.resize(out.size() + length - 4, 0);
    }
    return out;
}

std::optional<AudioSample> Decode(std::vector<std::uint8_t> bytes) {
    MemoryFile file;
    file.Assign(std::move(bytes), "TEST.MP3");
    return decodeMpegAudio(file);
}

TEST(MpegReader, DecodesToOneSixteenBitChannelAtTheStreamRate) {
    struct Case { const char* name; bool stereo; bool mpeg25; std::uint16_t rate; std::uint32_t samplesPerFrame; };
    const Case cases[] = {
        {"MPEG-1 mono", false, false, 44100, 1152},
        {"MPEG-1 stereo mixed to one", true, false, 44100, 1152},
        {"MPEG-2.5 at 8 000 Hz", false, true, 8000, 576},
    };
    for (const Case& c : cases) {
        auto sample = Decode(SilentMpegFrames(6, c.stereo, c.mpeg25));
        ASSERT_TRUE(sample) << c.name;
        EXPECT_EQ(sample->rate, c.rate) << c.name;
        EXPECT_EQ(sample->format, kSample16Bit) << c.name;
        EXPECT_GT(sample->length, 0u) << c.name;
        // Two bytes a sample make 2304 bytes per MPEG-1 frame, for stereo input too, as it is
        // mixed down. Six frames are only the upper bound, so a decoder that gives nothing for
        // some of them still passes.
        EXPECT_EQ(sample->length % (2 * c.samplesPerFrame), 0u) << c.name << ": whole frames of one channel";
        EXPECT_LE(sample->length, 6 * 2 * c.samplesPerFrame) << c.name;
    }
}

TEST(MpegReader, DecodesALongFileWhole) {
    // 200 frames decode to more than 400 000 bytes; none of it is cut.
    auto sample = Decode(SilentMpegFrames(200, false, false));
    ASSERT_TRUE(sample);
    // All 200 frames would give 200 × 2304 = 460 800 bytes, so the bound tolerates up to 26 frames
    // without output.
    EXPECT_GT(sample->length, 400000u);
}

TEST(MpegReader, TextOrMissingFileGivesNoSample) {
    test::TempDir dir;
    dir.write("SON/Note.Mp3", "This is only a text file that happens to be named like an MP3.\n");
    // Content decides, not the extension: text under an Mp3 name gives the same empty result as a
    // path that does not exist.
    EXPECT_FALSE(loadMpegAudio((dir / "SON/Note.Mp3").string()));
    EXPECT_FALSE(loadMpegAudio((dir / "SON/None.Mp3").string()));
}

} // namespace
} // namespace z3
