#pragma once
#include "platform/audio_queue.h"
#include "sound/output_driver.h"

#include <vector>

namespace z3 {

// Device 1: the system's sound output through SDL's audio queue. Every update tops the queue up
// to about 60 ms of sound, so a late mixing round does not starve the device.
class SdlAudioDriver : public OutputDriver {
public:
    int getCaps(AudioCaps& caps) override;
    int ping() override;
    int open(AudioDeviceRequest& request) override;
    int close() override;
    int update(std::size_t bytes) override;

private:
    AudioQueue queue_;
    std::uint32_t frameBytes_ = 4;
    std::uint32_t targetBytes_ = 0;
    std::vector<std::uint8_t> buffer_;
};

} // namespace z3
