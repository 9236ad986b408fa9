// The waits for the peer: they keep drawing, show the waiting line, end by ESCAPE, by a closed
// window or by a peer that stays silent; and what a peer sends is cut to what the screens hold.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/frame_clock.h"
#include "net/enum_packets.h"
#include "net/net_text.h"
#include "net/wire_messages.h"
#include "net_fixture.h"

namespace z3 {

// A failed comparison of log lines shows their text and source, not their bytes.
void PrintTo(const LogLine& line, std::ostream* out) {
    *out << '"' << line.text << "\" from " << static_cast<int>(line.source);
}

namespace {

using test::ConnectedPair;
using test::Eventually;
using test::TestSession;

// What the waiting frames saw.
struct FrameLog {
    std::vector<PeerWaitView> views;
    WaitFrameAnswer answer = WaitFrameAnswer::Wait;
    std::size_t answerAfter = 0;  // frames before `answer` is given
    PeerWaitFrame Hook() {
        return [this](const PeerWaitView& view) {
            views.push_back(view);
            if (view.over) return WaitFrameAnswer::Wait;
            return views.size() > answerAfter ? answer : WaitFrameAnswer::Wait;
        };
    }
    std::size_t Frames() const {
        std::size_t n = 0;
        for (const PeerWaitView& v : views) n += v.over ? 0 : 1;
        return n;
    }
};

struct FixedStep {
    explicit FixedStep(std::uint32_t ms) { g_clock.fixedStep = ms; }
    ~FixedStep() { g_clock.fixedStep = 0; }
};

TEST(PeerWait, TheLineSaysWhoWeWaitForAndHowLong) {
    EXPECT_EQ(PeerWait::Line("KORVA", 4999), "WAITING FOR KORVA... 4 S");
    EXPECT_EQ(PeerWait::Line("", 1000), "WAITING FOR THE OTHER PLAYER... 1 S");
}

TEST(PeerWait, ASilentPeerIsDroppedAfterItsTimeOutAndTheWaitKeepsDrawing) {
    ConnectedPair pair;
    ASSERT_TRUE(pair.Connect());
    pair.host.session.config.peerTimeoutMs = 1500;
    FrameLog frames;
    pair.host.session.waitFrame = frames.Hook();
    // The joining side's program says nothing: no keep-alive, no Ready.
    EXPECT_EQ(pair.host.session.WaitFor(pair.host.session.PeerReadyEvent), NetWaitResult::PeerLost);
    EXPECT_FALSE(pair.host.session.RemotePresent());
    EXPECT_FALSE(pair.host.session.PeerLostEvent.IsSet());  // this wait's answer, not the next one's
    // Frames all along; the line from the first second on; the last call says how it ended.
    ASSERT_GT(frames.Frames(), 20u);
    std::uint32_t last = 0;
    for (const PeerWaitView& v : frames.views) {
        if (v.over) continue;
        EXPECT_GE(v.waitedMs, last);
        last = v.waitedMs;
        EXPECT_EQ(v.line.empty(), v.waitedMs < 1000) << v.waitedMs;
    }
    EXPECT_GE(last, 1500u);
    EXPECT_LT(last, 2500u);
    EXPECT_EQ(frames.views.back().line, "");
    EXPECT_TRUE(frames.views.back().over);
    EXPECT_EQ(frames.views.back().result, NetWaitResult::PeerLost);
    // The other side hears of it as of any dropped connection.
    EXPECT_TRUE(Eventually([&] { return pair.joiner.session.PeerLostEvent.IsSet(); }));
}

TEST(PeerWait, APeerThatSaysItIsStillThereIsWaitedFor) {
    ConnectedPair pair;
    ASSERT_TRUE(pair.Connect());
    // Longer than the keep-alive's second, shorter than what the joining side keeps us waiting:
    // it is busy elsewhere (a menu, its own wait) but its program runs.
    pair.host.session.config.peerTimeoutMs = 1300;
    std::thread busy([&] {
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(2500)) {
            pair.joiner.session.KeepAlive();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        pair.joiner.session.Send(std::vector<std::uint8_t>{3});
    });
    const std::string joinerName = pair.host.session.RemoteName();
    FrameLog frames;
    pair.host.session.waitFrame = frames.Hook();
    EXPECT_EQ(pair.host.session.WaitFor(pair.host.session.PeerReadyEvent), NetWaitResult::Done);
    busy.join();
    EXPECT_TRUE(pair.host.session.RemotePresent());
    bool lineSeen = false;
    for (const PeerWaitView& v : frames.views) lineSeen = lineSeen || v.line == "WAITING FOR " + joinerName + "... 2 S";
    EXPECT_TRUE(lineSeen);
}

TEST(PeerWait, EscapeAndAClosedWindowEndTheWait) {
    const struct {
        WaitFrameAnswer answer;
        NetWaitResult result;
    } cases[] = {{WaitFrameAnswer::Leave, NetWaitResult::Left}, {WaitFrameAnswer::Close, NetWaitResult::Closed}};
    ConnectedPair pair;
    ASSERT_TRUE(pair.Connect());
    for (const auto& c : cases) {
        FrameLog frames;
        frames.answer = c.answer;
        frames.answerAfter = 3;
        pair.host.session.waitFrame = frames.Hook();
        EXPECT_EQ(pair.host.session.WaitFor(pair.host.session.PeerReadyEvent), c.result);
        EXPECT_EQ(frames.Frames(), 4u);
        EXPECT_TRUE(pair.host.session.RemotePresent());
    }
}

TEST(PeerWait, UnderAFixedStepTheSilenceIsCountedInFrames) {
    // The same silence is dropped after the same number of frames on any machine.
    const FixedStep step(16);
    for (int run = 0; run < 2; ++run) {
        ConnectedPair pair;
        ASSERT_TRUE(pair.Connect());
        pair.host.session.config.peerTimeoutMs = 800;
        FrameLog frames;
        pair.host.session.waitFrame = frames.Hook();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(pair.host.session.WaitFor(pair.host.session.PeerReadyEvent), NetWaitResult::PeerLost);
        EXPECT_EQ(frames.Frames(), 50u);
        // Never sooner than the real time the rule promises.
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(790));
    }
}

TEST(PeerWait, AWaitThatEndsWithinAFrameDrawsNothing) {
    ConnectedPair pair;
    ASSERT_TRUE(pair.Connect());
    FrameLog frames;
    pair.host.session.waitFrame = frames.Hook();
    pair.host.session.PeerReadyEvent.Set();
    EXPECT_EQ(pair.host.session.WaitFor(pair.host.session.PeerReadyEvent), NetWaitResult::Done);
    EXPECT_TRUE(frames.views.empty());
}

TEST(PeerWait, AQuitThatCameWithTheQuittersDisconnectionCountsAsTheQuit) {
    ConnectedPair pair;
    ASSERT_TRUE(pair.Connect());
    ASSERT_TRUE(pair.joiner.session.Send(std::vector<std::uint8_t>{9}));
    ASSERT_TRUE(Eventually([&] { return pair.host.session.PeerQuitEvent.IsSet(); }));
    pair.joiner.session.Leave();
    ASSERT_TRUE(Eventually([&] { return pair.host.session.PeerLostEvent.IsSet(); }));
    EXPECT_EQ(pair.host.session.WaitFor(pair.host.session.PeerReadyEvent), NetWaitResult::SessionEnded);
}

// ---- What the peer sends, cut to the screens' fields ----

TEST(PeerFields, ChatLinesAreColouredByWhoWroteThemNotByTheirText) {
    ConnectedPair pair;
    ASSERT_TRUE(pair.Connect());
    ASSERT_TRUE(pair.joiner.session.SendChat("HELLO"));
    NetMessage forged;
    forged.type = NetMessageType::Chat;
    for (const char* text : {"<YOU> I AM YOU", "<SYS> I AM THE SYSTEM"}) {
        forged.text = text;
        ASSERT_TRUE(pair.joiner.session.Send(EncodeNetMessage(forged)));
    }
    // The log already holds the join notice, so a count of lines cannot tell that the last chat came.
    ASSERT_TRUE(Eventually([&] {
        const std::vector<LogLine> last = pair.host.log.LastEntries(1);
        return !last.empty() && last.back().text == "<SYS> I AM THE SYSTEM";
    }));
    const std::vector<LogLine> expected{{"<HIM> HELLO", LogSource::Peer},
                                        {"<YOU> I AM YOU", LogSource::Peer},
                                        {"<SYS> I AM THE SYSTEM", LogSource::Peer}};
    EXPECT_EQ(pair.host.log.LastEntries(3), expected);
    EXPECT_EQ(pair.joiner.log.LastEntries(1), (std::vector<LogLine>{{"<YOU> HELLO", LogSource::Own}}));
}

TEST(PeerFields, AnOpponentsNameIsCutToTheNameField) {
    const std::uint16_t port = test::FreeUdpPort();
    TestSession host(port);
    ASSERT_TRUE(host.session.Host(host.Identity("HOSTER")));
    auto raw = EnetHost::Create({LoopbackEndpoint(0), 1, 1});
    ASSERT_TRUE(raw);
    const EnetPeerId peer = raw->Connect(LoopbackEndpoint(port), kConnectMagic);
    PlayerHello hello;
    hello.name = std::string(31, 'N');
    std::vector<EnetEvent> events;
    bool sent = false;
    ASSERT_TRUE(Eventually([&] {
        raw->Service(5, events);
        for (const EnetEvent& e : events) {
            if (e.kind == EnetEventKind::Connected && !sent) sent = raw->Send(peer, 0, EncodeHello(hello));
        }
        events.clear();
        return host.session.RemotePresent();
    }));
    EXPECT_EQ(host.session.RemoteName(), std::string(kPlayerNameField, 'N'));
    EXPECT_EQ(host.session.DisplayedNames()[1], std::string(kPlayerNameField, 'N'));
}

TEST(PeerFields, ASearchAnswerIsCutToTheLobbysFields) {
    const std::uint16_t port = test::FreeUdpPort();
    // A host that answers every search with the largest figures its packet can carry.
    EnetHostConfig config;
    config.bind = LoopbackEndpoint(port);
    config.datagramMagic = kEnumMagic;
    auto host = EnetHost::Create(config);
    ASSERT_TRUE(host);
    std::atomic<bool> stop{false};
    std::thread answering([&] {
        std::vector<EnetEvent> events;
        while (!stop) {
            host->Service(5, events);
            for (const EnetEvent& e : events) {
                if (e.kind != EnetEventKind::Datagram || !IsEnumRequest(e.bytes)) continue;
                EnumAnswer answer;
                answer.sessionName = std::string(kSessionNameLimit, 'S');
                answer.players = 0xFFFFFFFF;
                answer.maxPlayers = 0xFFFFFFFF;
                host->SendDatagram(e.from, EncodeEnumAnswer(answer));
            }
            events.clear();
        }
    });
    TestSession searcher(port);
    const bool found = searcher.Find();
    stop = true;
    answering.join();
    ASSERT_TRUE(found);
    std::lock_guard guard(searcher.session.hostListLock);
    EXPECT_EQ(searcher.session.hostList[0].sessionName, std::string(kSessionNameField, 'S'));
    EXPECT_EQ(searcher.session.hostList[0].players, kMostPlayers);
}

} // namespace
} // namespace z3
