#pragma once
// Extended modules (FastTracker 2's XM, version 0x0104) as the generator builds them: a song of
// patterns and instruments in memory, written out in the published layout.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace z3::content {

constexpr std::uint8_t kXmKeyOff = 97;

struct XmCellData {
    std::uint8_t note = 0;       // 1..96 (C-0..B-7), 97 key off, 0 none
    std::uint8_t instrument = 0; // 1-based, 0 none
    std::uint8_t volume = 0;     // the volume column byte (0x10..0x50 sets 0..64)
    std::uint8_t effect = 0;
    std::uint8_t parameter = 0;
    bool empty() const { return !note && !instrument && !volume && !effect && !parameter; }
};

struct XmPatternData {
    std::uint16_t rows = 64;
    std::vector<XmCellData> cells; // rows × channels, row by row
};

struct XmSampleData {
    std::string name;
    std::vector<std::int16_t> values; // -128..127 for 8-bit samples
    bool sixteenBit = false;
    std::uint32_t loopStart = 0, loopLength = 0; // in values
    std::uint8_t loop = 0;                       // 0 none, 1 forward, 2 ping-pong
    std::uint8_t volume = 64;
    std::int8_t finetune = 0;
    std::uint8_t panning = 128;
    std::int8_t relativeNote = 0;
};

struct XmEnvelopeData {
    std::vector<std::pair<std::uint16_t, std::uint16_t>> points; // (tick, 0..64), at most 12
    std::uint8_t sustain = 0, loopStart = 0, loopEnd = 0;
    bool sustainOn = false, loopOn = false;
};

struct XmInstrumentData {
    std::string name;
    std::vector<XmSampleData> samples;
    std::array<std::uint8_t, 96> noteSample{}; // sample number per note
    XmEnvelopeData volume, panning;            // an envelope with points is switched on
    std::uint8_t vibratoType = 0, vibratoSweep = 0, vibratoDepth = 0, vibratoRate = 0;
    std::uint16_t fadeout = 0;
};

struct XmSong {
    std::string name;
    std::uint16_t channels = 8;
    std::uint16_t restart = 0;
    std::uint16_t speed = 6, bpm = 125;
    std::vector<std::uint8_t> order;
    std::vector<XmPatternData> patterns;
    std::vector<XmInstrumentData> instruments;
};

// The file's bytes: linear frequency table, patterns packed the usual way, samples stored as
// differences.
std::vector<std::uint8_t> XmFileBytes(const XmSong& song);

} // namespace z3::content
