#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "net/net_flow.h"
#include "net/net_screens.h"
#include "net/panel_figures.h"
#include "net/rollback_flow.h"
#include "net_fixture.h"

namespace z3 {
namespace {

using test::Eventually;
using test::TestSession;

struct Sample {
    std::uint32_t now, ping, latency;
};

// The info panel's averages: published once 2 s have passed since the window's first sample,
// rounded half up, then the window starts over (also across the 32-bit clock's wrap).
TEST(PanelFigureWindow, AveragesEachTwoSecondWindow) {
    const struct {
        const char* name;
        std::vector<Sample> samples;
        bool published;
        std::uint32_t ping, latency;
    } cases[] = {
        {"under 2 s", {{0, 10, 1}, {1999, 15, 2}}, false, 0, 0},
        {"2 s", {{0, 10, 1}, {1000, 15, 2}, {2000, 20, 2}}, true, 15, 2},
        {"half up", {{100, 10, 16}, {2100, 11, 17}}, true, 11, 17},
        {"the clock wraps", {{0xFFFFFC00u, 40, 32}, {0x000003D0u, 50, 32}}, true, 45, 32},
        {"a new window", {{0, 10, 1}, {2000, 10, 1}, {2500, 90, 9}, {4499, 90, 9}}, true, 10, 1},
    };
    for (const auto& c : cases) {
        PanelFigureWindow window;
        for (const Sample& s : c.samples) window.Add(s.now, s.ping, s.latency, s.latency);
        EXPECT_EQ(window.figures().published, c.published) << c.name;
        EXPECT_EQ(window.figures().pingMs, c.ping) << c.name;
        EXPECT_EQ(window.figures().latencyMs, c.latency) << c.name;
    }
}

// A rollback match fills the panel's Ping and Latency as the lockstep does: the round trip to
// the peer and the local delay in ms, from 2 s into the match until it ends.
TEST(RollbackPanelFigures, PingAndLatencyComeWithTheMatchAndGoWithIt) {
    const std::uint16_t port = test::FreeUdpPort();
    const NetSessionConfig kept = g_netSession.config;
    g_netSession.config = test::LoopbackConfig();
    g_netSession.config.defaultPort = port;
    NetIdentity identity;
    identity.playerName = "HOSTER";
    identity.options.netcode = Netcode::Rollback;
    ASSERT_TRUE(g_netSession.Host(identity));
    TestSession joiner(port);
    ASSERT_TRUE(joiner.FindAndJoin("JOINER"));
    ASSERT_TRUE(Eventually([] { return g_netSession.RemotePresent(); }));
    ASSERT_TRUE(NetRollbackChosen());

    const std::uint32_t localDelay = NetRollbackStart(1);
    EXPECT_FALSE(NetInfoPanelFigures().figures.published);
    std::uint64_t frame = 0;
    std::uint32_t lowest = ~0u, highest = 0;
    auto noteRoundTrip = [&] {
        lowest = std::min(lowest, g_netSession.RoundTripMs());
        highest = std::max(highest, g_netSession.RoundTripMs());
    };
    // The figures average what ENet measured while the frames were sent.
    ASSERT_TRUE(Eventually([&] {
        noteRoundTrip();
        NetRollbackSend(0, ++frame);
        noteRoundTrip();
        return NetInfoPanelFigures().figures.published;
    }));
    const NetPanelFigures figures = NetInfoPanelFigures().figures;
    EXPECT_EQ(figures.latencyMs, localDelay * 16);
    EXPECT_GE(figures.pingMs, std::max(lowest, 1u));
    EXPECT_LE(figures.pingMs, highest);

    // The results screen shows none of them, and the next match starts without them.
    NetResetForVersus();
    EXPECT_FALSE(NetInfoPanelFigures().figures.published);
    for (int i = 0; i < 3; ++i) NetRollbackSend(0, ++frame);
    NetRollbackStart(1);
    EXPECT_FALSE(NetInfoPanelFigures().figures.published);

    NetCloseSession();
    g_netSession.config = kept;
}

} // namespace
} // namespace z3
