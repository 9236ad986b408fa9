/*
 * An output driver that mixes into a buffer and appends it to a wave file. The path is set before
 * the device is pinged or opened, and an empty path makes the driver report no device. update
 * decides how many bytes are due, from the clock or from its caller, and write mixes and stores
 * them.
 */
#include "sound/wave_file_driver.h"

#include "sound/audio_error.h"

#include <algorithm>

namespace z3 {

namespace {
// A function-local static exists from its first use, whatever order other globals are built in.
std::string& OutputPath() {
    static std::string path;
    return path;
}
// One update never writes more than this, however long the caller stalled.
constexpr std::uint32_t kMaxMillisPerUpdate = 200;
} // namespace

void setWaveOutputPath(std::string path) { OutputPath() = std::move(path); }
const std::string& waveOutputPath() { return OutputPath(); }

int WaveFileDriver::getCaps(AudioCaps& caps) {
    caps.name = "Wave File";
    caps.productCode = 0x200;
    caps.formats = kFormat16Bit | kFormatStereo;
    return kAudioOk;
}

int WaveFileDriver::ping() {
    return OutputPath().empty() ? kAudioNoDevice : kAudioOk;
}

int WaveFileDriver::open(AudioDeviceRequest& request) {
    if (OutputPath().empty()) return kAudioNoDevice;
    const bool wide = request.format & kFormat16Bit;
    const bool stereo = request.format & kFormatStereo;
    if (!writer_.Open(OutputPath(), request.rate, stereo ? 2 : 1, wide ? 16 : 8)) return kAudioDeviceBusy;
    frameBytes_ = (wide ? 2u : 1u) * (stereo ? 2u : 1u);
    rate_ = request.rate;
    framesWritten_ = 0;
    opened_ = std::chrono::steady_clock::now();
    return kAudioOk;
}

int WaveFileDriver::close() {
    bool ok = writer_.Close();
    buffer_.clear();
    return ok ? kAudioOk : kAudioDeviceBusy;
}

int WaveFileDriver::update(std::size_t bytes) {
    if (!writer_.isOpen()) return kAudioInvalidCall;
    if (bytes == 0) {
        auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - opened_);
        // Counted from the opening time rather than from the last call, so rounding does not add
        // up. At 44100 Hz, 50 ms makes 2205 frames due.
        std::uint64_t due = std::uint64_t(elapsed.count()) * rate_ / 1000;
        if (due <= framesWritten_) return kAudioOk;
        // At 44100 Hz the cap is 8820 frames. After a one-second stall 8820 are written and the
        // other 35280 are counted as done.
        std::uint64_t frames = std::min<std::uint64_t>(due - framesWritten_, std::uint64_t(rate_) * kMaxMillisPerUpdate / 1000);
        // Frames not written after a stall are given up, not caught up later.
        if (due - framesWritten_ > frames) framesWritten_ = due - frames;
        bytes = static_cast<std::size_t>(frames) * frameBytes_;
    }
    return write(bytes);
}

int WaveFileDriver::write(std::size_t bytes) {
    // Only whole frames are mixed: with 4-byte frames, a request for 10 bytes writes 8.
    bytes -= bytes % frameBytes_;
    if (bytes == 0) return kAudioOk;
    buffer_.resize(bytes);
    mix(buffer_.data(), bytes);
    if (!writer_.Write(buffer_.data(), bytes)) return kAudioDeviceBusy;
    framesWritten_ += bytes / frameBytes_;
    return kAudioOk;
}

} // namespace z3
