// A module damaged anywhere: cut after every byte, and every byte set to values that lengths and
// counts turn into nonsense. It loads what it holds or is refused, and what loads stays within its
// own bounds, whichever section the damage hits (header, patterns, instruments, sample headers,
// sample data).
#include "data/memory_file.h"
#include "sound/audio_error.h"
#include "sound/music_module.h"
#include "sound_fixtures.h"
#include "xm_builder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace z3 {
namespace {

// Gives the damage loops something to hit in each section: two patterns, three orders, an
// instrument with envelopes and a looped 8-bit sample, and another with a 16-bit and an 8-bit
// sample. Both tests load it at least once per byte, so its size sets their running time.
test::XmModule Varied() {
    test::XmModule xm;
    // A new XmModule already holds one pattern; this adds the second, which cell(1, 1, 1) needs.
    xm.patterns.push_back(test::XmPattern{});
    xm.order = {0, 1, 0};
    xm.cell(0, 0, 0) = {49, 1, 0x40, 0x0C, 0x20};
    xm.cell(1, 1, 1) = {60, 2, 0, 0x0A, 0x0F};
    test::XmInstrument first = test::SimpleInstrument(12, 40, true);
    first.volume.points = {{0, 64}, {4, 20}, {8, 64}};
    first.volume.sustain = 1;
    first.volume.loopStart = 0;
    first.volume.loopEnd = 2;
    first.volume.flags = kEnvelopeOn | kEnvelopeSustain | kEnvelopeLoop;
    first.panning.points = {{0, 0}, {6, 64}};
    first.panning.flags = kEnvelopeOn;
    test::XmInstrument second;
    test::XmSample wide;
    wide.sixteenBit = true;
    wide.values = {100, -200, 3000, -4000, 5, 6};
    wide.type = 2;
    // In values, so the loop covers values 1 to 3 of the six and ends inside the sample.
    wide.loopStart = 1;
    wide.loopLength = 3;
    test::XmSample narrow;
    narrow.values = {1, 2, 3, 4, 5};
    second.samples = {wide, narrow};
    xm.instruments = {first, second};
    return xm;
}

// What the player relies on, whatever the file said.
void ExpectInBounds(const MusicModule& m, const std::string& where) {
    // These are EXPECT checks, so one damaged module reports all the bounds it breaks, each with
    // the damage that caused it.
    EXPECT_LE(m.channels, kMaxModuleChannels) << where;
    EXPECT_EQ(m.patterns.size(), m.patternCount) << where;
    EXPECT_EQ(m.instruments.size(), m.instrumentCount) << where;
    EXPECT_LE(m.songLength, 256) << where;
    for (const ModuleInstrument& ins : m.instruments) {
        EXPECT_LE(ins.samples.size(), kMaxInstrumentSamples) << where;
        // With no samples there is nothing an entry could index, so the entries are then left
        // unchecked.
        for (std::uint8_t entry : ins.noteSample)
            if (!ins.samples.empty()) EXPECT_LT(entry, ins.samples.size()) << where;
        for (const Envelope* e : {&ins.volumeEnvelope, &ins.panningEnvelope}) {
            // The count may equal the limit, but the sustain and loop values are indices and must
            // stay below it, even when the envelope's flags leave them unused.
            EXPECT_LE(e->count, kMaxEnvelopePoints) << where;
            EXPECT_LT(e->sustain, kMaxEnvelopePoints) << where;
            EXPECT_LT(e->loopStart, kMaxEnvelopePoints) << where;
            EXPECT_LT(e->loopEnd, kMaxEnvelopePoints) << where;
            // Goes through all stored points, not just the first count of them.
            for (const EnvelopePoint& p : e->points) EXPECT_LE(p.y, 64) << where;
        }
        for (const ModuleSample& s : ins.samples) {
            const AudioSample& a = s.sample;
            EXPECT_LE(s.volume, 64) << where;
            EXPECT_LE(a.loopStart, a.loopEnd) << where;
            EXPECT_LE(a.loopEnd, a.length) << where;
            // The data must reach past the sample's end by the guard bytes. Lengths here are in
            // bytes, which is why a 16-bit sample needs an even one.
            EXPECT_GE(a.data.size(), std::size_t(a.length) + kSampleGuardBytes) << where;
            if (a.is16Bit()) EXPECT_EQ(a.length % 2, 0u) << where;
        }
    }
}

// Accepts two outcomes, a loaded module or a refusal as a bad format; another code fails the test.
// The ASSERT leaves only this helper, so the calling loop goes on to the next damage.
void LoadDamaged(const std::vector<std::uint8_t>& bytes, const std::string& where) {
    MemoryFile file;
    file.Assign(bytes, "DAMAGED.XM");
    std::unique_ptr<MusicModule> module;
    const int code = loadModule(file, module);
    ASSERT_TRUE(code == kAudioOk || code == kAudioBadFileFormat) << where << ": code " << code;
    if (code == kAudioOk) {
        ExpectInBounds(*module, where);
        freeModule(module);
    }
}

TEST(XmDamage, ACutAfterAnyByteLoadsWhatIsThereOrIsRefused) {
    const std::vector<std::uint8_t> good = Varied().Build();
    // A seed for the fuzzer: ZANDREL3_XM_SEEDS=DIR writes the undamaged module there.
    if (const char* seeds = std::getenv("ZANDREL3_XM_SEEDS"))
        std::ofstream(std::filesystem::path(seeds) / "loops_inside_samples.xm", std::ios::binary)
            .write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));
    // Starts with an empty file and ends with the whole one, so the undamaged module is loaded
    // too.
    for (std::size_t n = 0; n <= good.size(); ++n)
        LoadDamaged(std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)),
                    "cut to " + std::to_string(n) + " bytes");
}

TEST(XmDamage, AnyByteSetToAnOutlandishValueKeepsTheModuleInBounds) {
    const std::vector<std::uint8_t> good = Varied().Build();
    for (std::size_t at = 0; at < good.size(); ++at) {
        // Zero, all bits set, and the two values on either side of the sign bit. In the high byte
        // of a length or count they make it huge, or negative if read as signed. Each try damages
        // one byte of a fresh copy.
        for (std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0x7F}, std::uint8_t{0x80}, std::uint8_t{0xFF}}) {
            std::vector<std::uint8_t> bytes = good;
            bytes[at] = value;
            LoadDamaged(bytes, "byte " + std::to_string(at) + " set to " + std::to_string(value));
        }
    }
}

} // namespace
} // namespace z3
