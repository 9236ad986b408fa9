/*
 * Turns a RIFF wave file held in memory into a one-channel sample with signed data. The chunks are
 * walked in file order: the format chunk fills in the layout, and the first data chunk is
 * converted and ends the walk. A file without a usable data chunk is reported as a bad format, and
 * the public entry points hand back an empty sample on a read error.
 */
#include "data/byte_order.h"
#include "data/memory_file.h"
#include "sound/audio_error.h"
#include "sound/sample_readers.h"

#include <algorithm>
#include <cstring>

namespace z3 {

namespace {

constexpr std::uint16_t kPcmTag = 1;

int ReadWave(const MemoryFile& file, AudioSample& sample) {
    ByteReader in(file.data(), file.size());
    std::uint32_t riff = 0, riffSize = 0, wave = 0;
    if (!in.U32(riff) || !in.U32(riffSize) || !in.U32(wave)) return kAudioBadFileFormat;
    if (std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0) return kAudioBadFileFormat;

    // The RIFF size rounded up to even, less the 4 bytes of the WAVE word already read: 41 gives
    // 42 - 4 = 38. Being signed, a size that is too small simply ends the loop.
    std::int64_t left = (std::int64_t(riffSize) + 1) / 2 * 2 - 4;
    std::uint16_t tag = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    while (left > 0) {
        const std::size_t chunkStart = in.Position();
        std::uint32_t id = 0, size = 0;
        if (!in.U32(id) || !in.U32(size)) break;
        // Chunks are padded to even length, so a size of 5 takes 6 bytes. The 64-bit sum keeps the
        // largest size from wrapping.
        const std::uint64_t evenSize = (std::uint64_t(size) + 1) / 2 * 2;
        left -= std::int64_t(8 + evenSize);
        const std::uint8_t* name = file.data() + chunkStart;
        const std::size_t bodyStart = in.Position();
        if (std::memcmp(name, "fmt ", 4) == 0) {
            std::uint32_t byteRate = 0;
            std::uint16_t blockAlign = 0;
            in.U16(tag);
            in.U16(channels);
            in.U32(rate);
            in.U32(byteRate);
            in.U16(blockAlign);
            in.U16(bits);
        } else if (std::memcmp(name, "data", 4) == 0) {
            // The tag is still 0 if no format chunk came first, so that order is refused here too.
            if (tag != kPcmTag) return kAudioBadFileFormat;
            // The chunk's pad byte belongs to the sample; what the file does not hold is not read.
            const std::size_t available = file.size() - bodyStart;
            const std::uint32_t length = static_cast<std::uint32_t>(std::min<std::uint64_t>(evenSize, available));
            const std::uint8_t* bytes = file.data() + bodyStart;
            sample = AudioSample{};
            sample.rate = static_cast<std::uint16_t>(rate);
            sample.format = bits != 8 ? kSample16Bit : 0;
            // A count of 0 is treated as mono, so the divisions in the other branch have at least
            // 2 channels.
            if (channels <= 1) {
                sample.length = length;
                if (int code = createAudioData(sample)) return code;
                std::memcpy(sample.data.data(), bytes, length);
                // 8-bit wave data is unsigned; the mixer wants signed bytes.
                if (bits == 8) {
                    // Flipping the top bit subtracts 128: silence 0x80 becomes 0, 0xFF becomes 127
                    // and 0x00 becomes -128.
                    for (std::uint32_t i = 0; i < length; ++i) sample.data[i] ^= 0x80;
                }
            } else {
                // The mixer plays one channel. Taken as it stands, interleaved data would play
                // an octave low and twice as long, so the channels are averaged into one.
                sample.format |= kSampleStereoMark;
                const std::uint32_t width = bits == 8 ? 1 : 2;
                // A trailing partial frame is dropped: 10 bytes of 16-bit stereo make 2 frames of
                // 4 bytes.
                const std::uint32_t frames = length / (width * channels);
                sample.length = frames * width;
                if (int code = createAudioData(sample)) return code;
                for (std::uint32_t f = 0; f < frames; ++f) {
                    const std::uint8_t* frame = bytes + std::size_t(f) * width * channels;
                    std::int32_t sum = 0;
                    for (std::uint32_t c = 0; c < channels; ++c) {
                        if (width == 1) sum += std::int32_t(frame[c]) - 128;
                        else sum += std::int16_t(std::uint16_t(frame[2 * c] | frame[2 * c + 1] << 8));
                    }
                    // The mean of in-range values fits the sample width, and even 65535 channels
                    // at full scale keep the sum within 32 bits. Division rounds toward zero, so
                    // 100 and -301 give -100.
                    const std::int32_t mean = sum / std::int32_t(channels);
                    if (width == 1) {
                        sample.data[f] = static_cast<std::uint8_t>(static_cast<std::int8_t>(mean));
                    } else {
                        const auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(mean));
                        sample.data[2 * f] = static_cast<std::uint8_t>(v & 0xFF);
                        sample.data[2 * f + 1] = static_cast<std::uint8_t>(v >> 8);
                    }
                }
            }
            return writeAudioData(sample);
        }
        // Seeks from the start of the body, not from the read position, so extra bytes in a longer
        // format chunk and all of an unknown chunk are skipped. A size past the end stops at the
        // end, where the next header read fails and ends the loop.
        if (!in.Seek(std::size_t(std::min<std::uint64_t>(bodyStart + evenSize, file.size())))) break;
    }
    return kAudioBadFileFormat;
}

} // namespace

int readWave(const MemoryFile& file, AudioSample& sample) {
    int code = ReadWave(file, sample);
    // A failure can come after rate and format were set, so the half-filled sample is cleared.
    if (code != kAudioOk) sample = AudioSample{};
    return code;
}

int loadWave(std::string_view path, AudioSample& sample) {
    MemoryFile file;
    if (!file.Open(path)) return kAudioFileNotFound;
    return readWave(file, sample);
}

} // namespace z3
