#pragma once
#include "sound/audio_sample.h"
#include "sound/output_driver.h"

#include <cstdint>
#include <functional>
#include <mutex>

namespace z3 {

// The bottom of the sound stack: the device table, the software mixer behind the voice
// interface, and the mixing thread. While no device is open the silent tables answer: voice
// calls succeed and do nothing.
//
// The mixing thread holds the audio lock while it mixes (and so while the module player ticks);
// every call below takes it too, so the main thread never changes a voice, or frees what a voice
// plays, in the middle of a mixing pass. The lock is recursive because the player's tick, running
// inside the mix, calls the voice interface.
std::unique_lock<std::recursive_mutex> lockAudio();

constexpr std::uint32_t kMaxAudioDevices = 8;
constexpr std::uint32_t kAnyAudioDevice = 0xFFFF;
constexpr std::uint32_t kSilentDevice = 0;
constexpr std::uint32_t kSdlAudioDevice = 1;
constexpr std::uint32_t kWaveFileDevice = 2;

int registerDrivers();
// The first usable device from id 7 down to 1.
int pingAudio(std::uint32_t& id);
int getAudioDevCaps(std::uint32_t id, AudioCaps& caps);
int openAudio(AudioDeviceRequest& request);
int closeAudio();
bool audioDeviceOpen();
// The format and rate the open device settled on.
AudioDeviceRequest openedAudioFormat();
// One driver update now, outside the mixing thread: tools and tests render this way.
int updateAudio(std::size_t bytes);
// Mixes straight into memory in the open device's format, bypassing the driver (benchmarks).
int renderAudio(std::uint8_t* buffer, std::size_t bytes);

void startMixingThread();
void stopMixingThread();
bool mixingThreadRunning();

// Voice allocation; handles are 1-based.
int openVoices(int count);
int closeVoices();
int createVoice(int& handle);
int destroyVoice(int handle);

int setTimerCallback(std::function<void()> callback);
int setTimerRate(int bpm);
// Output frames between two timer ticks (0 while silent).
std::uint32_t timerSamplesPerTick();
int setMixingLevel(int amp);

int primeVoice(int voice, const AudioSample& sample);
int startVoice(int voice);
int stopVoice(int voice);
int setVoicePosition(int voice, std::uint32_t samples);
int setVoiceFrequency(int voice, std::uint32_t hertz);
int setVoiceVolume(int voice, int volume);
int setVoicePanning(int voice, int panning);
int getVoicePosition(int voice, std::uint32_t& samples);
int getVoiceFrequency(int voice, std::uint32_t& hertz);
int getVoiceVolume(int voice, int& volume);
int getVoicePanning(int voice, int& panning);
// stopped = true when the voice plays nothing (always, while silent).
int getVoiceStatus(int voice, bool& stopped);

} // namespace z3
