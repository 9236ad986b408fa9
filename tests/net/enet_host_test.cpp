#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "net_fixture.h"
#include "platform/enet_host.h"

namespace z3 {
namespace {

using test::Eventually;

// Two bare hosts on 127.0.0.1, `a` connected to `b`; each is serviced only when a test says so.
struct HostPair {
    std::unique_ptr<EnetHost> a = EnetHost::Create({LoopbackEndpoint(0), 1, 1});
    std::unique_ptr<EnetHost> b = EnetHost::Create({LoopbackEndpoint(0), 1, 1});
    EnetPeerId toB = 0;
    std::vector<EnetEvent> aEvents, bEvents;

    bool Connect() {
        if (!a || !b) return false;
        toB = a->Connect(LoopbackEndpoint(b->LocalEndpoint().port), 0);
        return toB && Eventually([&] {
                   a->Service(1, aEvents);
                   b->Service(1, bEvents);
                   return a->IsConnected(toB) && Has(bEvents, EnetEventKind::Connected);
               });
    }
    static bool Has(const std::vector<EnetEvent>& events, EnetEventKind kind) {
        for (const EnetEvent& e : events) {
            if (e.kind == kind) return true;
        }
        return false;
    }
};

// What was sent before a goodbye is read before it: a quit sent as the program leaves must reach
// the peer, or the peer takes the quit for a lost connection.
TEST(EnetHostLoopback, AMessageSentJustBeforeDisconnectArrivesFirst) {
    HostPair pair;
    ASSERT_TRUE(pair.Connect());
    pair.bEvents.clear();
    const std::vector<std::uint8_t> forfeit{9};
    ASSERT_TRUE(pair.a->Send(pair.toB, 0, forfeit));
    pair.a->Disconnect(pair.toB, 100);
    EXPECT_FALSE(pair.a->IsConnected(pair.toB)) << "nothing more may be sent once the goodbye is given";
    EXPECT_FALSE(pair.a->Send(pair.toB, 0, forfeit));

    ASSERT_TRUE(Eventually([&] {
        pair.a->Service(1, pair.aEvents);
        pair.b->Service(1, pair.bEvents);
        return HostPair::Has(pair.bEvents, EnetEventKind::Disconnected);
    }));
    std::vector<EnetEventKind> kinds;
    for (const EnetEvent& e : pair.bEvents) kinds.push_back(e.kind);
    ASSERT_EQ(kinds, (std::vector<EnetEventKind>{EnetEventKind::Received, EnetEventKind::Disconnected}));
    EXPECT_EQ(pair.bEvents[0].bytes, forfeit);
    // The leaving side hears that its goodbye went through.
    EXPECT_TRUE(Eventually([&] {
        pair.a->Service(1, pair.aEvents);
        return HostPair::Has(pair.aEvents, EnetEventKind::Disconnected);
    }));
}

// A peer that never acknowledges cannot hold a goodbye open: after the grace the connection is
// dropped, long before ENet's own time-out would drop it.
TEST(EnetHostLoopback, APeerThatNeverAcknowledgesCannotHoldTheDisconnect) {
    HostPair pair;
    ASSERT_TRUE(pair.Connect());
    pair.a->SetTimeout(pair.toB, 120000);
    pair.b.reset();   // gone without a word: nothing will acknowledge again
    ASSERT_TRUE(pair.a->Send(pair.toB, 0, std::vector<std::uint8_t>{9}));
    pair.aEvents.clear();
    pair.a->Disconnect(pair.toB, 100);
    EXPECT_TRUE(Eventually([&] {
        pair.a->Service(1, pair.aEvents);
        return HostPair::Has(pair.aEvents, EnetEventKind::Disconnected);
    }, 10000));
    for (const EnetEvent& e : pair.aEvents) {
        if (e.kind == EnetEventKind::Disconnected) {
            EXPECT_EQ(e.peer, pair.toB);
        }
    }
    // The slot is free again for a new connection.
    EXPECT_NE(pair.a->Connect(LoopbackEndpoint(test::FreeUdpPort()), 0), 0u);
}

} // namespace
} // namespace z3
