#pragma once
#include "sound/output_driver.h"

namespace z3 {

// Device 0: accepts everything and never asks for sound.
class SilentDriver : public OutputDriver {
public:
    int getCaps(AudioCaps& caps) override;
    int ping() override { return 0; }
    int open(AudioDeviceRequest&) override { return 0; }
    int close() override { return 0; }
    int update(std::size_t) override { return 0; }
};

} // namespace z3
