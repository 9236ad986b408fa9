#pragma once
#include "sound/music_module.h"

#include <array>
#include <cstdint>

namespace z3 {

// Player flag bits.
constexpr std::uint16_t kPlayerPlaying = 0x80;
constexpr std::uint16_t kPlayerPaused = 0x20;
constexpr std::uint16_t kPlayerGlobalVolumeChanged = 0x10;
constexpr std::uint16_t kPlayerBpmChanged = 0x08;
constexpr std::uint16_t kPlayerPatternDelay = 0x04;
constexpr std::uint16_t kPlayerGoToNext = 0x02;
constexpr std::uint16_t kPlayerJumpPending = 0x01;

// Channel change bits: what the tick's last step sends to the channel's voice.
constexpr std::uint8_t kChangeFrequency = 0x01;
constexpr std::uint8_t kChangeVolume = 0x02;
constexpr std::uint8_t kChangePanning = 0x04;
constexpr std::uint8_t kChangeStart = 0x08;
constexpr std::uint8_t kChangeStop = 0x10;
constexpr std::uint8_t kChangeOffset = 0x20;

struct EnvelopeState {
    int tick = 0;
    int value = 0; // 8.8 fixed point, 0..64 × 256
    int point = 0;
    int step = 0;
};

struct ChannelState {
    std::uint8_t keyOn = 0;
    std::uint8_t changes = 0;
    std::uint8_t volumeByte = 0;
    std::uint8_t effect = 0;
    std::uint8_t parameter = 0;
    std::uint8_t instrumentNumber = 0;
    std::uint8_t sampleNumber = 0;
    std::uint8_t note = 0;
    int finetune = 0;
    int relativeNote = 0;
    int volume = 0;
    int outputVolume = 0;
    int finalVolume = 0;
    int panning = 128;
    int finalPanning = 128;
    int period = 0;
    int outputPeriod = 0;
    int finalPeriod = 0;
    const ModuleInstrument* instrument = nullptr;
    const ModuleSample* sample = nullptr;
    std::uint8_t waveControl = 0;
    std::uint8_t vibratoPosition = 0;
    int vibratoDepth = 0;
    int vibratoSpeed = 0;
    std::uint8_t tremoloPosition = 0;
    int tremoloDepth = 0;
    int tremoloSpeed = 0;
    int portamentoUp = 0;
    int portamentoDown = 0;
    int tonePortamentoSpeed = 0;
    int tonePortamentoTarget = 0;
    std::uint8_t volumeSlide = 0;
    std::uint8_t panningSlide = 0;
    int finePortamentoUp = 0;
    int finePortamentoDown = 0;
    int extraFinePortamentoUp = 0;
    int extraFinePortamentoDown = 0;
    int retriggerVolume = 0;
    int retriggerInterval = 0;
    int retriggerCounter = 0;
    std::uint8_t tremorParameter = 0;
    int tremorState = 0;
    int tremorCounter = 0;
    std::uint32_t sampleOffset = 0;
    int fadeLevel = 32767;
    int fadeoutStep = 0;
    EnvelopeState volumeEnvelope;
    EnvelopeState panningEnvelope;
    std::uint8_t autoVibratoPosition = 0;
    int autoVibratoDepth = 0; // 8.8
    int autoVibratoStep = 0;
    int loopRow = 0;
    int loopCounter = 0;
};

// The one module player. The mixer calls playerTick once per tick on the mixing thread.
struct ModulePlayer {
    const MusicModule* module = nullptr;
    int channelCount = 0;
    std::uint16_t flags = 0;
    std::uint16_t moduleFlags = 0;
    int tick = 0;
    int speed = 6;
    int bpm = 125;
    int globalVolume = 64;
    int order = 0;
    int patternNumber = 0;
    int row = 0;
    int rows = 0;
    const ModulePattern* pattern = nullptr;
    std::size_t readPosition = 0;
    int jumpOrder = 0;
    int breakRow = 0;
    int patternDelay = 0;
    std::uint8_t globalVolumeSlide = 0;
    std::array<int, kMaxModuleChannels> voice{};
    std::array<ChannelState, kMaxModuleChannels> channels{};
};

// The module that playModule starts (set by loadModule).
void setCurrentModule(const MusicModule* module);
// Called when a module is freed: stops it if it plays and forgets it.
void forgetModule(const MusicModule* module);

// 0; 2 without a module, 3 when already playing, 8 when no voice is left for a channel.
int playModule();
// 0; 3 when not playing.
int stopModule();
// Sets the paused flag and silences every channel's voice. 0; 3 when not playing.
int pauseModule();
// Clears the paused flag; the next tick restores the volumes. 0; 3 when not playing.
int resumeModule();
// While playing: continue at that order entry and row from the next row on.
void jumpTo(int order, int row);
// The module volume 0..64 (the player's global volume); flagged for the player unless paused.
void setModuleVolume(int volume);

void playerTick();

// A copy of the player's state, taken under the audio lock (tests, the sound page).
ModulePlayer modulePlayerState();

} // namespace z3
