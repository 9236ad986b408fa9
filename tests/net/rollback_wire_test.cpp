#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "net/rollback_link.h"
#include "net/rollback_timing.h"
#include "net/session_options.h"
#include "net/rollback_wire.h"

namespace z3 {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(RollbackWire, PressesComeBackAsSent) {
    RollbackPresses m;
    m.match = 0xC0FFEE01;
    m.ack = 41;
    m.firstFrame = 37;
    m.senderFrame = 52;
    m.advantage = -3;
    m.presses = {0x00, 0x41, 0xFF, 0x02};
    const Bytes bytes = EncodeRollbackPresses(m);
    ASSERT_EQ(bytes.size(), kRollbackHeaderSize + 4);
    const auto back = ParseRollbackPresses(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->match, 0xC0FFEE01u);
    EXPECT_EQ(back->ack, 41u);
    EXPECT_EQ(back->firstFrame, 37u);
    EXPECT_EQ(back->senderFrame, 52u);
    EXPECT_EQ(back->advantage, -3);
    EXPECT_EQ(back->presses, m.presses);
}

// Whatever comes off the wire is read only when it is exactly such a datagram.
TEST(RollbackWire, RefusesWhatIsNotExactlyADatagram) {
    RollbackPresses m;
    m.firstFrame = 5;
    m.presses.assign(3, 1);
    const Bytes good = EncodeRollbackPresses(m);
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Bytes shortByOne(good.begin(), good.end() - 1);
    Bytes longByOne = good;
    longByOne.push_back(0);
    Bytes otherType = good;
    otherType[0] = 2;
    Bytes tooMany = good;
    tooMany[kRollbackHeaderSize - 1] = 65;
    tooMany.resize(kRollbackHeaderSize + 65, 0);
    RollbackPresses zero;
    zero.presses = {1};
    const Case cases[] = {
        {"empty", {}},
        {"header only, cut", Bytes(good.begin(), good.begin() + 5)},
        {"one press missing", shortByOne},
        {"one byte more", longByOne},
        {"another type", otherType},
        {"65 frames", tooMany},
        {"frame 0 carried", EncodeRollbackPresses(zero)},
    };
    for (const Case& c : cases) EXPECT_FALSE(ParseRollbackPresses(c.bytes)) << c.what;
    EXPECT_TRUE(ParseRollbackPresses(good));
    // A sender that has more than a datagram holds sends the first 64.
    RollbackPresses big;
    big.firstFrame = 1;
    big.presses.assign(100, 2);
    const auto cut = ParseRollbackPresses(EncodeRollbackPresses(big));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->presses.size(), kMostFramesPerDatagram);
}

// The host's netcode travels in its session options; a host that says nothing means ROLLBACK.
TEST(RollbackWire, TheNetcodeTravelsWithTheMatchOptions) {
    NetMatchOptions o;
    o.gameLevel = 3;
    o.netcode = Netcode::Delay;
    EXPECT_EQ(UnpackMatchOptions(PackMatchOptions(o)).netcode, Netcode::Delay);
    EXPECT_EQ(UnpackMatchOptions(PackMatchOptions(o)).gameLevel, 3u);
    o.netcode = Netcode::Rollback;
    EXPECT_EQ(PackMatchOptions(o) & 1u << 10, 0u);
    EXPECT_EQ(UnpackMatchOptions(0).netcode, Netcode::Rollback);
}

// Our presses go until the peer acknowledges them, each datagram carrying all that are left; an
// acknowledgement of frames never given (a stale datagram, a lie) forgets nothing.
TEST(RollbackLink, OutboxCarriesEveryFrameNotAcknowledged) {
    RollbackOutbox out;
    EXPECT_EQ(out.LastGiven(), 0u);
    EXPECT_TRUE(out.Acknowledged(0));
    EXPECT_FALSE(out.Acknowledged(1));
    for (std::uint32_t f = 1; f <= 5; ++f) out.Add(f, static_cast<std::uint8_t>(f));
    out.Add(3, 99);   // given twice: ignored
    out.Add(9, 99);   // a gap: ignored
    RollbackPresses m = out.Datagram(0xAB, 7, 5, 1);
    EXPECT_EQ(m.match, 0xABu);
    EXPECT_EQ(m.firstFrame, 1u);
    EXPECT_EQ(m.presses, (Bytes{1, 2, 3, 4, 5}));
    EXPECT_EQ(m.ack, 7u);
    EXPECT_TRUE(out.Acknowledged(3));
    EXPECT_TRUE(out.Acknowledged(2));   // late, older acknowledgement
    m = out.Datagram(0xAB, 7, 5, 1);
    EXPECT_EQ(m.firstFrame, 4u);
    EXPECT_EQ(m.presses, (Bytes{4, 5}));
    EXPECT_FALSE(out.Acknowledged(6));      // one more than was given
    EXPECT_FALSE(out.Acknowledged(1000));
    EXPECT_EQ(out.Waiting(), 2u);
    EXPECT_TRUE(out.Acknowledged(5));
    EXPECT_EQ(out.Waiting(), 0u);
    EXPECT_EQ(out.LastGiven(), 5u);
    out.Add(6, 6);
    EXPECT_EQ(out.Datagram(1, 0, 6, 0).firstFrame, 6u);
}

// A flood fills the inbox only up to its bound, and malformed datagrams never enter it.
TEST(RollbackLink, InboxDropsMalformedDatagramsAndTheOldestOfAFlood) {
    RollbackInbox in;
    in.Push(Bytes{kRollbackPressesType, 1, 2});
    RollbackPresses m;
    m.firstFrame = 1;
    m.presses = {3};
    const Bytes good = EncodeRollbackPresses(m);
    for (std::size_t i = 0; i < RollbackInbox::kMostWaiting + 10; ++i) in.Push(good);
    EXPECT_EQ(in.Dropped(), 11u);
    EXPECT_EQ(in.TakeAll().size(), RollbackInbox::kMostWaiting);
    EXPECT_TRUE(in.TakeAll().empty());
}

TEST(RollbackTiming, LocalDelayFromTheRoundTrip) {
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {{0, 0}, {2, 0}, {49, 0}, {50, 1}, {99, 1}, {100, 2}, {5000, 2}};
    for (auto [rtt, delay] : cases) EXPECT_EQ(RollbackLocalDelay(rtt), delay) << rtt << " ms";
}

// The side ahead waits as many frames as it is ahead, spread out; the side behind or level never
// waits.
TEST(RollbackTiming, TheSideAheadWaitsWhatItIsAhead) {
    struct Case {
        int localAhead, remoteAdvantage;
        std::uint32_t waits;   // in the first measurement
    };
    const Case cases[] = {{0, 0, 0}, {1, -1, 1}, {4, 0, 2}, {6, -6, 6}, {1, 0, 0}, {-3, 3, 0}, {2, 2, 0}};
    for (const Case& c : cases) {
        FrameAdvantage sync;
        std::uint32_t waits = 0, inARow = 0, mostInARow = 0;
        for (std::uint64_t f = 100; f < 100 + FrameAdvantage::kSamples + 2 * 8; ++f) {
            if (f < 100 + FrameAdvantage::kSamples)
                sync.NoteReport(f, static_cast<std::uint64_t>(static_cast<std::int64_t>(f) - c.localAhead - 2), 2, c.remoteAdvantage);
            const bool wait = sync.ShouldWait();
            waits += wait;
            inARow = wait ? inARow + 1 : 0;
            mostInARow = std::max(mostInARow, inARow);
        }
        EXPECT_EQ(waits, c.waits) << c.localAhead << " " << c.remoteAdvantage;
        EXPECT_LE(mostInARow, 1u);
    }
}

// Two machines, one drawing 60 frames a second and the other 50, each reporting its frame with
// every frame it draws (the report taking a frame to arrive): the faster one waits as much as it
// gains, so the two stay within a few frames of each other, far inside the rollback window.
TEST(RollbackTiming, MachinesAt60And50FramesASecondStayClose) {
    struct Side {
        std::uint32_t periodUs;
        FrameAdvantage sync;
        std::uint64_t frame = 0;
        std::uint64_t nextUs = 0;
        std::uint32_t waits = 0;
    };
    std::array<Side, 2> sides{Side{16667, {}}, Side{20000, {}}};
    struct Report {
        std::uint64_t atUs, frame;
        int advantage;
    };
    std::array<std::vector<Report>, 2> inFlight;   // to side i
    std::int64_t mostApart = 0;
    for (std::uint64_t us = 0; us < 60'000'000; us += 1000) {
        for (std::size_t i = 0; i < 2; ++i) {
            Side& s = sides[i];
            auto& in = inFlight[i];
            while (!in.empty() && in.front().atUs <= us) {
                s.sync.NoteReport(s.frame, in.front().frame, 1, in.front().advantage);
                in.erase(in.begin());
            }
            if (us < s.nextUs) continue;
            s.nextUs += s.periodUs;
            if (s.sync.ShouldWait()) ++s.waits;
            else ++s.frame;
            inFlight[1 - i].push_back({us + 16000, s.frame, s.sync.LocalAdvantage()});
        }
        if (us > 5'000'000)
            mostApart = std::max(mostApart, std::abs(static_cast<std::int64_t>(sides[0].frame) - static_cast<std::int64_t>(sides[1].frame)));
    }
    EXPECT_LE(mostApart, 6);
    EXPECT_EQ(sides[1].waits, 0u);
    // A tenth of its frames, about the gap between the two rates.
    EXPECT_GT(sides[0].waits, 3000u * 15 / 100);
}

} // namespace
} // namespace z3
