/*
 * Plays mixed sound through a queue that is kept about 60 ms full. open settles on a format the
 * device takes, writes it back into the request and sizes the buffer. Each update then measures
 * the gap in the queue, has the mix callback fill that much and queues it, which works only
 * between open and close.
 */
#include "sound/sdl_audio_driver.h"

#include "sound/audio_error.h"

#include <algorithm>
#include <array>

namespace z3 {

namespace {
constexpr std::uint32_t kQueuedMillis = 60;
} // namespace

int SdlAudioDriver::getCaps(AudioCaps& caps) {
    caps.name = "SDL Audio";
    caps.productCode = 0x101;
    caps.formats = kFormat16Bit | kFormatStereo;
    return kAudioOk;
}

int SdlAudioDriver::ping() {
    return AudioQueue::Available() ? kAudioOk : kAudioNoDevice;
}

int SdlAudioDriver::open(AudioDeviceRequest& request) {
    // The format asked for first, then with fewer channels, then 8-bit mono: a device that cannot
    // take stereo or 16-bit still plays.
    const bool wide = request.format & kFormat16Bit;
    const bool stereo = request.format & kFormatStereo;
    struct Attempt { bool wide, stereo; };
    const std::array<Attempt, 3> attempts = {{{wide, stereo}, {wide, false}, {false, false}}};
    for (const Attempt& attempt : attempts) {
        AudioQueueFormat format{request.rate, static_cast<std::uint16_t>(attempt.stereo ? 2 : 1),
                                static_cast<std::uint16_t>(attempt.wide ? 16 : 8)};
        if (!queue_.Open(format)) continue;
        // The rate must fit the request's 16-bit field, so a queue opened outside this range is
        // closed before the next attempt.
        if (format.rate < 8000 || format.rate > 65535) {
            queue_.Close();
            continue;
        }
        request.rate = static_cast<std::uint16_t>(format.rate);
        // Only the width and stereo bits are rewritten; the request's other bits stay as they
        // came.
        request.format &= static_cast<std::uint16_t>(~(kFormat16Bit | kFormatStereo));
        if (attempt.wide) request.format |= kFormat16Bit;
        if (attempt.stereo) request.format |= kFormatStereo;
        frameBytes_ = (attempt.wide ? 2u : 1u) * (attempt.stereo ? 2u : 1u);
        // For 44100 Hz in 16-bit stereo: 44100 × 60 ÷ 1000 = 2646 frames of 4 bytes, 10584 bytes.
        targetBytes_ = request.rate * kQueuedMillis / 1000 * frameBytes_;
        buffer_.assign(targetBytes_, 0);
        return kAudioOk;
    }
    return kAudioNoDevice;
}

int SdlAudioDriver::close() {
    queue_.Close();
    buffer_.clear();
    return kAudioOk;
}

int SdlAudioDriver::update(std::size_t bytes) {
    if (!queue_.isOpen()) return kAudioInvalidCall;
    std::uint32_t queued = queue_.QueuedBytes();
    // This test also keeps the unsigned subtraction below from wrapping.
    if (queued >= targetBytes_) return kAudioOk;
    std::size_t wanted = targetBytes_ - queued;
    if (bytes) wanted = std::min(wanted, bytes);
    // Only whole frames are queued, or the channels would slip: 30 bytes at 4 a frame become 28.
    wanted -= wanted % frameBytes_;
    if (wanted == 0) return kAudioOk;
    mix(buffer_.data(), wanted);
    return queue_.Queue(buffer_.data(), static_cast<std::uint32_t>(wanted)) ? kAudioOk : kAudioDeviceBusy;
}

} // namespace z3
