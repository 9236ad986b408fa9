#pragma once
#include <cstdint>
#include <vector>

namespace z3 {

// Sample format bits.
constexpr std::uint16_t kSample16Bit = 0x0001;    // signed little-endian 16-bit, else signed 8-bit
constexpr std::uint16_t kSampleLooped = 0x0010;
constexpr std::uint16_t kSamplePingPong = 0x0020;
constexpr std::uint16_t kSampleStereoMark = 0x0100; // the file had more channels; played as one

// One block of sample data as the readers, the module player and the mixer hand it around.
// Lengths and loop points are in bytes. The data buffer holds 4 guard bytes past the length so
// that a voice reading just beyond the loop end (or the end) finds the right values.
struct AudioSample {
    std::vector<std::uint8_t> data;
    std::uint32_t length = 0;
    std::uint32_t loopStart = 0;
    std::uint32_t loopEnd = 0;
    std::uint16_t rate = 0;
    std::uint16_t format = 0;

    bool is16Bit() const { return (format & kSample16Bit) != 0; }
    bool isLooped() const { return (format & kSampleLooped) != 0; }
};

constexpr std::uint32_t kSampleGuardBytes = 4;

// Allocates length + 4 zeroed bytes. 8 when the memory cannot be had.
int createAudioData(AudioSample& sample);
// After the data was copied in: a looped sample gets the 4 bytes at its loop start copied just past
// its loop end, any other sample 4 zero bytes past its end. 2 when the loop points or the buffer
// do not fit the length.
int writeAudioData(AudioSample& sample);
int destroyAudioData(AudioSample& sample);

} // namespace z3
