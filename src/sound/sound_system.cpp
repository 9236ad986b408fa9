/*
 * Plays one music module at a time and short effects on fifteen panned slots, all through voices
 * of one mixer. The effect voices are created when a module loads and released when it stops, so
 * effects can sound only while a module is loaded, even a silent one. An effect is played in two
 * steps: prepareEffect picks a slot, primes its voice and returns a handle, then startEffect
 * starts whichever slots carry that handle. Slots are freed lazily, when a later call finds their
 * voice stopped. Failing audio calls mostly leave their text in lastErrorText, and the game
 * carries on without the sound.
 */
#include "sound/sound_system.h"

#include "data/game_tables.h"
#include "data/memory_file.h"
#include "data/package_file.h"
#include "data/settings_file.h"
#include "platform/path_resolver.h"
#include "sound/audio_error.h"
#include "sound/audio_output.h"
#include "sound/module_player.h"
#include "sound/sample_readers.h"
#include "sound/wave_file_driver.h"

#include <algorithm>

namespace z3 {

SoundSystem g_sound;

namespace {

constexpr std::string_view kMusicFolder = ".\\MUSIQUE\\";
constexpr std::string_view kEffectFolder = ".\\SON\\";
constexpr std::string_view kSilentModule = "MUSNULL.XM";
constexpr std::size_t kMaxErrorText = 100;
// Slots in order of distance from the centre, left before right, so a centred effect lands as near
// the middle as it can.
constexpr std::array<int, kEffectSlots> kCentredOrder = {7, 6, 8, 5, 9, 4, 10, 3, 11, 2, 12, 1, 13, 0, 14};

// With a package open only the package is asked; a loose file on disk is not a fallback.
bool FileExists(std::string_view path) {
    if (g_package) return g_package->Find(path).has_value();
    return ResolveExisting(path).has_value();
}

bool ExtensionIs(std::string_view path, std::string_view extension) {
    return path.size() >= extension.size() && EqualsNoCase(path.substr(path.size() - extension.size()), extension);
}

// The limit is applied while the value is still unsigned, so a huge setting becomes 64 and not a
// negative int.
int SettingVolume(std::uint32_t value) { return static_cast<int>(std::min<std::uint32_t>(value, 64)); }

} // namespace

// Spreads 0..255 over the slots, rounded to nearest: slot 1 gives (255 + 7) / 14 = 18. The formula
// would give 128 for slot 7, so the centre's 127 needs its own case.
int SoundSystem::slotPanning(std::size_t slot) {
    if (slot == 0) return 0;
    if (slot == kCentreSlot) return 127;
    if (slot == kEffectSlots - 1) return 255;
    return static_cast<int>((slot * 255 + 7) / 14);
}

const char* SoundSystem::errorText(int code) { return z3::errorText(code); }

void SoundSystem::storeError(int code) {
    lastErrorText = z3::errorText(code);
    if (lastErrorText.size() > kMaxErrorText) lastErrorText.resize(kMaxErrorText);
}

// The mixing thread is started before a device is looked for, so each failing exit has to stop it
// again. audioReady turns true only at the end, and until then playMusicFile and loadSample refuse
// to work.
void SoundSystem::initAudio() {
    audioReady = false;
    totalSampleBytes = 0;
    registerDrivers();
    startMixingThread();
    musicLoaded = false;
    effectVoicesOpen = false;
    musicEnabled = true;
    effectsEnabled = true;
    paused = false;
    effectOnVoice.fill(kNoSound);
    std::uint32_t device = 0;
    if (int code = pingAudio(device)) {
        storeError(code);
        stopMixingThread();
        return;
    }
    AudioCaps caps;
    getAudioDevCaps(device, caps);
    AudioDeviceRequest request{device, kFormat16Bit | kFormatStereo, 44100};
    if (int code = openAudio(request)) {
        storeError(code);
        stopMixingThread();
        return;
    }
    applyEffectVolume(0);
    audioReady = true;
}

void SoundSystem::closeAudio() {
    stopMusic();
    stopMixingThread();
    // The qualifier picks the free function; without it this method would call itself.
    if (audioDeviceOpen()) z3::closeAudio();
    audioReady = false;
}

void SoundSystem::loadEffectList() {
    effects.clear();
    effects.resize(kEffectListSize);
    for (std::size_t i = 0; i < kEffectListSize; ++i) {
        // The id equals the index, which lets the high half of a handle index effects directly.
        effects[i].id = static_cast<std::uint16_t>(i);
        effects[i].path = std::string(kEffectFolder) + g_tables.sfxFileName[i];
        effects[i].priority = g_tables.sfxPriority[i];
    }
}

void SoundSystem::freeEffectList() {
    // The voices must let go of the samples before they are freed.
    stopMusic();
    effects.clear();
}

// A bad index, an empty name or a missing file falls back to the silent module, because without a
// module there would be no voices for effects.
void SoundSystem::PlayMusicTrack(int index) {
    std::string path;
    if (index >= 0 && std::size_t(index) < kMusicTrackCount && !g_tables.musicFileName[std::size_t(index)].empty())
        path = std::string(kMusicFolder) + g_tables.musicFileName[std::size_t(index)];
    if (path.empty() || !FileExists(path)) path = std::string(kMusicFolder) + std::string(kSilentModule);
    stopMusic();
    playMusicFile(path);
    if (!musicLoaded) return;
    const int volume = static_cast<int>(g_settings.musicVolume);
    if (musicEnabled && volume <= 64) setModuleVolume(volume);
    else if (!musicEnabled) setModuleVolume(0);
    applyEffectVolume(SettingVolume(g_settings.soundVolume));
}

// Expects no module to be loaded; PlayMusicTrack calls stopMusic first. musicLoaded is set only
// once the module plays.
void SoundSystem::playMusicFile(std::string_view path) {
    if (!audioReady || path.empty() || !FileExists(path)) return;
    MemoryFile file;
    if (!file.Open(path)) {
        storeError(kAudioFileNotFound);
        return;
    }
    if (int code = loadModule(file, module)) {
        storeError(code);
        return;
    }
    setGameChannelPanning(*module);
    const std::size_t channels = std::min<std::size_t>(module->channels, kMaxModuleChannels);
    // Channels and effect slots share one set of voices: a module with 8 channels asks for 8 + 15
    // = 23. If that fails, effectVoicesOpen stays false and effects are refused, but the module is
    // still tried.
    if (openVoices(static_cast<int>(channels + kEffectSlots)) == kAudioOk) {
        for (std::size_t slot = 0; slot < kEffectSlots; ++slot) {
            createVoice(effectVoice[slot]);
            setVoicePanning(effectVoice[slot], slotPanning(slot));
        }
        effectOnVoice.fill(kNoSound);
        effectVoicesOpen = true;
    }
    if (int code = playModule()) {
        // stopMusic does nothing while musicLoaded is false, so everything opened above must be
        // undone here.
        storeError(code);
        releaseEffectVoices();
        closeVoices();
        freeModule(module);
        return;
    }
    musicLoaded = true;
}

void SoundSystem::releaseEffectVoices() {
    if (!effectVoicesOpen) return;
    for (std::size_t slot = 0; slot < kEffectSlots; ++slot) {
        refreshSlot(slot);
        stopVoice(effectVoice[slot]);
        destroyVoice(effectVoice[slot]);
        effectOnVoice[slot] = kNoSound;
    }
    effectVoicesOpen = false;
}

// Running effects are cut off too, since their voices go with the module. The module is freed
// last, after the player and the voices have stopped using it.
void SoundSystem::stopMusic() {
    if (!musicLoaded) return;
    releaseEffectVoices();
    stopModule();
    closeVoices();
    freeModule(module);
    musicLoaded = false;
}

// A volume outside 0..64 is ignored, not clamped, and nothing is written back to the settings.
void SoundSystem::setMusicVolume(int volume) {
    if (!musicLoaded) return;
    const bool playing = modulePlayerState().flags & kPlayerPlaying;
    if (!playing) return;
    if (!musicEnabled) setModuleVolume(0);
    else if (volume >= 0 && volume <= 64) setModuleVolume(volume);
}

void SoundSystem::restartMusic() {
    if (musicLoaded) jumpTo(0, 0);
}

// Switching music off only sets its volume to 0. The module stays loaded, so the effect voices
// survive.
void SoundSystem::toggleMusic() {
    musicEnabled = !musicEnabled;
    setMusicVolume(musicEnabled ? static_cast<int>(g_settings.musicVolume) : 0);
}

// Effects already playing are muted, not stopped, and new ones still take slots at volume 0.
void SoundSystem::toggleEffects() {
    effectsEnabled = !effectsEnabled;
    applyEffectVolume(SettingVolume(g_settings.soundVolume));
}

void SoundSystem::applyEffectVolume(int volume) {
    if (!effectVoicesOpen) return;
    for (int voice : effectVoice) setVoiceVolume(voice, effectsEnabled ? std::clamp(volume, 0, 64) : 0);
}

void SoundSystem::refreshSlot(std::size_t slot) {
    if (effectOnVoice[slot] == kNoSound) return;
    // Starts as true so that a status call that fails without writing it frees the slot instead of
    // blocking it for good.
    bool stopped = true;
    getVoiceStatus(effectVoice[slot], stopped);
    if (stopped) effectOnVoice[slot] = kNoSound;
}

bool SoundSystem::prepareEffect(int id, int slot, int volume, SoundHandle& handle, bool centred) {
    handle = kNoSound;
    if (!effectVoicesOpen || slot < 0 || std::size_t(slot) >= kEffectSlots) return false;
    if (id < 0 || std::size_t(id) >= effects.size()) return false;
    if (!effectsEnabled) volume = 0;

    std::vector<int> order;
    if (centred) {
        order.assign(kCentredOrder.begin(), kCentredOrder.end());
    } else {
        // The wanted slot comes first, then its left and right neighbours: slot 5 tries 5, 4, 6,
        // and slot 0 tries 0, 1.
        for (int candidate : {slot, slot - 1, slot + 1})
            if (candidate >= 0 && std::size_t(candidate) < kEffectSlots) order.push_back(candidate);
    }
    int chosen = -1;
    for (int candidate : order) {
        refreshSlot(std::size_t(candidate));
        if (effectOnVoice[std::size_t(candidate)] == kNoSound) {
            chosen = candidate;
            break;
        }
    }
    SoundEffect& effect = effects[std::size_t(id)];
    if (chosen < 0) {
        // No slot is free, so the lowest priority among the candidates gives way. The strict
        // comparison keeps the earlier candidate on a tie: with 5, 3, 3 the second is chosen, a
        // new effect of priority 3 replaces it and one of priority 2 is refused.
        std::int32_t lowest = 100000;
        for (int candidate : order) {
            const std::size_t playing = effectOnVoice[std::size_t(candidate)] >> 16;
            const std::int32_t priority = playing < effects.size() ? effects[playing].priority : 0;
            if (priority < lowest) {
                lowest = priority;
                chosen = candidate;
            }
        }
        if (chosen < 0 || effect.priority < lowest) return false;
    }

    // Loading waits until a slot is certain, so a refused effect reads no file. A failed load is
    // not remembered and is tried again at the next play.
    if (!effect.sample) effect.sample = loadSample(effect.path);
    if (!effect.sample) return false;

    // Effect 5 on its third play gets 0x00050002. The count tells plays of one effect apart and
    // wraps to 0 after 65535.
    handle = SoundHandle(effect.id) << 16 | effect.playCount;
    effect.playCount = static_cast<std::uint16_t>(effect.playCount + 1);

    const int voice = effectVoice[std::size_t(chosen)];
    stopVoice(voice);
    if (int code = primeVoice(voice, *effect.sample)) {
        storeError(code);
        handle = kNoSound;
        return false;
    }
    setVoiceFrequency(voice, effect.sample->rate);
    setVoiceVolume(voice, std::clamp(volume, 0, 64));
    effectOnVoice[std::size_t(chosen)] = handle;
    return true;
}

// A handle whose slot has since been given to another effect matches nothing and starts nothing.
void SoundSystem::startEffect(SoundHandle handle) {
    if (!effectVoicesOpen || handle == kNoSound) return;
    // Both voices of a doubled effect start under one hold of the audio lock, so in one pass.
    auto lock = lockAudio();
    for (std::size_t slot = 0; slot < kEffectSlots; ++slot) {
        if (effectOnVoice[slot] != handle) continue;
        if (int code = startVoice(effectVoice[slot])) storeError(code);
    }
}

void SoundSystem::playEffect(int id, int slot) {
    SoundHandle handle = kNoSound;
    if (prepareEffect(id, slot, SettingVolume(g_settings.soundVolume), handle, false)) startEffect(handle);
}

// Each prepareEffect call advances the play count, so the two sounds have different handles and
// are started separately.
void SoundSystem::playEffectTwice(int id, int slotA, int slotB) {
    SoundHandle a = kNoSound, b = kNoSound;
    const int volume = SettingVolume(g_settings.soundVolume);
    const bool first = prepareEffect(id, slotA, volume, a, false);
    const bool second = prepareEffect(id, slotB, volume, b, false);
    // Taken after both effects are prepared, so file loading does not hold up the mixer.
    // startEffect locks again, so the lock must allow nesting on one thread.
    auto lock = lockAudio();
    if (first) startEffect(a);
    if (second) startEffect(b);
}

void SoundSystem::playEffectCentred(int id) {
    SoundHandle handle = kNoSound;
    if (prepareEffect(id, int(kCentreSlot), SettingVolume(g_settings.soundVolume), handle, true)) startEffect(handle);
}

// A handle no slot carries counts as finished, which covers effects that were replaced as well as
// those that ran out.
bool SoundSystem::isEffectFinished(SoundHandle handle) {
    if (!effectVoicesOpen || handle == kNoSound) return true;
    for (std::size_t slot = 0; slot < kEffectSlots; ++slot) {
        if (effectOnVoice[slot] != handle) continue;
        refreshSlot(slot);
        return effectOnVoice[slot] == kNoSound;
    }
    return true;
}

// The extension alone picks the decoder. An unknown extension or a failed MPEG decode returns null
// without storing an error text.
std::unique_ptr<AudioSample> SoundSystem::loadSample(std::string_view path) {
    if (!audioReady || !FileExists(path)) return nullptr;
    auto sample = std::make_unique<AudioSample>();
    if (ExtensionIs(path, ".Wav")) {
        if (int code = loadWave(path, *sample)) {
            storeError(code);
            return nullptr;
        }
    } else if (ExtensionIs(path, ".Mp3")) {
        auto decoded = loadMpegAudio(path);
        if (!decoded) return nullptr;
        *sample = std::move(*decoded);
    } else {
        return nullptr;
    }
    totalSampleBytes += sample->length;
    return sample;
}

void SoundSystem::pauseOutput() {
    // A second call must not overwrite musicPlayingBeforePause, since by then the module is
    // paused.
    if (paused) return;
    paused = true;
    // A song that ended itself is paused already; it must stay ended when the window comes back.
    musicPlayingBeforePause = musicLoaded && !(modulePlayerState().flags & kPlayerPaused);
    if (musicLoaded) pauseModule();
    else stopMixingThread();
}

void SoundSystem::resumeOutput() {
    if (!paused) return;
    paused = false;
    // With a module loaded the thread was never stopped, so startMixingThread has to accept one
    // that is already running.
    if (audioReady) startMixingThread();
    if (musicLoaded && musicPlayingBeforePause) resumeModule();
    musicPlayingBeforePause = false;
}

void setGameChannelPanning(MusicModule& module) {
    module.flags |= kModulePanningForced;
    const std::size_t channels = std::min<std::size_t>(module.channels, kMaxModuleChannels);
    for (std::size_t k = 0; k < channels; ++k) {
        // Four channels step by 256 / 3 = 85 and get 0, 85, 170, 255. Two step by 256, and the cap
        // turns that into 255. A single channel is handled apart to avoid dividing by zero.
        module.channelPanning[k] =
            channels == 1 ? 128 : static_cast<std::uint8_t>(std::min<std::size_t>(255, k * (256 / (channels - 1))));
    }
}

bool StartSound(const SoundStartOptions& options) {
    // Replaces the whole state, so a previous run must have gone through StopSound first.
    g_sound = SoundSystem{};
    // A zeroed entry would be a real handle, the first play of effect 0, so the slots need the
    // explicit empty value.
    g_sound.effectOnVoice.fill(kNoSound);
    if (options.output == AudioOutputChoice::None) return false;
    // Must precede initAudio: the wave driver answers a ping only when a path is set, and an empty
    // one keeps it out of the choice.
    setWaveOutputPath(options.output == AudioOutputChoice::WaveFile ? options.waveFilePath : std::string());
    g_sound.initAudio();
    return g_sound.audioReady;
}

void CreateSoundEffects() { g_sound.loadEffectList(); }
void PauseSound() { g_sound.pauseOutput(); }
void ResumeSound() { g_sound.resumeOutput(); }

void StopSound() {
    g_sound.closeAudio();
    g_sound.freeEffectList();
    setWaveOutputPath(std::string());
}

} // namespace z3
