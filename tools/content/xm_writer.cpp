/*
 * Serialises a song held in memory into an XM module in one forward pass: header and order table,
 * then patterns, then instruments with their samples. Sizes are written ahead of the data they
 * describe, so each pattern is packed into a buffer of its own before its header goes out. The
 * fixed header sizes must match the fields written after them.
 */
#include "content/xm_writer.h"

#include "data/byte_order.h"

#include <algorithm>
#include <string_view>

namespace z3::content {

namespace {

// Cuts longer text and fills shorter text with zeros, so the field always takes `size` bytes and
// later offsets hold.
void FixedText(ByteWriter& w, std::string_view text, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) w.U8(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
}

// A cell with every field is written whole; any other as a mask byte and the fields it names.
void PackCell(ByteWriter& w, const XmCellData& c) {
    const std::uint8_t fields[5] = {c.note, c.instrument, c.volume, c.effect, c.parameter};
    // The top bit marks a packed cell. Notes go up to 97, so a cell written whole starts with a
    // byte below 0x80 and cannot be mistaken for a mask. Note 49 with instrument 1 packs to 0x83,
    // 49, 1; an empty cell is just 0x80.
    std::uint8_t mask = 0x80;
    for (int i = 0; i < 5; ++i)
        if (fields[i]) mask = static_cast<std::uint8_t>(mask | (1 << i));
    if (mask == 0x9F) {
        for (std::uint8_t f : fields) w.U8(f);
        return;
    }
    w.U8(mask);
    for (std::uint8_t f : fields)
        if (f) w.U8(f);
}

// Writes twelve slots, 48 bytes, however many points are in use; the counts written later say how
// many are valid.
void EnvelopePoints(ByteWriter& w, const XmEnvelopeData& e) {
    for (std::size_t i = 0; i < 12; ++i) {
        w.U16(i < e.points.size() ? e.points[i].first : 0);
        w.U16(i < e.points.size() ? e.points[i].second : 0);
    }
}

// Bit 0 switches the envelope on, bit 1 the sustain point and bit 2 the loop. Without points all
// bits stay clear, even if the flags are set.
std::uint8_t EnvelopeType(const XmEnvelopeData& e) {
    if (e.points.empty()) return 0;
    return static_cast<std::uint8_t>(1 | (e.sustainOn ? 2 : 0) | (e.loopOn ? 4 : 0));
}

} // namespace

std::vector<std::uint8_t> XmFileBytes(const XmSong& song) {
    ByteWriter w;
    FixedText(w, "Extended Module: ", 17);
    FixedText(w, song.name, 20);
    w.U8(0x1A);
    FixedText(w, "ZANDREL3 CONTENT", 20);
    w.U16(0x0104);
    w.U32(276); // header size, counted from this field: 20 bytes of fields and the order table
    w.U16(static_cast<std::uint16_t>(song.order.size()));
    w.U16(song.restart);
    w.U16(song.channels);
    w.U16(static_cast<std::uint16_t>(song.patterns.size()));
    w.U16(static_cast<std::uint16_t>(song.instruments.size()));
    w.U16(1); // linear frequency table
    w.U16(song.speed);
    w.U16(song.bpm);
    for (std::size_t i = 0; i < 256; ++i) w.U8(i < song.order.size() ? song.order[i] : 0);

    for (const XmPatternData& p : song.patterns) {
        ByteWriter packed;
        const std::size_t count = std::size_t(p.rows) * song.channels;
        // Cells absent from the vector are written as empty ones, so the pattern still holds rows
        // × channels cells.
        for (std::size_t i = 0; i < count; ++i) PackCell(packed, i < p.cells.size() ? p.cells[i] : XmCellData{});
        const std::vector<std::uint8_t> data = packed.Take();
        // Pattern header length: this field, the packing type, the row count and the packed size
        // make 4 + 1 + 2 + 2 bytes.
        w.U32(9);
        w.U8(0);
        w.U16(p.rows);
        w.U16(static_cast<std::uint16_t>(data.size()));
        w.Bytes(data.data(), data.size());
    }

    for (const XmInstrumentData& ins : song.instruments) {
        const bool withSamples = !ins.samples.empty();
        // An instrument without samples ends after the sample count, at 4 + 22 + 1 + 2 = 29 bytes;
        // the longer form adds the note map, envelopes and vibrato settings.
        w.U32(withSamples ? 263 : 29);
        FixedText(w, ins.name, 22);
        w.U8(0);
        w.U16(static_cast<std::uint16_t>(ins.samples.size()));
        if (!withSamples) continue;
        // Size of one sample header, which the loop below fills with 18 bytes of fields and a
        // 22-byte name.
        w.U32(40);
        for (std::uint8_t s : ins.noteSample) w.U8(s);
        EnvelopePoints(w, ins.volume);
        EnvelopePoints(w, ins.panning);
        w.U8(static_cast<std::uint8_t>(std::min<std::size_t>(ins.volume.points.size(), 12)));
        w.U8(static_cast<std::uint8_t>(std::min<std::size_t>(ins.panning.points.size(), 12)));
        for (const XmEnvelopeData* e : {&ins.volume, &ins.panning}) {
            w.U8(e->sustain);
            w.U8(e->loopStart);
            w.U8(e->loopEnd);
        }
        w.U8(EnvelopeType(ins.volume));
        w.U8(EnvelopeType(ins.panning));
        w.U8(ins.vibratoType);
        w.U8(ins.vibratoSweep);
        w.U8(ins.vibratoDepth);
        w.U8(ins.vibratoRate);
        w.U16(ins.fadeout);
        w.U16(0);
        for (int i = 0; i < 20; ++i) w.U8(0); // the rest of the 263-byte header
        for (const XmSampleData& s : ins.samples) {
            const std::uint32_t width = s.sixteenBit ? 2 : 1;
            // Lengths and loop points are held in values but stored in bytes, so 1000 16-bit
            // values are written as 2000.
            w.U32(static_cast<std::uint32_t>(s.values.size()) * width);
            w.U32(s.loopStart * width);
            w.U32(s.loopLength * width);
            w.U8(s.volume);
            w.U8(static_cast<std::uint8_t>(s.finetune));
            w.U8(static_cast<std::uint8_t>((s.loop & 3) | (s.sixteenBit ? 0x10 : 0)));
            w.U8(s.panning);
            w.U8(static_cast<std::uint8_t>(s.relativeNote));
            w.U8(0);
            FixedText(w, s.name, 22);
        }
        // The sample data follows after all of this instrument's headers, hence a second loop in
        // the same order.
        for (const XmSampleData& s : ins.samples) {
            std::int32_t previous = 0;
            for (std::int16_t v : s.values) {
                // The difference may exceed the stored width; the cast wraps it and the reader's
                // addition wraps back. From 32767 to -32768 the difference is -65535, stored as 1.
                // Each sample starts again from 0.
                const std::int32_t delta = v - previous;
                previous = v;
                if (s.sixteenBit) w.U16(static_cast<std::uint16_t>(delta));
                else w.U8(static_cast<std::uint8_t>(delta));
            }
        }
    }
    return w.Take();
}

} // namespace z3::content
