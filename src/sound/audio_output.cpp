/*
 * Keeps one process-wide record of the drivers, the software mixer and the voice slots, and puts
 * plain functions in front of it. The order of calls is registerDrivers, openAudio, then
 * openVoices and createVoice. Sound is pulled: an update, from the mixing thread or from
 * updateAudio, asks the open driver for a round, and the driver fetches its bytes from the mixer
 * through the callback that openAudio installs. The thread and the device are independent, so the
 * thread may run while no device is open and then just idles.
 */
#include "sound/audio_output.h"

#include "platform/event.h"
#include "sound/audio_error.h"
#include "sound/sdl_audio_driver.h"
#include "sound/silent_driver.h"
#include "sound/software_mixer.h"
#include "sound/wave_file_driver.h"

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace z3 {

namespace {

struct AudioOutput {
    // Touching the event first makes its hub outlive this record, so that a program leaving
    // without stopping the thread still ends it cleanly here.
    AudioOutput() { stop.Reset(); }
    // A std::thread destroyed while still joinable terminates the program, so the loop is told to
    // stop and joined first.
    ~AudioOutput() {
        if (thread.joinable()) {
            stop.Set();
            thread.join();
        }
    }
    std::recursive_mutex lock;
    std::array<std::unique_ptr<OutputDriver>, kMaxAudioDevices> drivers;
    OutputDriver* driver = nullptr;  // the open device's, null while silent
    SoftwareMixer mixer;
    // Mixer() tests this flag, so it decides whether voice calls reach the mixer or get the silent
    // answers.
    bool mixerOpen = false;
    // Closing leaves this untouched, so it describes the last device opened, not necessarily one
    // that is open now.
    AudioDeviceRequest opened;
    int voiceCount = 0;
    // Slot i belongs to handle i + 1, and only the first voiceCount slots are handed out.
    std::array<bool, kMaxVoices> voiceTaken{};
    std::thread thread;
    Event stop;
    // Number of update attempts under way; only the one that raises it from 0 does the work.
    std::atomic<int> updating{0};
};

AudioOutput& Output() {
    static AudioOutput output;
    return output;
}

SoftwareMixer* Mixer() {
    AudioOutput& out = Output();
    return out.mixerOpen ? &out.mixer : nullptr;
}

void MixingLoop() {
    AudioOutput& out = Output();
    constexpr auto kPeriod = std::chrono::milliseconds(10);
    for (;;) {
        auto start = std::chrono::steady_clock::now();
        // The counter keeps a slow round and a tool's direct update from overlapping.
        if (out.updating.fetch_add(1) == 0) {
            auto lock = lockAudio();
            if (out.driver) out.driver->update(0);
        }
        // Skipped rounds count down too, since every fetch_add needs its match or no later round
        // would find 0.
        out.updating.fetch_sub(1);
        auto spent = std::chrono::steady_clock::now() - start;
        // The wait fills up what is left of the period: a round of 3 ms leaves about 7. One of 12
        // ms leaves -2, which is raised to 1 so that the unsigned cast does not turn it into a
        // wait of weeks.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(kPeriod - spent).count();
        if (out.stop.Wait(static_cast<std::uint32_t>(std::max<long long>(left, 1)))) return;
    }
}

} // namespace

std::unique_lock<std::recursive_mutex> lockAudio() {
    return std::unique_lock<std::recursive_mutex>(Output().lock);
}

int registerDrivers() {
    auto lock = lockAudio();
    AudioOutput& out = Output();
    // Refilling the table destroys the old drivers, and out.driver would be left pointing at one
    // of them.
    if (out.driver) return kAudioInvalidCall;
    out.drivers = {};
    out.drivers[kSilentDevice] = std::make_unique<SilentDriver>();
    out.drivers[kSdlAudioDevice] = std::make_unique<SdlAudioDriver>();
    out.drivers[kWaveFileDevice] = std::make_unique<WaveFileDriver>();
    return kAudioOk;
}

int pingAudio(std::uint32_t& id) {
    auto lock = lockAudio();
    AudioOutput& out = Output();
    if (out.driver) return kAudioInvalidCall;
    // Stopping at 1 keeps the silent device from being picked automatically; it has to be asked
    // for by id.
    for (std::uint32_t i = kMaxAudioDevices - 1; i >= 1; --i) {
        if (out.drivers[i] && out.drivers[i]->ping() == kAudioOk) {
            id = i;
            return kAudioOk;
        }
    }
    return kAudioNoDevice;
}

int getAudioDevCaps(std::uint32_t id, AudioCaps& caps) {
    auto lock = lockAudio();
    caps = AudioCaps{};
    if (id >= kMaxAudioDevices || !Output().drivers[id]) return kAudioBadDevice;
    return Output().drivers[id]->getCaps(caps);
}

int openAudio(AudioDeviceRequest& request) {
    auto lock = lockAudio();
    AudioOutput& out = Output();
    if (out.driver) return kAudioInvalidCall;
    if (request.deviceId == kAnyAudioDevice) {
        std::uint32_t id = 0;
        // pingAudio locks again on the same thread, which the recursive mutex allows. The id found
        // is written into the request, so the caller sees which device was chosen.
        if (int code = pingAudio(id)) return code;
        request.deviceId = id;
    }
    if (request.deviceId >= kMaxAudioDevices || !out.drivers[request.deviceId]) return kAudioBadDevice;
    OutputDriver* driver = out.drivers[request.deviceId].get();
    if (int code = driver->open(request)) return code;
    // The driver is already open here, so a mixer failure has to close it again. The record is
    // changed only after both succeeded, so a failed open still counts as no device open.
    if (int code = out.mixer.open(request)) {
        driver->close();
        return code;
    }
    driver->setMixCallback([](std::uint8_t* buffer, std::size_t bytes) { Output().mixer.fill(buffer, bytes); });
    out.mixerOpen = true;
    out.driver = driver;
    out.opened = request;
    return kAudioOk;
}

int closeAudio() {
    auto lock = lockAudio();
    AudioOutput& out = Output();
    if (!out.driver) return kAudioInvalidCall;
    out.mixer.close();
    out.mixerOpen = false;
    out.driver->setMixCallback(nullptr);
    int code = out.driver->close();
    out.driver = nullptr;
    // Closing the device forgets every voice handle; createVoice fails until openVoices is called
    // again.
    out.voiceCount = 0;
    out.voiceTaken = {};
    return code;
}

bool audioDeviceOpen() {
    auto lock = lockAudio();
    return Output().driver != nullptr;
}

AudioDeviceRequest openedAudioFormat() {
    auto lock = lockAudio();
    return Output().opened;
}

int updateAudio(std::size_t bytes) {
    AudioOutput& out = Output();
    int code = kAudioOk;
    // Does not wait for a round in progress but answers kAudioDeviceBusy, so a caller that needs
    // its bytes rendered must check the code or stop the mixing thread first.
    if (out.updating.fetch_add(1) == 0) {
        auto lock = lockAudio();
        code = out.driver ? out.driver->update(bytes) : kAudioInvalidCall;
    } else {
        code = kAudioDeviceBusy;
    }
    out.updating.fetch_sub(1);
    return code;
}

int renderAudio(std::uint8_t* buffer, std::size_t bytes) {
    auto lock = lockAudio();
    SoftwareMixer* mixer = Mixer();
    if (!mixer) return kAudioInvalidCall;
    mixer->fill(buffer, bytes);
    return kAudioOk;
}

void startMixingThread() {
    AudioOutput& out = Output();
    if (out.thread.joinable()) return;
    // A stop signal still set would end the new thread after its first round.
    out.stop.Reset();
    out.thread = std::thread(MixingLoop);
}

void stopMixingThread() {
    AudioOutput& out = Output();
    if (!out.thread.joinable()) return;
    out.stop.Set();
    // The caller must not hold the audio lock here: the loop may be waiting for it, and the join
    // would then never return.
    out.thread.join();
    out.stop.Reset();
}

bool mixingThreadRunning() { return Output().thread.joinable(); }

int openVoices(int count) {
    auto lock = lockAudio();
    AudioOutput& out = Output();
    if (count < 1 || count > kMaxVoices) return kAudioInvalidParameter;
    // The mixer goes first, so when it refuses, the slot table keeps its old state. On success all
    // slots become free, and handles given out earlier no longer count as taken.
    if (SoftwareMixer* mixer = Mixer()) {
        if (int code = mixer->openVoices(count)) return code;
    }
    out.voiceCount = count;
    out.voiceTaken = {};
    return kAudioOk;
}

int closeVoices() {
    auto lock = lockAudio();
    AudioOutput& out = Output();
    // Every handle has to go back through destroyVoice before the voices can be closed.
    for (bool taken : out.voiceTaken) {
        if (taken) return kAudioInvalidCall;
    }
    if (SoftwareMixer* mixer = Mixer()) mixer->closeVoices();
    out.voiceCount = 0;
    return kAudioOk;
}

int createVoice(int& handle) {
    auto lock = lockAudio();
    AudioOutput& out = Output();
    // Hands out the lowest free slot: with slots 0 and 1 taken the new handle is 3. Having no free
    // slot, or no voices opened at all, gives kAudioNoMemory.
    for (int i = 0; i < out.voiceCount; ++i) {
        if (!out.voiceTaken[std::size_t(i)]) {
            out.voiceTaken[std::size_t(i)] = true;
            handle = i + 1;
            return kAudioOk;
        }
    }
    return kAudioNoMemory;
}

int destroyVoice(int handle) {
    auto lock = lockAudio();
    AudioOutput& out = Output();
    if (handle < 1 || handle > out.voiceCount || !out.voiceTaken[std::size_t(handle - 1)]) return kAudioBadHandle;
    // Only frees the slot; the mixer is not told, so a voice that should fall silent needs
    // stopVoice as well.
    out.voiceTaken[std::size_t(handle - 1)] = false;
    return kAudioOk;
}

int setTimerCallback(std::function<void()> callback) {
    auto lock = lockAudio();
    // While silent the callback is dropped and the answer is still success, so it has to be set
    // after openAudio.
    if (SoftwareMixer* mixer = Mixer()) mixer->setTimerCallback(std::move(callback));
    return kAudioOk;
}

int setTimerRate(int bpm) {
    auto lock = lockAudio();
    if (SoftwareMixer* mixer = Mixer()) return mixer->setTimerRate(bpm);
    return kAudioOk;
}

std::uint32_t timerSamplesPerTick() {
    auto lock = lockAudio();
    SoftwareMixer* mixer = Mixer();
    return mixer ? mixer->samplesPerTick() : 0;
}

int setMixingLevel(int amp) {
    auto lock = lockAudio();
    if (SoftwareMixer* mixer = Mixer()) return mixer->setMixingLevel(amp);
    return kAudioOk;
}

namespace {
// Forwards one voice call to the mixer, or answers for the silent tables.
template <typename Call, typename Silent>
int VoiceCall(Call call, Silent silent) {
    auto lock = lockAudio();
    // The lock spans the whole call, so the device cannot be closed between the test and the use
    // of the mixer.
    if (SoftwareMixer* mixer = Mixer()) return call(*mixer);
    silent();
    return kAudioOk;
}
constexpr auto kNothing = [] {};
} // namespace

int primeVoice(int voice, const AudioSample& sample) {
    return VoiceCall([&](SoftwareMixer& m) { return m.primeVoice(voice, sample); }, kNothing);
}
int startVoice(int voice) { return VoiceCall([&](SoftwareMixer& m) { return m.startVoice(voice); }, kNothing); }
int stopVoice(int voice) { return VoiceCall([&](SoftwareMixer& m) { return m.stopVoice(voice); }, kNothing); }
int setVoicePosition(int voice, std::uint32_t samples) {
    return VoiceCall([&](SoftwareMixer& m) { return m.setVoicePosition(voice, samples); }, kNothing);
}
int setVoiceFrequency(int voice, std::uint32_t hertz) {
    return VoiceCall([&](SoftwareMixer& m) { return m.setVoiceFrequency(voice, hertz); }, kNothing);
}
int setVoiceVolume(int voice, int volume) {
    return VoiceCall([&](SoftwareMixer& m) { return m.setVoiceVolume(voice, volume); }, kNothing);
}
int setVoicePanning(int voice, int panning) {
    return VoiceCall([&](SoftwareMixer& m) { return m.setVoicePanning(voice, panning); }, kNothing);
}
int getVoicePosition(int voice, std::uint32_t& samples) {
    // The getters fill their result while silent too, so callers never read an unset value.
    return VoiceCall([&](SoftwareMixer& m) { return m.getVoicePosition(voice, samples); }, [&] { samples = 0; });
}
int getVoiceFrequency(int voice, std::uint32_t& hertz) {
    return VoiceCall([&](SoftwareMixer& m) { return m.getVoiceFrequency(voice, hertz); }, [&] { hertz = 0; });
}
int getVoiceVolume(int voice, int& volume) {
    return VoiceCall([&](SoftwareMixer& m) { return m.getVoiceVolume(voice, volume); }, [&] { volume = 0; });
}
int getVoicePanning(int voice, int& panning) {
    // 128 is the middle of the 0..255 panning range.
    return VoiceCall([&](SoftwareMixer& m) { return m.getVoicePanning(voice, panning); }, [&] { panning = 128; });
}
int getVoiceStatus(int voice, bool& stopped) {
    return VoiceCall([&](SoftwareMixer& m) { return m.getVoiceStatus(voice, stopped); }, [&] { stopped = true; });
}

} // namespace z3
