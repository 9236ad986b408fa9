/*
 * Turns the bytes of an Extended Module file into a MusicModule, or gives an error code. One
 * CutReader cursor walks the file in its stored order: main header, patterns, then each instrument
 * with its sample headers and sample data. Every header is left by seeking from its own start, by
 * its stated size or the bytes read from it, whichever is larger. Counts, point numbers and loops
 * are brought into range on the way, because the player uses them as indexes and positions. The
 * module is handed to the caller and made the current one only when the whole read succeeded.
 */
#include "data/memory_file.h"
#include "sound/audio_error.h"
#include "sound/module_player.h"
#include "sound/music_module.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace z3 {

namespace {

// Reads little-endian values from the file's bytes; a read past the end gives zeros, so a file
// cut short loads what it holds and nothing is ever read beyond it.
class CutReader {
public:
    // Keeps a bare pointer into the file's bytes, so the MemoryFile must outlive the reader.
    explicit CutReader(const MemoryFile& file) : data_(file.data()), size_(file.size()) {}
    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return size_ - pos_; }
    // Keeps `pos_` at or below `size_`, so `remaining` cannot wrap below zero. The position is 64
    // bits wide so that a start plus a 32-bit size from the file does not wrap before it is cut to
    // the end.
    void seek(std::uint64_t pos) { pos_ = static_cast<std::size_t>(std::min<std::uint64_t>(pos, size_)); }
    void skip(std::uint64_t n) { seek(pos_ + n); }
    std::uint8_t u8() {
        if (pos_ >= size_) return 0;
        return data_[pos_++];
    }
    // The low byte is read in a statement of its own, because C++ does not fix which side of `|`
    // is evaluated first.
    std::uint16_t u16() { std::uint16_t lo = u8(); return static_cast<std::uint16_t>(lo | (u8() << 8)); }
    std::uint32_t u32() { std::uint32_t lo = u16(); return lo | (std::uint32_t(u16()) << 16); }
    std::string text(std::size_t n) {
        std::string s;
        for (std::size_t i = 0; i < n; ++i) s.push_back(static_cast<char>(u8()));
        // Cuts the text at its first zero byte. The cursor has still moved over the whole field,
        // so what follows stays aligned.
        s.resize(std::strlen(s.c_str()));
        return s;
    }
    // Up to n bytes from the cursor.
    std::vector<std::uint8_t> bytes(std::size_t n) {
        n = std::min(n, remaining());
        std::vector<std::uint8_t> out(data_ + pos_, data_ + pos_ + n);
        pos_ += n;
        return out;
    }
    // Only `remaining()` bytes may be read from here, and the cursor does not move; the caller
    // skips afterwards.
    const std::uint8_t* here() const { return data_ + pos_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// These sizes are the sums of the fields read below. The head is 17 + 20 + 1 + 20 + 2 = 60 bytes,
// and the main header is 4 for its size, 8 * 2 for its numbers and 256 for the order list, 276 in
// all. A sample header is 3 * 4 + 6 + 22 = 40. Adding a read means changing the matching sum.
constexpr std::size_t kHeadBytes = 60;
constexpr std::uint32_t kHeaderBytes = 276;
constexpr std::uint32_t kInstrumentHeadBytes = 29;
constexpr std::uint32_t kInstrumentFullBytes = 243;
constexpr std::uint32_t kSampleHeaderBytes = 40;

constexpr std::uint16_t kMaxEnvelopeHeight = 64;

// A height beyond 64 only comes from a damaged file. The player scales heights by 256 and then by
// the panning swing, so an unchecked one would overflow there; it is brought to the top here,
// where the other damaged values are brought into range too.
void ReadEnvelopePoints(CutReader& in, Envelope& envelope) {
    for (auto& point : envelope.points) {
        point.x = in.u16();
        point.y = std::min(in.u16(), kMaxEnvelopeHeight);
    }
}

// Point numbers from the file must stay within the twelve points, whatever the file says.
std::uint8_t PointNumber(std::uint8_t value) {
    return static_cast<std::uint8_t>(std::min<std::size_t>(value, kMaxEnvelopePoints - 1));
}

// Fills one instrument and leaves the cursor at the next. With no samples the file holds only the
// short head, so the note map, envelopes and vibrato keep their defaults.
int ReadInstrument(CutReader& in, ModuleInstrument& instrument) {
    const std::size_t start = in.position();
    const std::uint32_t headerSize = in.u32();
    instrument.name = in.text(22);
    in.u8(); // type
    const std::uint16_t sampleCount = in.u16();
    if (sampleCount > kMaxInstrumentSamples) return kAudioBadFileFormat;
    std::uint32_t sampleHeaderSize = 0;
    if (sampleCount > 0) {
        sampleHeaderSize = in.u32();
        for (auto& entry : instrument.noteSample) {
            std::uint8_t value = in.u8();
            // A note mapped to a sample the instrument does not have falls back to its first one.
            entry = value < sampleCount ? value : 0;
        }
        ReadEnvelopePoints(in, instrument.volumeEnvelope);
        ReadEnvelopePoints(in, instrument.panningEnvelope);
        instrument.volumeEnvelope.count = static_cast<std::uint8_t>(std::min<std::size_t>(in.u8(), kMaxEnvelopePoints));
        instrument.panningEnvelope.count = static_cast<std::uint8_t>(std::min<std::size_t>(in.u8(), kMaxEnvelopePoints));
        // The file gives both point counts first, then sustain, loop start and loop end for the
        // volume envelope, then the same three for panning.
        for (Envelope* e : {&instrument.volumeEnvelope, &instrument.panningEnvelope}) {
            e->sustain = PointNumber(in.u8());
            e->loopStart = PointNumber(in.u8());
            e->loopEnd = PointNumber(in.u8());
        }
        instrument.volumeEnvelope.flags = in.u8();
        instrument.panningEnvelope.flags = in.u8();
        instrument.vibratoType = in.u8();
        instrument.vibratoSweep = in.u8();
        instrument.vibratoDepth = in.u8();
        instrument.vibratoRate = in.u8();
        instrument.fadeout = in.u16();
        in.u16(); // reserved
    }
    const std::uint32_t consumed = sampleCount > 0 ? kInstrumentFullBytes : kInstrumentHeadBytes;
    // A header longer than the known fields has its extra bytes skipped. One that claims to be
    // shorter does not move the cursor back into what was already read.
    in.seek(std::uint64_t(start) + std::max(headerSize, consumed));

    instrument.samples.resize(sampleCount);
    // The file stores all sample headers first and the data of all samples after them, so length
    // and type wait here for the second pass.
    std::vector<std::uint32_t> lengths(sampleCount);
    std::vector<std::uint8_t> types(sampleCount);
    for (std::size_t i = 0; i < sampleCount; ++i) {
        const std::size_t headerStart = in.position();
        ModuleSample& s = instrument.samples[i];
        lengths[i] = in.u32();
        const std::uint32_t loopStart = in.u32();
        const std::uint32_t loopLength = in.u32();
        s.volume = static_cast<std::uint8_t>(std::min<int>(in.u8(), 64));
        s.finetune = static_cast<std::int8_t>(in.u8());
        types[i] = in.u8();
        s.panning = in.u8();
        s.relativeNote = static_cast<std::int8_t>(in.u8());
        in.u8(); // reserved
        s.name = in.text(22);
        in.seek(std::uint64_t(headerStart) + std::max(sampleHeaderSize, kSampleHeaderBytes));
        s.sample.loopStart = loopStart;
        // The file gives start and length, while AudioSample wants start and end. The 64-bit sum
        // stops a huge start from wrapping to a small end.
        s.sample.loopEnd = static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t(loopStart) + loopLength, 0xFFFFFFFFu));
    }
    for (std::size_t i = 0; i < sampleCount; ++i) {
        AudioSample& a = instrument.samples[i].sample;
        const bool wide = (types[i] & 0x10) != 0;
        // A sample cannot hold more than the file has left; the rest of a cut file is not there.
        std::uint32_t length = static_cast<std::uint32_t>(std::min<std::uint64_t>(lengths[i], in.remaining()));
        // A 16-bit sample of 7 bytes uses 6 but must step over 7, or the next sample would be read
        // one byte off.
        const std::uint32_t stored = length;
        if (wide) length &= ~1u;
        a.length = length;
        a.rate = 8363;
        a.format = wide ? kSample16Bit : 0;
        // Loop type 1 is a forward loop, 2 a ping-pong loop (which loops too).
        if (types[i] & 0x03) a.format |= kSampleLooped;
        if (types[i] & 0x02) a.format |= kSamplePingPong;
        // Loop bounds are in bytes here, so for 16-bit data both are made even to stay between
        // whole values.
        if (wide) {
            a.loopStart &= ~1u;
            a.loopEnd &= ~1u;
        }
        // The end is cut first and the start then held to it. With length 100, a loop from 120 to
        // 150 becomes 100 to 100, which is empty, so the loop flags are dropped and the sample
        // plays once.
        a.loopEnd = std::min(a.loopEnd, length);
        a.loopStart = std::min(a.loopStart, a.loopEnd);
        if (a.loopStart >= a.loopEnd) {
            a.format &= static_cast<std::uint16_t>(~(kSampleLooped | kSamplePingPong));
            a.loopStart = a.loopEnd = 0;
        }
        // Needs the final length and format, and has to come before the copy, which writes
        // `length` bytes into `a.data`.
        if (int code = createAudioData(a)) return code;
        std::memcpy(a.data.data(), in.here(), length);
        in.skip(stored);
        // The file stores differences; the sample is their running sum.
        if (wide) {
            std::uint16_t sum = 0;
            for (std::uint32_t k = 0; k + 1 < length; k += 2) {
                // Each difference is put together low byte first and added modulo 65536. The
                // values 1 and 0xFFFF become 1 and 0.
                sum = static_cast<std::uint16_t>(sum + (a.data[k] | (a.data[k + 1] << 8)));
                a.data[k] = static_cast<std::uint8_t>(sum & 0xFF);
                a.data[k + 1] = static_cast<std::uint8_t>(sum >> 8);
            }
        } else {
            std::uint8_t sum = 0;
            for (std::uint32_t k = 0; k < length; ++k) {
                // The sum wraps at 256, which is how negative differences work: 10, 5, 254 become
                // 10, 15, 13.
                sum = static_cast<std::uint8_t>(sum + a.data[k]);
                a.data[k] = sum;
            }
        }
        // Called only now because the buffer held differences, not sound, until the loops above
        // had run.
        if (int code = writeAudioData(a)) return code;
    }
    return kAudioOk;
}

int ReadModule(const MemoryFile& file, MusicModule& module) {
    CutReader in(file);
    const std::string id = in.text(17);
    const std::size_t nameStart = in.position();
    std::string name = in.text(20);
    // Counted from the name's start: 20 bytes of name, 1 byte, 20 bytes of tracker name.
    in.seek(nameStart + 20 + 1 + 20); // the 0x1A byte and the tracker name
    const std::uint16_t version = in.u16();
    const std::uint32_t headerSize = in.u32();
    const std::uint16_t songLength = in.u16();
    const std::uint16_t restart = in.u16();
    const std::uint16_t channels = in.u16();
    const std::uint16_t patterns = in.u16();
    const std::uint16_t instruments = in.u16();
    const std::uint16_t flags = in.u16();
    const std::uint16_t speed = in.u16();
    const std::uint16_t bpm = in.u16();
    std::array<std::uint8_t, 256> order{};
    for (auto& entry : order) entry = in.u8();
    // The header size counts from its own field at byte 60, not from the start of the file.
    in.seek(std::uint64_t(kHeadBytes) + std::max(headerSize, kHeaderBytes));

    // The limits stand before the counts are used: `songLength` bounds the copy from the 256-entry
    // order list, and the others bound the resizes below. A file too short for its header fails
    // here too, since missing bytes read as zeros.
    if (id != "Extended Module: " || version != 0x0104 || songLength > 256 || patterns > 256 ||
        instruments > 128 || channels > kMaxModuleChannels) {
        return kAudioBadFileFormat;
    }
    module.name = std::move(name);
    // Only the linear-frequency bit is kept; the other flag bits in the file do not reach the
    // player.
    module.flags = flags & kModuleLinearFrequencies;
    module.songLength = songLength;
    module.restartPosition = restart;
    module.channels = channels;
    module.patternCount = patterns;
    module.instrumentCount = instruments;
    module.speed = speed;
    module.bpm = bpm;
    std::copy_n(order.begin(), songLength, module.order.begin());
    module.channelPanning.fill(127);

    module.patterns.resize(patterns);
    for (ModulePattern& pattern : module.patterns) {
        const std::size_t start = in.position();
        const std::uint32_t headerLength = in.u32();
        const std::uint8_t packing = in.u8();
        pattern.rows = in.u16();
        const std::uint16_t packedSize = in.u16();
        // The fields read above take 4 + 1 + 2 + 2 = 9 bytes, the least a pattern header can be.
        in.seek(std::uint64_t(start) + std::max<std::uint32_t>(headerLength, 9));
        if (packing != 0) return kAudioBadFileFormat;
        pattern.channels = channels;
        // Cells stay packed in memory and are unpacked as rows play. A cut pattern is simply
        // shorter, and UnpackCell gives empty cells past its end.
        pattern.packed = in.bytes(packedSize);
    }
    module.instruments.resize(instruments);
    for (ModuleInstrument& instrument : module.instruments) {
        if (int code = ReadInstrument(in, instrument)) return code;
    }
    return kAudioOk;
}

} // namespace

// The caller owns the module, and the player keeps only a bare pointer to it. A loaded module
// should therefore be released through freeModule, which makes the player let go first.
int loadModule(const MemoryFile& file, std::unique_ptr<MusicModule>& module) {
    module.reset();
    std::unique_ptr<MusicModule> loaded;
    int code = kAudioOk;
    try {
        loaded = std::make_unique<MusicModule>();
        code = ReadModule(file, *loaded);
    } catch (const std::bad_alloc&) {
        code = kAudioNoMemory;
    }
    if (code != kAudioOk) return code; // everything built so far goes with `loaded`
    module = std::move(loaded);
    setCurrentModule(module.get());
    return kAudioOk;
}

int freeModule(std::unique_ptr<MusicModule>& module) {
    if (!module) return kAudioInvalidParameter;
    // Must come before the reset: while it plays, the player holds pointers to the module's
    // patterns, instruments and samples.
    forgetModule(module.get());
    module.reset();
    return kAudioOk;
}

} // namespace z3
