#pragma once
#include "sound/audio_sample.h"
#include "sound/output_driver.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace z3 {

constexpr int kMaxVoices = 32;

// Voice flag bits.
constexpr std::uint8_t kVoiceStopped = 0x01;
constexpr std::uint8_t kVoice16Bit = 0x02;
constexpr std::uint8_t kVoiceLooped = 0x04;
constexpr std::uint8_t kVoicePingPong = 0x08;
constexpr std::uint8_t kVoiceBackwards = 0x10;

// Positions are fixed point with 12 fraction bits (sample index × 4096). They are held in 64 bits
// so that a long effect sample cannot overflow them.
struct MixerVoice {
    const std::uint8_t* data = nullptr;
    std::int64_t position = 0;
    std::int64_t step = 0;
    std::int64_t loopStart = 0;
    std::int64_t loopEnd = 0;
    std::uint8_t volume = 0;     // 0..32: the 0..64 given, halved
    std::uint8_t givenVolume = 0;
    std::uint8_t panning = 128;
    std::uint8_t flags = kVoiceStopped;
};

// The software mixer: up to 32 voices mixed into 16- or 8-bit, mono or stereo output, with the
// module player's tick called between runs of frames. Voice handles are 1-based.
class SoftwareMixer {
public:
    using TimerCallback = std::function<void()>;

    int open(AudioDeviceRequest& request);
    int close();

    int openVoices(int count);
    int closeVoices();
    int voiceCount() const { return voiceCount_; }

    void setTimerCallback(TimerCallback callback) { timer_ = std::move(callback); }
    int setTimerRate(int bpm);
    int setMixingLevel(int amp);

    int primeVoice(int voice, const AudioSample& sample);
    int startVoice(int voice);
    int stopVoice(int voice);
    int setVoicePosition(int voice, std::uint32_t samples);
    int setVoiceFrequency(int voice, std::uint32_t hertz);
    int setVoiceVolume(int voice, int volume);
    int setVoicePanning(int voice, int panning);
    int getVoicePosition(int voice, std::uint32_t& samples) const;
    int getVoiceFrequency(int voice, std::uint32_t& hertz) const;
    int getVoiceVolume(int voice, int& volume) const;
    int getVoicePanning(int voice, int& panning) const;
    int getVoiceStatus(int voice, bool& stopped) const;

    // The driver's mix callback: fills bytes of output in the opened format.
    void fill(std::uint8_t* buffer, std::size_t bytes);

    std::uint16_t format() const { return format_; }
    std::uint16_t rate() const { return rate_; }
    std::uint32_t samplesPerTick() const { return samplesPerTick_; }

private:
    static constexpr std::size_t kChunkValues = 512;
    bool stereo() const { return (format_ & kFormatStereo) != 0; }
    bool validVoice(int voice) const { return voice >= 1 && voice <= voiceCount_; }
    void buildVolumeTable();
    void mixChunk(std::size_t values);
    void mixVoice(MixerVoice& voice, std::int32_t* out, std::int64_t frames);

    std::array<MixerVoice, kMaxVoices> voices_{};
    int voiceCount_ = 0;
    std::uint16_t format_ = 0;
    std::uint16_t rate_ = 0;
    int amp_ = 96;
    TimerCallback timer_;
    std::uint32_t samplesPerTick_ = 0; // output frames between two ticks
    std::uint32_t accumulator_ = 0;
    std::array<std::int32_t, kChunkValues> mixBuffer_{};
    // 65 levels × 256 sample bytes: entry[level][b] = (signed b) × level × amp / 16.
    std::vector<std::int32_t> volumeTable_;
};

} // namespace z3
