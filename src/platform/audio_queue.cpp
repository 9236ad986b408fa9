/*
 * Keeps one reference on SDL's audio subsystem and one device handle, which Close gives back with
 * the device first. Queue accepts bytes only after a successful Open; before that it returns
 * false, leaves the error text alone, and QueuedBytes reads 0. Open also starts playback, so bytes
 * are heard as soon as they are queued.
 */
#include "platform/audio_queue.h"

#include <SDL.h>

namespace z3 {

bool AudioQueue::Available() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // SDL counts subsystem starts, so this gives back the probe's own reference and leaves an open
    // queue running.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return true;
}

bool AudioQueue::Open(AudioQueueFormat& format) {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = SDL_GetError();
        return false;
    }
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(format.rate);
    want.format = format.bits == 16 ? AUDIO_S16LSB : AUDIO_U8;
    want.channels = static_cast<Uint8>(format.channels);
    want.samples = 512;
    want.callback = nullptr; // queue mode
    SDL_AudioSpec have{};
    // Only the rate may change: SDL converts anything else, and the mixer writes this exact layout.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        error_ = SDL_GetError();
        // The error text is copied first, as the SDL calls in Close could replace it.
        Close();
        return false;
    }
    // If 44100 was asked and the device runs at 48000, the caller must now mix at 48000.
    format.rate = static_cast<std::uint32_t>(have.freq);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioQueue::Close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }
}

std::uint32_t AudioQueue::QueuedBytes() const {
    return device_ ? SDL_GetQueuedAudioSize(device_) : 0;
}

bool AudioQueue::Queue(const std::uint8_t* data, std::uint32_t bytes) {
    if (!device_) return false;
    if (SDL_QueueAudio(device_, data, bytes) != 0) {
        error_ = SDL_GetError();
        return false;
    }
    return true;
}

} // namespace z3
