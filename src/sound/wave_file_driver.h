#pragma once
#include "sound/output_driver.h"
#include "sound/wave_file_writer.h"

#include <chrono>
#include <string>
#include <vector>

namespace z3 {

// Device 2: writes the mixed output into a wave file instead of a sound card (headless runs,
// tests, tools). It is usable only once a file has been named.
void setWaveOutputPath(std::string path);
const std::string& waveOutputPath();

class WaveFileDriver : public OutputDriver {
public:
    int getCaps(AudioCaps& caps) override;
    int ping() override;
    int open(AudioDeviceRequest& request) override;
    int close() override;
    // bytes = 0 writes what the wall clock says is due since the device opened, so a game run
    // leaves a file as long as the run; a byte count writes exactly that much.
    int update(std::size_t bytes) override;

private:
    int write(std::size_t bytes);
    WaveFileWriter writer_;
    std::uint32_t frameBytes_ = 4;
    std::uint32_t rate_ = 44100;
    std::uint64_t framesWritten_ = 0;
    std::chrono::steady_clock::time_point opened_;
    std::vector<std::uint8_t> buffer_;
};

} // namespace z3
