/*
 * Turns a plain description of a module into the bytes of an extended module file. A test fills an
 * XmModule with patterns, instruments and samples, and Build() writes them front to back: header,
 * order table, patterns, then for each instrument its header, its sample headers and its sample
 * data. Building leaves the description unchanged, so one module can be altered and built again.
 * Values are written as given, without validation, which lets a test describe a file that
 * contradicts itself.
 */
#pragma once
// Builds small extended modules in memory for the player and loader tests and the fuzz seeds.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace z3::test {

struct XmCell {
    std::uint8_t note = 0, instrument = 0, volume = 0, effect = 0, parameter = 0;
};

struct XmSample {
    std::vector<std::int16_t> values; // 8-bit values unless sixteenBit
    bool sixteenBit = false;
    // Build() scales these to bytes: in a 16-bit sample a start of 1 and a length of 3 are stored
    // as 2 and 6.
    std::uint32_t loopStart = 0, loopLength = 0; // in sample values
    std::uint8_t type = 0;                       // loop bits 0-1; bit 4 is set from sixteenBit
    std::uint8_t volume = 64, panning = 128;
    std::int8_t relativeNote = 0, finetune = 0;
};

struct XmEnvelope {
    // Tick and height of each point. Build() writes twelve slots, filling the missing ones with
    // zeros.
    std::vector<std::pair<std::uint16_t, std::uint16_t>> points;
    std::uint8_t sustain = 0, loopStart = 0, loopEnd = 0, flags = 0;
    std::uint8_t countOverride = 0; // a point count to write instead of the real one (0: real)
};

struct XmInstrument {
    std::vector<XmSample> samples;
    XmEnvelope volume, panning;
    std::uint16_t fadeout = 0;
    std::uint8_t vibratoType = 0, vibratoSweep = 0, vibratoDepth = 0, vibratoRate = 0;
    // Changes only the count in the instrument header; the sample headers and data that follow
    // still come from samples. 0 writes the real count.
    std::uint16_t sampleCountOverride = 0;
};

struct XmPattern {
    std::uint16_t rows = 4;
    std::vector<XmCell> cells; // rows × channels, row by row; missing cells are empty
    std::uint8_t packing = 0;
    // The stored size is taken after the cut, so it agrees with the bytes present while rows still
    // promises more cells.
    std::size_t cutPackedTo = SIZE_MAX; // keep only this many packed bytes
};

struct XmModule {
    std::uint16_t version = 0x0104;
    std::uint16_t channels = 2;
    std::uint16_t restart = 0;
    std::uint16_t flags = 1;
    std::uint16_t speed = 6, bpm = 125;
    std::vector<std::uint8_t> order{0};
    std::vector<XmPattern> patterns{XmPattern{}};
    std::vector<XmInstrument> instruments;

    // Grows the pattern to its full grid before indexing, keeping cells already set. Set rows and
    // channels first: with 2 channels, row 1 channel 1 is index 3, and a later change of channels
    // would give that index another meaning. The indices are not checked.
    XmCell& cell(std::size_t pattern, std::size_t row, std::size_t channel) {
        auto& p = patterns[pattern];
        p.cells.resize(std::size_t(p.rows) * channels);
        return p.cells[row * channels + channel];
    }

    std::vector<std::uint8_t> Build() const {
        std::vector<std::uint8_t> out;
        auto u8 = [&](unsigned v) { out.push_back(static_cast<std::uint8_t>(v)); };
        // Low byte first, so 0x0104 is written as 04 01.
        auto u16 = [&](unsigned v) { u8(v & 0xFF); u8(v >> 8); };
        auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
        auto text = [&](const std::string& s, std::size_t n) {
            for (std::size_t i = 0; i < n; ++i) u8(i < s.size() ? static_cast<unsigned char>(s[i]) : 0);
        };
        text("Extended Module: ", 17);
        text("test module", 20);
        u8(0x1A);
        text("builder", 20);
        u16(version);
        // The header size counts from this field itself: 4 bytes for it, eight 16-bit fields and
        // the 256-byte order table make 276.
        u32(276);
        u16(static_cast<unsigned>(order.size()));
        u16(restart);
        u16(channels);
        u16(static_cast<unsigned>(patterns.size()));
        u16(static_cast<unsigned>(instruments.size()));
        u16(flags);
        u16(speed);
        u16(bpm);
        for (std::size_t i = 0; i < 256; ++i) u8(i < order.size() ? order[i] : 0);
        for (const XmPattern& p : patterns) {
            std::vector<std::uint8_t> packed;
            for (std::size_t i = 0; i < std::size_t(p.rows) * channels; ++i) {
                XmCell c = i < p.cells.size() ? p.cells[i] : XmCell{};
                // The top bit marks a packed cell and bits 0-4 say which fields follow, so zero
                // fields take no space. Note 49 with instrument 1 becomes 0x83, 49, 1; an empty
                // cell is the single byte 0x80.
                std::uint8_t mask = 0x80 | (c.note ? 1 : 0) | (c.instrument ? 2 : 0) | (c.volume ? 4 : 0) |
                                    (c.effect ? 8 : 0) | (c.parameter ? 16 : 0);
                packed.push_back(mask);
                for (std::uint8_t v : {c.note, c.instrument, c.volume, c.effect, c.parameter})
                    if (v) packed.push_back(v);
            }
            if (packed.size() > p.cutPackedTo) packed.resize(p.cutPackedTo);
            // Pattern header size: 4 for this field, 1 for packing, 2 for rows and 2 for the
            // packed size.
            u32(9);
            u8(p.packing);
            u16(p.rows);
            u16(static_cast<unsigned>(packed.size()));
            out.insert(out.end(), packed.begin(), packed.end());
        }
        for (const XmInstrument& ins : instruments) {
            const unsigned count = ins.sampleCountOverride ? ins.sampleCountOverride : unsigned(ins.samples.size());
            u32(count ? 263 : 29); // 20 bytes more than read, which the loader must skip
            text("instrument", 22);
            u8(0);
            u16(count);
            if (count) {
                u32(40);
                // The note map: each of the 96 notes plays the instrument's first sample.
                for (int i = 0; i < 96; ++i) u8(0);
                for (const XmEnvelope* e : {&ins.volume, &ins.panning})
                    for (std::size_t i = 0; i < 12; ++i) {
                        u16(i < e->points.size() ? e->points[i].first : 0);
                        u16(i < e->points.size() ? e->points[i].second : 0);
                    }
                // The fields are grouped by kind, not by envelope: both point counts, then both
                // sustain and loop triples, then both flag bytes.
                for (const XmEnvelope* e : {&ins.volume, &ins.panning})
                    u8(e->countOverride ? e->countOverride : unsigned(e->points.size()));
                for (const XmEnvelope* e : {&ins.volume, &ins.panning}) {
                    u8(e->sustain);
                    u8(e->loopStart);
                    u8(e->loopEnd);
                }
                u8(ins.volume.flags);
                u8(ins.panning.flags);
                u8(ins.vibratoType);
                u8(ins.vibratoSweep);
                u8(ins.vibratoDepth);
                u8(ins.vibratoRate);
                u16(ins.fadeout);
                u16(0);
                for (int i = 0; i < 20; ++i) u8(0xEE);
            }
            for (const XmSample& s : ins.samples) {
                const std::uint32_t width = s.sixteenBit ? 2 : 1;
                u32(static_cast<std::uint32_t>(s.values.size()) * width);
                u32(s.loopStart * width);
                u32(s.loopLength * width);
                u8(s.volume);
                u8(static_cast<std::uint8_t>(s.finetune));
                u8(s.type | (s.sixteenBit ? 0x10 : 0));
                u8(s.panning);
                u8(static_cast<std::uint8_t>(s.relativeNote));
                u8(0);
                text("sample", 22);
            }
            // A second pass, because all sample headers of an instrument come before the first
            // sample's data.
            for (const XmSample& s : ins.samples) {
                // Stored as differences.
                std::int32_t previous = 0;
                for (std::int16_t v : s.values) {
                    // Taken in 32 bits and then cut to the stored width, so a big step wraps and
                    // adding it back wraps the same way: in 8 bits, 127 to -128 is -255, stored as
                    // 1.
                    std::int32_t delta = v - previous;
                    previous = v;
                    if (s.sixteenBit) u16(static_cast<std::uint16_t>(delta));
                    else u8(static_cast<std::uint8_t>(delta));
                }
            }
        }
        return out;
    }
};

// One instrument with one 8-bit sample of `length` values of `level`, mapped to every note.
inline XmInstrument SimpleInstrument(std::size_t length = 2000, std::int16_t level = 64, bool looped = false) {
    XmInstrument ins;
    XmSample s;
    s.values.assign(length, level);
    if (looped) {
        s.type = 1;
        s.loopStart = 0;
        s.loopLength = static_cast<std::uint32_t>(length);
    }
    ins.samples.push_back(s);
    return ins;
}

} // namespace z3::test
