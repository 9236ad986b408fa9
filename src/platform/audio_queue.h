#pragma once
#include <cstdint>
#include <string>

namespace z3 {

// SDL2 audio in queue mode: the caller pushes mixed PCM and reads how much is still waiting.
// Signed 16-bit or unsigned 8-bit samples, interleaved when stereo.
struct AudioQueueFormat {
    std::uint32_t rate = 44100;
    std::uint16_t channels = 2;
    std::uint16_t bits = 16;
};

class AudioQueue {
public:
    AudioQueue() = default;
    ~AudioQueue() { Close(); }
    AudioQueue(const AudioQueue&) = delete;
    AudioQueue& operator=(const AudioQueue&) = delete;

    // Whether SDL's audio subsystem starts (then a default output device can be tried).
    static bool Available();

    // Opens the default output device. The device may change the rate; the format actually used
    // is written back. False (with the reason in error()) when it cannot be opened in this format.
    bool Open(AudioQueueFormat& format);
    void Close();
    bool isOpen() const { return device_ != 0; }

    std::uint32_t QueuedBytes() const;
    bool Queue(const std::uint8_t* data, std::uint32_t bytes);
    const std::string& error() const { return error_; }

private:
    std::uint32_t device_ = 0;
    bool subsystem_ = false;
    std::string error_;
};

} // namespace z3
