#include <gtest/gtest.h>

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
    m.ack = 41;
    m.firstFrame = 37;
    m.senderFrame = 52;
    m.advantage = -3;
    m.presses = {0x00, 0x41, 0xFF, 0x02};
    const Bytes bytes = EncodeRollbackPresses(m);
    ASSERT_EQ(bytes.size(), kRollbackHeaderSize + 4);
    const auto back = ParseRollbackPresses(bytes);
    ASSERT_TRUE(back);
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

// Our presses go until the peer acknowledges them, each datagram carrying all that are left.
TEST(RollbackLink, OutboxCarriesEveryFrameNotAcknowledged) {
    RollbackOutbox out;
    for (std::uint32_t f = 1; f <= 5; ++f) out.Add(f, static_cast<std::uint8_t>(f));
    out.Add(3, 99);   // given twice: ignored
    out.Add(9, 99);   // a gap: ignored
    RollbackPresses m = out.Datagram(7, 5, 1);
    EXPECT_EQ(m.firstFrame, 1u);
    EXPECT_EQ(m.presses, (Bytes{1, 2, 3, 4, 5}));
    EXPECT_EQ(m.ack, 7u);
    out.Acknowledged(3);
    out.Acknowledged(2);   // late, older acknowledgement
    m = out.Datagram(7, 5, 1);
    EXPECT_EQ(m.firstFrame, 4u);
    EXPECT_EQ(m.presses, (Bytes{4, 5}));
    out.Acknowledged(1000);   // more than was sent: all gone, nothing broken
    EXPECT_EQ(out.Waiting(), 0u);
    out.Add(6, 6);
    EXPECT_EQ(out.Datagram(0, 6, 0).firstFrame, 6u);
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

// The side ahead waits a frame now and then, spaced out; the side behind or level never does.
TEST(RollbackTiming, TheSideAheadWaitsNowAndThen) {
    struct Case {
        int localAhead, remoteAdvantage;
        bool waits;
    };
    const Case cases[] = {{0, 0, false}, {1, -1, true}, {4, 0, true}, {1, 0, false}, {-3, 3, false}, {2, 2, false}};
    for (const Case& c : cases) {
        FrameAdvantage sync;
        std::uint32_t waits = 0;
        for (std::uint64_t f = 100; f < 200; ++f) {
            sync.NoteReport(f, static_cast<std::uint64_t>(static_cast<std::int64_t>(f) - c.localAhead - 2), 2, c.remoteAdvantage);
            waits += sync.ShouldWait();
        }
        EXPECT_EQ(sync.LocalAdvantage(), c.localAhead);
        if (c.waits) {
            EXPECT_GT(waits, 0u) << c.localAhead << " " << c.remoteAdvantage;
            EXPECT_LE(waits, 100 / FrameAdvantage::kWaitSpacing);
        } else {
            EXPECT_EQ(waits, 0u) << c.localAhead << " " << c.remoteAdvantage;
        }
    }
}

} // namespace
} // namespace z3
