#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

namespace z3 {

// Format bits of a device request.
constexpr std::uint16_t kFormat16Bit = 0x0001;
constexpr std::uint16_t kFormatStereo = 0x0100;
constexpr std::uint16_t kFormatInterpolate = 0x8000;

// What the game asks a device for. Drivers may clear format bits and lower the rate while they
// open; the mixer then works with what is left here.
struct AudioDeviceRequest {
    std::uint32_t deviceId = 0;
    std::uint16_t format = kFormat16Bit | kFormatStereo;
    std::uint16_t rate = 44100;
};

struct AudioCaps {
    std::string name;          // at most 30 characters
    std::uint16_t productCode = 0;
    std::uint16_t formats = 0; // the format bits the device supports
};

// Fills a byte buffer with mixed output in the opened format.
using MixCallback = std::function<void(std::uint8_t* buffer, std::size_t bytes)>;

// One output device: how the mixed sound leaves the program. Every operation answers with an
// audio code (0 success).
class OutputDriver {
public:
    virtual ~OutputDriver() = default;
    virtual int getCaps(AudioCaps& caps) = 0;
    virtual int ping() = 0;
    virtual int open(AudioDeviceRequest& request) = 0;
    virtual int close() = 0;
    // Fills whatever buffer space is free through the mix callback. bytes = 0: what is due now;
    // otherwise at most that many bytes (tools and tests drive the mixer this way).
    virtual int update(std::size_t bytes) = 0;
    void setMixCallback(MixCallback callback) { mix_ = std::move(callback); }

protected:
    void mix(std::uint8_t* buffer, std::size_t bytes) {
        if (mix_) mix_(buffer, bytes);
        else std::fill(buffer, buffer + bytes, std::uint8_t{0});
    }
    MixCallback mix_;
};

} // namespace z3
