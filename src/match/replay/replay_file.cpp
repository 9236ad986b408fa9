/*
 * Packs a ReplayFile into bytes and unpacks it again. EncodeReplay appends the fields, the packed
 * frame lengths and presses, the events and the checkpoints to one vector, then a checksum over
 * them. DecodeReplay checks magic, format and checksum first and then reads the same fields in the
 * same order, so a change to one function needs its match in the other. Both packed lists must
 * unpack to exactly the frame count written ahead of them.
 */
#include "match/replay/replay_file.h"

#include <algorithm>

#include "data/byte_order.h"

namespace z3 {

namespace {

constexpr std::size_t kVersionField = replay_layout::kGameVersionBytes;
// Frame, kind, board and data as EncodeReplay writes them, 10 bytes; DecodeReplay bounds the event
// count with it.
constexpr std::size_t kEventBytes = 4 + 1 + 1 + 4;
// Both limits are exclusive: characters run from 0 to 18, arenas from 0 to 19.
constexpr std::uint8_t kCharacterLimit = 19;
constexpr std::uint8_t kArenaLimit = 20;

// Frame lengths come as a run of one value, or, as a display's 16 and 17 ms frames alternate, as
// a base with one bit per frame that adds a millisecond.
enum DeltaToken : std::uint8_t { kDeltaRun = 0, kDeltaBits = 1 };
constexpr std::size_t kShortestBitSpan = 16;

// Seven bits a byte, lowest first, with the high bit set while more follow: 300 becomes 0xAC 0x02.
// Zero still takes one byte.
void PutVarint(std::vector<std::uint8_t>& out, std::uint32_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(v));
}

bool GetVarint(ByteReader& in, std::uint32_t& v) {
    v = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        std::uint8_t b = 0;
        if (!in.U8(b)) return false;
        // The fifth byte has room for the top four of 32 bits. Anything above 0x0F would overflow
        // the value or ask for a sixth byte.
        if (shift == 28 && b > 0x0F) return false;
        v |= static_cast<std::uint32_t>(b & 0x7F) << shift;
        if (!(b & 0x80)) return true;
    }
    return false;
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutU64(std::vector<std::uint8_t>& out, std::uint64_t v) {
    PutU32(out, static_cast<std::uint32_t>(v));
    PutU32(out, static_cast<std::uint32_t>(v >> 32));
}
bool GetU64(ByteReader& in, std::uint64_t& v) {
    std::uint32_t lo = 0, hi = 0;
    if (!in.U32(lo) || !in.U32(hi)) return false;
    v = (static_cast<std::uint64_t>(hi) << 32) | lo;
    return true;
}

// 32-bit FNV-1a. A change here makes replays already written fail the comparison in DecodeReplay.
std::uint32_t Checksum(std::span<const std::uint8_t> bytes) {
    std::uint32_t h = 2166136261u;
    for (std::uint8_t b : bytes) h = (h ^ b) * 16777619u;
    return h;
}

// How many frames from `at` on have a length of `base` or `base` + 1.
std::size_t BitSpan(const std::vector<std::uint16_t>& d, std::size_t at, std::uint32_t base) {
    std::size_t n = 0;
    while (at + n < d.size() && (d[at + n] == base || d[at + n] == base + 1)) ++n;
    return n;
}

// At each position it measures the run of equal lengths and the span a base with bits could cover,
// writes one token and moves past the frames it took. No total is stored, so the reader must know
// the frame count beforehand.
std::vector<std::uint8_t> EncodeDeltas(const std::vector<std::uint16_t>& d) {
    std::vector<std::uint8_t> out;
    std::size_t i = 0;
    while (i < d.size()) {
        std::size_t run = 1;
        while (i + run < d.size() && d[i + run] == d[i]) ++run;
        std::uint32_t base = d[i];
        std::size_t span = BitSpan(d, i, base);
        // The first length may be the upper of the pair. In 17, 16, 17, 16, ... a base of 17
        // covers one frame, a base of 16 the whole stretch. Zero has no lower base.
        if (d[i] > 0) {
            const std::size_t below = BitSpan(d, i, d[i] - 1u);
            if (below > span) {
                span = below;
                base = d[i] - 1u;
            }
        }
        // Bits must cover over 8 frames more than the run: 1000 frames of 16 and then five of 17
        // give run 1000 and span 1005, so the run is written. A base of 0xFFFF never gets bits,
        // since no length lies above it and its span equals its run.
        if (span >= kShortestBitSpan && span > run + 8) {
            out.push_back(kDeltaBits);
            PutVarint(out, base);
            PutVarint(out, static_cast<std::uint32_t>(span));
            // The earliest frame is in bit 0. A span of 20 takes three bytes, the last with its
            // upper four bits zero.
            for (std::size_t k = 0; k < span; k += 8) {
                std::uint8_t bits = 0;
                for (std::size_t b = 0; b < 8 && k + b < span; ++b)
                    if (d[i + k + b] != base) bits |= static_cast<std::uint8_t>(1u << b);
                out.push_back(bits);
            }
            i += span;
        } else {
            out.push_back(kDeltaRun);
            PutVarint(out, d[i]);
            PutVarint(out, static_cast<std::uint32_t>(run));
            i += run;
        }
    }
    return out;
}

// Gives exactly `frames` lengths or fails; for zero frames it reads nothing. Bytes left in the
// reader are for the caller to judge.
bool DecodeDeltas(ByteReader& in, std::size_t frames, std::vector<std::uint16_t>& d) {
    d.clear();
    while (d.size() < frames) {
        std::uint8_t token = 0;
        std::uint32_t value = 0, count = 0;
        if (!in.U8(token) || !GetVarint(in, value) || !GetVarint(in, count)) return false;
        // A count of zero would loop without progress, and one beyond the frames still missing
        // would overfill the list. The test comes before the insert, so it also bounds the memory
        // asked for.
        if (count == 0 || count > frames - d.size()) return false;
        if (token == kDeltaRun) {
            if (value > 0xFFFF) return false;
            d.insert(d.end(), count, static_cast<std::uint16_t>(value));
        } else if (token == kDeltaBits) {
            // A set bit adds one, which would wrap a base of 0xFFFF to 0 in 16 bits.
            if (value >= 0xFFFF) return false;
            for (std::uint32_t k = 0; k < count; k += 8) {
                std::uint8_t bits = 0;
                if (!in.U8(bits)) return false;
                for (std::uint32_t b = 0; b < 8 && k + b < count; ++b)
                    d.push_back(static_cast<std::uint16_t>(value + ((bits >> b) & 1u)));
            }
        } else {
            return false;
        }
    }
    return true;
}

// Pairs of a press mask and a varint count: 300 frames without a press take three bytes, 0, 0xAC,
// 0x02.
std::vector<std::uint8_t> EncodePresses(const std::vector<std::uint8_t>& p) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < p.size();) {
        std::size_t run = 1;
        while (i + run < p.size() && p[i + run] == p[i]) ++run;
        out.push_back(p[i]);
        PutVarint(out, static_cast<std::uint32_t>(run));
        i += run;
    }
    return out;
}

bool DecodePresses(ByteReader& in, std::size_t frames, std::vector<std::uint8_t>& p) {
    p.clear();
    while (p.size() < frames) {
        std::uint8_t mask = 0;
        std::uint32_t run = 0;
        if (!in.U8(mask) || !GetVarint(in, run)) return false;
        // Same bounds as in DecodeDeltas: a pair has to add frames, but no more than are missing.
        if (run == 0 || run > frames - p.size()) return false;
        p.insert(p.end(), run, mask);
    }
    return true;
}

// A section is its byte count and its bytes, so a reader can tell a short section from a long one.
void PutSection(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& section) {
    PutU32(out, static_cast<std::uint32_t>(section.size()));
    out.insert(out.end(), section.begin(), section.end());
}

// A press or an aim belongs to a frame, counted from 1. A toggle or an end comes after a frame, so
// 0 is allowed there and means before the first one.
bool ValidEvent(const ReplayEvent& e, std::uint32_t frames) {
    if (e.board > 1 || e.frame > frames) return false;
    switch (e.kind) {
    case ReplayEventKind::ExtraPress: return e.data[0] < 4 && e.frame >= 1;
    case ReplayEventKind::ComputerAim: return e.frame >= 1;
    case ReplayEventKind::ToggleComputer: return true;
    case ReplayEventKind::EndNow: return e.data[0] <= 1 && e.data[1] <= 1;
    }
    // The kind is cast from a raw byte and may match no enumerator; such an event ends up here.
    return false;
}

ReplayReadResult Fail(std::string why) { return {std::nullopt, std::move(why)}; }

} // namespace

std::uint64_t ReplayFile::LengthMs() const {
    // 4,000,000 frames of 65,535 ms come to about 262 billion ms, too much for 32 bits.
    std::uint64_t ms = 0;
    for (std::uint16_t d : deltas) ms += d;
    return ms;
}

std::vector<std::uint8_t> EncodeReplay(const ReplayFile& r) {
    std::vector<std::uint8_t> out(kReplayMagic.begin(), kReplayMagic.end());
    PutU16(out, kReplayFormatVersion);
    std::array<std::uint8_t, kVersionField> version{};
    // At most 15 bytes go into the zeroed field, so its last byte stays 0 and ends the text.
    std::copy_n(r.gameVersion.begin(), std::min(r.gameVersion.size(), kVersionField - 1), version.begin());
    out.insert(out.end(), version.begin(), version.end());
    PutU32(out, r.rulesVersion);
    PutU64(out, r.date);
    out.push_back(r.gameType);
    out.push_back(static_cast<std::uint8_t>((r.network ? 1 : 0) | (r.demo ? 2 : 0) | (r.neutralMoods ? 4 : 0)));
    out.push_back(r.characters[0]);
    out.push_back(r.characters[1]);
    out.push_back(r.arena);
    out.push_back(static_cast<std::uint8_t>((r.computer[0] ? 1 : 0) | (r.computer[1] ? 2 : 0)));
    out.push_back(static_cast<std::uint8_t>((r.takeEveryBonus[0] ? 1 : 0) | (r.takeEveryBonus[1] ? 2 : 0)));
    out.push_back(r.gameLevel);
    out.push_back(r.startSpeed);
    out.push_back(r.allBonusAtStart ? 1 : 0);
    out.push_back(r.levelLimit ? 1 : 0);
    PutU32(out, r.seed);
    PutU32(out, r.carriedScores[0]);
    PutU32(out, r.carriedScores[1]);
    for (const ReplayHeads& h : r.heads) {
        // One count serves both lists, so the shorter one decides and entries past it are dropped.
        const std::size_t n = std::min({h.kinds.size(), h.durationsMs.size(), kReplayMaxHeadAnimations});
        out.push_back(static_cast<std::uint8_t>(n));
        for (std::size_t i = 0; i < n; ++i) out.push_back(h.kinds[i]);
        for (std::size_t i = 0; i < n; ++i) PutU32(out, h.durationsMs[i]);
    }
    out.push_back(r.result.winner);
    PutU32(out, r.result.scores[0]);
    PutU32(out, r.result.scores[1]);
    out.push_back(r.result.levels[0]);
    out.push_back(r.result.levels[1]);
    PutU64(out, r.result.finalHash);

    // The count comes from the lengths alone. `presses` must have as many entries, or DecodeReplay
    // refuses the result.
    PutU32(out, r.Frames());
    PutSection(out, EncodeDeltas(r.deltas));
    PutSection(out, EncodePresses(r.presses));
    PutU32(out, static_cast<std::uint32_t>(r.events.size()));
    // The list has to be in frame order already: DecodeReplay refuses an event earlier than the
    // one before it.
    for (const ReplayEvent& e : r.events) {
        PutU32(out, e.frame);
        out.push_back(static_cast<std::uint8_t>(e.kind));
        out.push_back(e.board);
        out.insert(out.end(), e.data.begin(), e.data.end());
    }
    PutU16(out, r.checkpointInterval);
    // 1000 frames at an interval of 300 have room for three checkpoints (300, 600, 900).
    // DecodeReplay refuses more, so a surplus is dropped. The max keeps an interval of 0 out of
    // the division.
    const std::size_t checkpoints = std::min<std::size_t>(r.checkpoints.size(), r.Frames() / std::max<std::uint16_t>(r.checkpointInterval, 1));
    PutU32(out, static_cast<std::uint32_t>(checkpoints));
    for (std::size_t i = 0; i < checkpoints; ++i) PutU32(out, r.checkpoints[i]);
    // Worked out before PutU32 appends it, so it covers every byte ahead of itself; it must stay
    // the last thing written.
    PutU32(out, Checksum(out));
    return out;
}

ReplayReadResult DecodeReplay(std::span<const std::uint8_t> bytes) {
    ByteReader in(bytes.data(), bytes.size());
    std::array<std::uint8_t, 4> magic{};
    if (!in.Bytes(magic.data(), magic.size()) || magic != kReplayMagic) return Fail("not a Zandrel3 replay");
    std::uint16_t format = 0;
    if (!in.U16(format)) return Fail("the replay is cut short");
    // Tested ahead of the checksum, so that a file of another format gets an error naming its
    // version.
    if (format < kReplayOldestFormatVersion || format > kReplayFormatVersion)
        return Fail("replay of format version " + std::to_string(format) + "; this game plays versions " +
                    std::to_string(kReplayOldestFormatVersion) + " to " + std::to_string(kReplayFormatVersion));
    // The checksum is checked before anything else is trusted: a damaged replay plays nothing.
    if (bytes.size() < 4 + 2 + 4) return Fail("the replay is cut short");
    ByteReader tail(bytes.data() + bytes.size() - 4, 4);
    std::uint32_t stored = 0;
    tail.U32(stored);
    if (Checksum(bytes.first(bytes.size() - 4)) != stored) return Fail("the replay is damaged or cut short");
    // Without the checksum, Remaining() is 0 exactly where the data ends. The reader starts at the
    // first byte and skips the magic and format, because its Position() serves below as an offset
    // into `bytes`.
    ByteReader body(bytes.data(), bytes.size() - 4);
    body.Skip(6);

    ReplayFile r;
    const auto cut = [] { return Fail("the replay is cut short"); };
    std::array<char, kVersionField> version{};
    if (!body.Bytes(version.data(), version.size())) return cut();
    // Ends the text even if the field came without a zero; the next line reads it as a C string.
    version.back() = 0;
    r.gameVersion = version.data();
    // Format 1 has no such field, so rulesVersion stays kUnknownRulesVersion.
    if (format >= 2 && !body.U32(r.rulesVersion)) return cut();
    std::uint8_t flags = 0, computer = 0, takeEvery = 0, allBonus = 0, levelLimit = 0;
    if (!GetU64(body, r.date) || !body.U8(r.gameType) || !body.U8(flags) || !body.U8(r.characters[0]) ||
        !body.U8(r.characters[1]) || !body.U8(r.arena) || !body.U8(computer) || !body.U8(takeEvery) ||
        !body.U8(r.gameLevel) || !body.U8(r.startSpeed) || !body.U8(allBonus) || !body.U8(levelLimit) ||
        !body.U32(r.seed) || !body.U32(r.carriedScores[0]) || !body.U32(r.carriedScores[1]))
        return cut();
    r.network = flags & 1;
    r.demo = flags & 2;
    r.neutralMoods = flags & 4;
    r.computer = {(computer & 1) != 0, (computer & 2) != 0};
    r.takeEveryBonus = {(takeEvery & 1) != 0, (takeEvery & 2) != 0};
    r.allBonusAtStart = allBonus != 0;
    r.levelLimit = levelLimit != 0;
    for (std::uint8_t c : r.characters)
        if (c >= kCharacterLimit)
            return Fail("the replay names character " + std::to_string(c) + ", outside 0 to " + std::to_string(kCharacterLimit - 1));
    if (r.arena >= kArenaLimit)
        return Fail("the replay names arena " + std::to_string(r.arena) + ", outside 0 to " + std::to_string(kArenaLimit - 1));
    if (r.gameLevel > 4 || r.startSpeed > 9 || r.gameType > 3) return Fail("the replay holds settings out of range");
    for (ReplayHeads& h : r.heads) {
        std::uint8_t n = 0;
        if (!body.U8(n)) return cut();
        if (n > kReplayMaxHeadAnimations) return Fail("the replay holds settings out of range");
        h.kinds.resize(n);
        h.durationsMs.resize(n);
        for (auto& k : h.kinds)
            if (!body.U8(k)) return cut();
        for (auto& ms : h.durationsMs)
            if (!body.U32(ms)) return cut();
    }
    if (!body.U8(r.result.winner) || !body.U32(r.result.scores[0]) || !body.U32(r.result.scores[1]) ||
        !body.U8(r.result.levels[0]) || !body.U8(r.result.levels[1]) || !GetU64(body, r.result.finalHash))
        return cut();
    if (r.result.winner > 2) return Fail("the replay holds settings out of range");

    std::uint32_t frames = 0, deltaBytes = 0, pressBytes = 0, eventCount = 0;
    if (!body.U32(frames)) return cut();
    // Refused before the lists are built, since a run of a few bytes can ask for millions of
    // frames.
    if (frames > kReplayMaxFrames) return Fail("the replay is damaged: too many frames");
    if (!body.U32(deltaBytes) || deltaBytes > body.Remaining()) return cut();
    // A reader of its own keeps a bad token from reading on into the presses. Leftover bytes mean
    // that the section's size and the frame count disagree.
    ByteReader deltas(bytes.data() + body.Position(), deltaBytes);
    if (!DecodeDeltas(deltas, frames, r.deltas) || deltas.Remaining() != 0) return Fail("the replay is damaged: bad frame lengths");
    // The section's own reader did the reading; `body` still stands at its start.
    body.Skip(deltaBytes);
    if (!body.U32(pressBytes) || pressBytes > body.Remaining()) return cut();
    ByteReader presses(bytes.data() + body.Position(), pressBytes);
    if (!DecodePresses(presses, frames, r.presses) || presses.Remaining() != 0) return Fail("the replay is damaged: bad presses");
    body.Skip(pressBytes);
    if (!body.U32(eventCount)) return cut();
    // Dividing what remains can't overflow, and it shows that the bytes are there, which is why
    // the loop below doesn't test its reads.
    if (eventCount > kReplayMaxEvents || eventCount > body.Remaining() / kEventBytes) return cut();
    r.events.resize(eventCount);
    std::uint32_t lastFrame = 0;
    for (ReplayEvent& e : r.events) {
        std::uint8_t kind = 0;
        body.U32(e.frame);
        body.U8(kind);
        body.U8(e.board);
        body.Bytes(e.data.data(), e.data.size());
        e.kind = static_cast<ReplayEventKind>(kind);
        if (!ValidEvent(e, frames) || e.frame < lastFrame) return Fail("the replay is damaged: bad events");
        lastFrame = e.frame;
    }
    if (format >= 2) {
        std::uint32_t count = 0;
        if (!body.U16(r.checkpointInterval) || !body.U32(count)) return cut();
        // The zero test must come first, as the division follows it.
        if (r.checkpointInterval == 0 || count > frames / r.checkpointInterval) return Fail("the replay is damaged: bad checkpoints");
        if (count > body.Remaining() / 4) return cut();
        r.checkpoints.resize(count);
        for (std::uint32_t& c : r.checkpoints) body.U32(c);
    }
    // Format 1 has to end after its events, format 2 after its checkpoints.
    if (body.Remaining() != 0) return Fail("the replay is damaged: unknown data at its end");
    return {std::move(r), {}};
}

} // namespace z3
