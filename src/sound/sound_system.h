#pragma once
#include "sound/audio_sample.h"
#include "sound/music_module.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace z3 {

// Effect id in the high 16 bits, that effect's play count at the time of play in the low 16.
using SoundHandle = std::uint32_t;
constexpr SoundHandle kNoSound = 0xFFFF0000u;

constexpr std::size_t kEffectSlots = 15;    // stereo positions, left to right
constexpr std::size_t kCentreSlot = 7;
constexpr std::size_t kEffectListSize = 86;

struct SoundEffect {
    std::uint16_t id = 0;
    std::string path;
    std::int32_t priority = 0; // higher keeps its voice
    std::unique_ptr<AudioSample> sample; // loaded on first use, kept until exit
    std::uint16_t playCount = 0;
};

// What the rest of the game calls to make sound: one music module at a time, short effects on
// fifteen stereo slots with priorities, the volumes and the on/off switches. Main thread only.
class SoundSystem {
public:
    void initAudio();
    void closeAudio();
    void loadEffectList();
    void freeEffectList();

    void PlayMusicTrack(int index);
    void playMusicFile(std::string_view path);
    void stopMusic();
    void setMusicVolume(int volume);
    void restartMusic();
    void toggleMusic();
    void toggleEffects();
    void applyEffectVolume(int volume);

    bool prepareEffect(int id, int slot, int volume, SoundHandle& handle, bool centred);
    void startEffect(SoundHandle handle);
    void playEffect(int id, int slot);
    void playEffectTwice(int id, int slotA, int slotB);
    void playEffectCentred(int id);
    bool isEffectFinished(SoundHandle handle);
    std::unique_ptr<AudioSample> loadSample(std::string_view path);
    static const char* errorText(int code);

    // Deactivation and activation of the window.
    void pauseOutput();
    void resumeOutput();

    bool audioReady = false;
    std::uint64_t totalSampleBytes = 0;
    bool musicLoaded = false;
    bool effectVoicesOpen = false;
    bool musicEnabled = true;
    bool effectsEnabled = true;
    bool paused = false;
    bool musicPlayingBeforePause = false; // what resumeOutput may restart
    std::unique_ptr<MusicModule> module;
    std::array<int, kEffectSlots> effectVoice{};
    std::array<SoundHandle, kEffectSlots> effectOnVoice{};
    std::string lastErrorText;
    std::vector<SoundEffect> effects;

    // The fixed panning of each effect slot.
    static int slotPanning(std::size_t slot);

private:
    void storeError(int code);
    void refreshSlot(std::size_t slot);
    void releaseEffectVoices();
};

extern SoundSystem g_sound;

// The game spreads a module's channels evenly from left to right and ignores the samples' own
// panning.
void setGameChannelPanning(MusicModule& module);

// The process shell's view of the sound system.
enum class AudioOutputChoice { None, Sdl, WaveFile };

struct SoundStartOptions {
    AudioOutputChoice output = AudioOutputChoice::Sdl;
    std::string waveFilePath; // for WaveFile
};

// Starts the sound system on the chosen output. Never fails the game: without a usable device it
// stays silent and every sound call does nothing. True when a device was opened.
bool StartSound(const SoundStartOptions& options);
// The 86 effects from the text tables; call once the tables are read.
void CreateSoundEffects();
// Window deactivated / activated.
void PauseSound();
void ResumeSound();
// At exit: stops the music and the mixing thread, closes the device, frees the effects.
void StopSound();

} // namespace z3
