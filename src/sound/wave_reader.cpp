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

    std::int64_t left = (std::int64_t(riffSize) + 1) / 2 * 2 - 4;
    std::uint16_t tag = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    while (left > 0) {
        const std::size_t chunkStart = in.Position();
        std::uint32_t id = 0, size = 0;
        if (!in.U32(id) || !in.U32(size)) break;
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
            if (tag != kPcmTag) return kAudioBadFileFormat;
            // The chunk's pad byte belongs to the sample; what the file does not hold is not read.
            const std::size_t available = file.size() - bodyStart;
            const std::uint32_t length = static_cast<std::uint32_t>(std::min<std::uint64_t>(evenSize, available));
            sample = AudioSample{};
            sample.length = length;
            sample.rate = static_cast<std::uint16_t>(rate);
            sample.format = bits != 8 ? kSample16Bit : 0;
            if (channels != 1) sample.format |= kSampleStereoMark;
            if (int code = createAudioData(sample)) return code;
            std::memcpy(sample.data.data(), file.data() + bodyStart, length);
            // 8-bit wave data is unsigned; the mixer wants signed bytes.
            if (bits == 8) {
                for (std::uint32_t i = 0; i < length; ++i) sample.data[i] ^= 0x80;
            }
            return writeAudioData(sample);
        }
        if (!in.Seek(std::size_t(std::min<std::uint64_t>(bodyStart + evenSize, file.size())))) break;
    }
    return kAudioBadFileFormat;
}

} // namespace

int readWave(const MemoryFile& file, AudioSample& sample) {
    int code = ReadWave(file, sample);
    if (code != kAudioOk) sample = AudioSample{};
    return code;
}

int loadWave(std::string_view path, AudioSample& sample) {
    MemoryFile file;
    if (!file.Open(path)) return kAudioFileNotFound;
    return readWave(file, sample);
}

} // namespace z3
