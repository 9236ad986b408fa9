#pragma once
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
    for (std::size_t i = 0; i < values.size(); ++i) s.data[i] = static_cast<std::uint8_t>(static_cast<std::int8_t>(values[i]));
    writeAudioData(s);
    return s;
}

inline std::vector<std::int16_t> AsInt16(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::int16_t> out(bytes.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return out;
}

} // namespace z3::test
