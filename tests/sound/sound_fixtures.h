/*
 * Builds input for the sound tests and makes their output readable. Samples for the mixer come
 * straight from signed numbers, while a WaveFormat is turned into the bytes of a complete RIFF
 * file for the wave reader or for a test's data folder. It can also ask for awkward files, with a
 * wrong data size or an extra chunk before the format.
 */
#pragma once
#include "data/byte_order.h"
#include "sound/audio_sample.h"

#include <cstdint>
#include <vector>

namespace z3::test {

// An 8-bit sample holding the given signed values, with its guard bytes written.
inline AudioSample MakeSample8(const std::vector<int>& values, std::uint16_t format = 0,
                               std::uint32_t loopStart = 0, std::uint32_t loopEnd = 0) {
    AudioSample s;
    s.length = static_cast<std::uint32_t>(values.size());
    s.loopStart = loopStart;
    s.loopEnd = loopEnd;
    s.rate = 8363;
    s.format = format;
    createAudioData(s);
    // Values must lie between -128 and 127; -1 is stored as 0xFF.
    for (std::size_t i = 0; i < values.size(); ++i) s.data[i] = static_cast<std::uint8_t>(static_cast<std::int8_t>(values[i]));
    writeAudioData(s);
    return s;
}

// Takes the low byte first: 0x38, 0xFF gives 0xFF38, which is -200. An odd last byte is dropped.
inline std::vector<std::int16_t> AsInt16(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::int16_t> out(bytes.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return out;
}

// A RIFF wave file in memory.
struct WaveFormat {
    // Tests fill these members by position, so their order matters.
    std::uint16_t tag = 1, channels = 1, bits = 16;
    std::uint32_t rate = 22050;
    std::vector<std::uint8_t> data;
    std::uint32_t declaredDataSize = 0; // 0: the real size
    bool extraChunkFirst = false;
};

inline std::vector<std::uint8_t> WaveFile(const WaveFormat& s) {
    ByteWriter body;
    body.Bytes("WAVE", 4);
    if (s.extraChunkFirst) {
        body.Bytes("LIST", 4);
        body.U32(3);
        body.Bytes("abc\0", 4); // odd size, padded
    }
    body.Bytes("fmt ", 4);
    body.U32(18); // two bytes beyond the 16 that are read
    body.U16(s.tag);
    body.U16(s.channels);
    body.U32(s.rate);
    body.U32(s.rate * s.channels * s.bits / 8);
    body.U16(static_cast<std::uint16_t>(s.channels * s.bits / 8));
    body.U16(s.bits);
    body.U16(0);
    body.Bytes("data", 4);
    body.U32(s.declaredDataSize ? s.declaredDataSize : static_cast<std::uint32_t>(s.data.size()));
    body.Bytes(s.data.data(), s.data.size());
    if (s.data.size() & 1) body.U8(0x55); // the pad byte
    ByteWriter file;
    file.Bytes("RIFF", 4);
    // Counts the bytes really written after this field, even when declaredDataSize claims more.
    file.U32(static_cast<std::uint32_t>(body.bytes().size()));
    file.Bytes(body.bytes().data(), body.bytes().size());
    return file.Take();
}

} // namespace z3::test
