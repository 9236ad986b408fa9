// The replay file beyond its header: every field through a round trip, and every section and
// length damaged in turn. The sections are found by walking the file the code writes, from the
// frame count the record knows, so a field added to the header moves nothing here.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "match/replay/replay_file.h"

namespace z3 {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Every field away from its default, the pairs of the two boards different from each other.
ReplayFile FullReplay() {
    ReplayFile r;
    r.gameVersion = "3.0.7-test";
    r.date = 0x123456789ABCull;
    r.gameType = 3;
    r.network = true;
    r.demo = true;
    r.neutralMoods = true;
    r.characters = {18, 4};
    r.arena = 19;
    r.computer = {false, true};
    r.takeEveryBonus = {false, true};
    r.gameLevel = 4;
    r.startSpeed = 9;
    r.allBonusAtStart = true;
    r.levelLimit = true;
    r.seed = 0xCAFEF00D;
    r.carriedScores = {1234567, 89};
    r.heads[0] = {{1, 2, 3}, {1200, 900, 70000}};
    r.heads[1] = {{5}, {333}};
    for (int i = 0; i < 40; ++i) {
        r.deltas.push_back(static_cast<std::uint16_t>(i % 3 == 0 ? 17 : 16));
        r.presses.push_back(static_cast<std::uint8_t>(i % 5 == 0 ? 0x21 : i % 7 == 0 ? 0x08 : 0));
    }
    r.deltas[30] = 250;
    r.events = {{3, ReplayEventKind::ExtraPress, 0, {2}},
                {9, ReplayEventKind::ComputerAim, 1, {4, 1, 2, 0xFE}},
                {20, ReplayEventKind::ToggleComputer, 0, {}},
                {38, ReplayEventKind::EndNow, 1, {1, 0}}};
    r.result.winner = 1;
    r.result.scores = {4321, 765};
    r.result.levels = {7, 3};
    r.result.finalHash = 0xFEEDFACE12345678ull;
    r.rulesVersion = 77;
    r.checkpointInterval = 10;
    r.checkpoints = {0x11111111u, 0x22222222u, 0x33333333u, 0x44444444u};
    return r;
}

std::string Describe(const ReplayFile& r) {
    std::string s = r.gameVersion + " date " + std::to_string(r.date) + " type " + std::to_string(r.gameType) +
                    " network " + std::to_string(r.network) + " demo " + std::to_string(r.demo) + " neutral " +
                    std::to_string(r.neutralMoods) + " arena " + std::to_string(r.arena) + " level " +
                    std::to_string(r.gameLevel) + " speed " + std::to_string(r.startSpeed) + " all bonus " +
                    std::to_string(r.allBonusAtStart) + " level limit " + std::to_string(r.levelLimit) + " seed " +
                    std::to_string(r.seed) + " rules " + std::to_string(r.rulesVersion) + " checkpoints every " +
                    std::to_string(r.checkpointInterval) + ":";
    for (std::uint32_t c : r.checkpoints) s += " " + std::to_string(c);
    for (int b = 0; b < 2; ++b) {
        const auto i = static_cast<std::size_t>(b);
        s += "\nboard " + std::to_string(b + 1) + ": character " + std::to_string(r.characters[i]) + " computer " +
             std::to_string(r.computer[i]) + " every bonus " + std::to_string(r.takeEveryBonus[i]) + " carried " +
             std::to_string(r.carriedScores[i]) + " score " + std::to_string(r.result.scores[i]) + " level " +
             std::to_string(r.result.levels[i]) + " heads";
        for (std::size_t h = 0; h < r.heads[i].kinds.size(); ++h)
            s += " " + std::to_string(r.heads[i].kinds[h]) + "/" + std::to_string(r.heads[i].durationsMs[h]);
    }
    s += "\nwinner " + std::to_string(r.result.winner) + " hash " + std::to_string(r.result.finalHash) + "\nframes";
    for (std::size_t f = 0; f < r.deltas.size(); ++f) s += " " + std::to_string(r.deltas[f]) + ":" + std::to_string(r.presses[f]);
    s += "\nevents";
    for (const ReplayEvent& e : r.events) {
        s += " " + std::to_string(e.frame) + "/" + std::to_string(static_cast<int>(e.kind)) + "/" + std::to_string(e.board);
        for (std::uint8_t d : e.data) s += "." + std::to_string(d);
    }
    return s;
}

TEST(ReplaySections, EveryFieldComesBackAsWritten) {
    const ReplayFile written = FullReplay();
    const ReplayReadResult read = DecodeReplay(EncodeReplay(written));
    ASSERT_TRUE(read.replay) << read.error;
    EXPECT_EQ(Describe(*read.replay), Describe(written));
    // And each on/off pair the other way round, so that a pair read crosswise shows.
    ReplayFile mirrored = written;
    mirrored.computer = {true, false};
    mirrored.takeEveryBonus = {true, false};
    mirrored.network = false;
    mirrored.neutralMoods = false;
    mirrored.levelLimit = false;
    const ReplayReadResult again = DecodeReplay(EncodeReplay(mirrored));
    ASSERT_TRUE(again.replay) << again.error;
    EXPECT_EQ(Describe(*again.replay), Describe(mirrored));
}

std::uint32_t U32At(const Bytes& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}
void PutU32At(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The file's own checksum over a damaged body: the damage itself must be found.
Bytes Resealed(Bytes b) {
    b.resize(b.size() - 4);
    std::uint32_t h = 2166136261u;
    for (std::uint8_t x : b) h = (h ^ x) * 16777619u;
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(h >> (8 * i)));
    return b;
}

// Where the sections lie: the frame count, then the frame lengths and the presses (each a byte
// count and its bytes), then the event count and the events, then the checkpoints (their interval,
// count and hashes), then the checksum.
struct Layout {
    std::size_t frames, deltaLength, pressLength, eventCount, events, checkpoints;
};

std::optional<Layout> Walk(const Bytes& b, const ReplayFile& r) {
    std::optional<Layout> found;
    for (std::size_t at = 6; at + 8 <= b.size(); ++at) {
        if (U32At(b, at) != r.Frames()) continue;
        Layout l{at, at + 4, 0, 0, 0, 0};
        l.pressLength = l.deltaLength + 4 + U32At(b, l.deltaLength);
        if (l.pressLength + 4 > b.size()) continue;
        l.eventCount = l.pressLength + 4 + U32At(b, l.pressLength);
        if (l.eventCount + 4 > b.size() || U32At(b, l.eventCount) != r.events.size()) continue;
        l.events = l.eventCount + 4;
        l.checkpoints = l.events + 10 * r.events.size();
        if (l.checkpoints + 6 + 4 * r.checkpoints.size() + 4 != b.size()) continue;
        if (found) return std::nullopt;  // two readings: the walk cannot tell
        found = l;
    }
    return found;
}

struct Damage {
    std::string name;
    Bytes bytes;
    const char* message;  // a part of the error the reader must give
};

std::vector<Damage> SectionDamages(const Bytes& good, const Layout& l) {
    std::vector<Damage> out;
    const std::size_t body = good.size() - 4;  // where the checksum starts
    struct Section {
        const char* name;
        std::size_t length;  // the byte count's place
    };
    for (const Section s : {Section{"frame lengths", l.deltaLength}, Section{"presses", l.pressLength}}) {
        const std::string name = s.name;
        const std::uint32_t n = U32At(good, s.length);
        const std::size_t left = body - (s.length + 4);
        Bytes b = good;
        PutU32At(b, s.length, static_cast<std::uint32_t>(left + 1));
        out.push_back({name + ": byte count one beyond the file", Resealed(b), "cut short"});
        PutU32At(b, s.length, 0xFFFFFFFFu);
        out.push_back({name + ": byte count far beyond the file", Resealed(b), "cut short"});
        b = good;
        PutU32At(b, s.length, n - 1);
        out.push_back({name + ": byte count one short", Resealed(b), "damaged"});
        b = good;
        PutU32At(b, s.length, 0);
        out.push_back({name + ": byte count 0", Resealed(b), "damaged"});
        // One byte more inside the section, counted: the frames are all read before its end.
        b = good;
        PutU32At(b, s.length, n + 1);
        b.insert(b.begin() + static_cast<std::ptrdiff_t>(s.length + 4 + n), 0);
        out.push_back({name + ": a byte beyond its frames", Resealed(b), "damaged"});
        // The file cut inside the section, sealed again.
        b.assign(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(s.length + 4 + n / 2));
        b.insert(b.end(), 4, 0);
        out.push_back({name + ": the file ends inside it", Resealed(b), "cut short"});
    }
    {
        Bytes b = good;
        PutU32At(b, l.frames, U32At(good, l.frames) + 1);
        out.push_back({"frame count one more than the sections hold", Resealed(b), "damaged"});
        b = good;
        PutU32At(b, l.frames, U32At(good, l.frames) - 1);
        out.push_back({"frame count one less than the sections hold", Resealed(b), "damaged"});
        b = good;
        PutU32At(b, l.eventCount, U32At(good, l.eventCount) + 1);
        // The checkpoints behind the events are read as a fifth event, which cannot be one.
        out.push_back({"events: one more counted than written", Resealed(b), "bad events"});
        b = good;
        PutU32At(b, l.eventCount, 0xFFFFFFFFu);
        out.push_back({"events: count far beyond the file", Resealed(b), "cut short"});
        b = good;
        PutU32At(b, l.eventCount, U32At(good, l.eventCount) - 1);
        out.push_back({"events: one less counted than written", Resealed(b), "damaged"});
        b = good;
        PutU32At(b, l.events + 10, U32At(good, l.events) - 1);  // the second event before the first
        out.push_back({"events: out of order", Resealed(b), "bad events"});
        b = good;
        b[l.events + 4] = 9;  // no such event kind
        out.push_back({"events: unknown kind", Resealed(b), "bad events"});
        b = good;
        b[l.events + 5] = 2;  // no third board
        out.push_back({"events: third board", Resealed(b), "bad events"});
        b = good;
        PutU32At(b, l.events + 30, U32At(good, l.frames) + 1);  // the last event after the last frame
        out.push_back({"events: after the last frame", Resealed(b), "bad events"});
        b.assign(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(l.events + 15));
        b.insert(b.end(), 4, 0);
        out.push_back({"events: the file ends inside them", Resealed(b), "cut short"});
        const std::size_t count = l.checkpoints + 2;
        b = good;
        b[l.checkpoints] = 0;
        b[l.checkpoints + 1] = 0;
        out.push_back({"checkpoints: every 0 frames", Resealed(b), "bad checkpoints"});
        b = good;
        PutU32At(b, count, U32At(good, count) + 1);
        out.push_back({"checkpoints: one more counted than the frames allow", Resealed(b), "bad checkpoints"});
        b = good;
        PutU32At(b, count, U32At(good, count) - 1);
        out.push_back({"checkpoints: one less counted than written", Resealed(b), "unknown data"});
        b.assign(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(count + 6));
        b.insert(b.end(), 4, 0);
        out.push_back({"checkpoints: the file ends inside them", Resealed(b), "cut short"});
        b = good;
        b.insert(b.begin() + static_cast<std::ptrdiff_t>(body), 0);
        out.push_back({"a byte after the checkpoints", Resealed(b), "unknown data"});
    }
    return out;
}

TEST(ReplaySections, EverySectionAndLengthDamagedIsRefusedWithItsReason) {
    const ReplayFile r = FullReplay();
    const Bytes good = EncodeReplay(r);
    const std::optional<Layout> layout = Walk(good, r);
    ASSERT_TRUE(layout) << "the sections cannot be found in the written file";
    ASSERT_TRUE(DecodeReplay(good).replay);
    // Seeds for the fuzzer, one for each damage: ZANDREL3_REPLAY_SEEDS=DIR writes them there.
    const char* seeds = std::getenv("ZANDREL3_REPLAY_SEEDS");
    if (seeds)
        std::ofstream(std::filesystem::path(seeds) / "every_field.z3r", std::ios::binary)
            .write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));
    for (const Damage& d : SectionDamages(good, *layout)) {
        SCOPED_TRACE(d.name);
        const ReplayReadResult read = DecodeReplay(d.bytes);
        EXPECT_FALSE(read.replay);
        EXPECT_NE(read.error.find(d.message), std::string::npos) << read.error;
        if (seeds) {
            std::string file = d.name;
            for (char& c : file) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
            std::ofstream(std::filesystem::path(seeds) / (file + ".z3r"), std::ios::binary)
                .write(reinterpret_cast<const char*>(d.bytes.data()), static_cast<std::streamsize>(d.bytes.size()));
        }
    }
}

} // namespace
} // namespace z3
