#pragma once
#include "sound/audio_sample.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace z3 {

class MemoryFile;

// Module flag bits.
constexpr std::uint16_t kModuleLinearFrequencies = 0x0001;
constexpr std::uint16_t kModulePanningForced = 0x8000; // a sample's own panning is never applied

constexpr std::size_t kMaxModuleChannels = 32;
constexpr std::size_t kMaxEnvelopePoints = 12;
constexpr std::size_t kMaxInstrumentSamples = 16;

// Envelope flag bits.
constexpr std::uint16_t kEnvelopeOn = 0x01;
constexpr std::uint16_t kEnvelopeSustain = 0x02;
constexpr std::uint16_t kEnvelopeLoop = 0x04;

struct EnvelopePoint {
    std::uint16_t x = 0; // tick
    std::uint16_t y = 0; // 0..64
};

struct Envelope {
    std::array<EnvelopePoint, kMaxEnvelopePoints> points{};
    std::uint8_t count = 0;     // at most 12
    std::uint8_t sustain = 0;   // point numbers, always below 12
    std::uint8_t loopStart = 0;
    std::uint8_t loopEnd = 0;
    std::uint16_t flags = 0;
};

struct ModuleSample {
    std::string name;
    std::uint8_t volume = 0;   // 0..64
    std::uint8_t panning = 128;
    std::int8_t relativeNote = 0;
    std::int8_t finetune = 0;
    AudioSample sample;
};

struct ModuleInstrument {
    std::string name;
    std::array<std::uint8_t, 96> noteSample{}; // entries not below the sample count are 0
    std::uint8_t vibratoType = 0;
    std::uint8_t vibratoSweep = 0;
    std::uint8_t vibratoDepth = 0;
    std::uint8_t vibratoRate = 0;
    std::uint16_t fadeout = 0;
    Envelope volumeEnvelope;
    Envelope panningEnvelope;
    std::vector<ModuleSample> samples; // at most 16
};

struct ModulePattern {
    std::uint16_t channels = 0;
    std::uint16_t rows = 0;
    std::vector<std::uint8_t> packed; // the file's packed cells, as much as the file held
};

// One extended module as the player plays it.
struct MusicModule {
    std::string name;
    std::uint16_t flags = 0;
    std::uint16_t songLength = 0;
    std::uint16_t restartPosition = 0;
    std::uint16_t channels = 0;
    std::uint16_t patternCount = 0;
    std::uint16_t instrumentCount = 0;
    std::uint16_t speed = 6;
    std::uint16_t bpm = 125;
    std::array<std::uint8_t, 256> order{};
    std::array<std::uint8_t, kMaxModuleChannels> channelPanning{};
    std::vector<ModulePattern> patterns;
    std::vector<ModuleInstrument> instruments;
};

// Reads an extended module (version 0x0104). 0 and the module, 8 when memory runs out, 11 for a
// file that is not such a module. Reads never go past the data: a file cut short plays what it
// holds. On success the module becomes the player's current one.
int loadModule(const MemoryFile& file, std::unique_ptr<MusicModule>& module);
// Stops the module when it is the one playing, then frees it. 2 for no module.
int freeModule(std::unique_ptr<MusicModule>& module);

} // namespace z3
