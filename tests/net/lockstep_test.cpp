#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <thread>
#include <vector>

#include "input/input_system.h"
#include "input/key_code.h"
#include "net/lockstep.h"
#include "net_fixture.h"
#include "platform/system_clock.h"

namespace z3 {
namespace {

using test::ConnectedPair;
using test::Eventually;

constexpr BoardKeySet kLocalKeys{keys::Left, keys::Right, keys::Up, keys::Down};

void LatchMatchKeys(InputSystem& input) {
    for (const BoardKeySet& set : {kLocalKeys, BoardActionKeys(0), BoardActionKeys(1)}) {
        for (KeyCode code : {set.left, set.right, set.permute, set.down}) input.SetLatched(code, true);
    }
}

TEST(LockstepSchedule, BothMachinesComputeTheSameTurnFromDifferentMeasurements) {
    const struct {
        std::uint32_t localLatency, localFrame, remoteLatency, remoteFrame;
        std::uint32_t frameMs, framesPerTurn;
    } cases[] = {
        {1, 1, 1, 1, 1, 1},       // the first turn of a match
        {3, 16, 5, 10, 16, 3},    // the slower frame, the longer round trip: max(48, 50) / 16
        {12, 5, 2, 17, 17, 3},    // 60 ms of turn in frames of 17
        {255, 255, 1, 1, 1, 1},   // more than a second: one-frame turns of 1 ms
        {0, 0, 0, 0, 1, 1},       // a peer sending zeros still gives a turn of one frame
        {200, 5, 1, 5, 5, 200},   // exactly 1000 ms is allowed
    };
    for (const auto& c : cases) {
        NetInputRecord local, remote;
        local.turnFrames = c.localLatency;
        local.frameMs = c.localFrame;
        remote.turnFrames = c.remoteLatency;
        remote.frameMs = c.remoteFrame;
        const TurnSchedule here = ScheduleTurn(local, remote);
        const TurnSchedule there = ScheduleTurn(remote, local);
        EXPECT_EQ(here.frameMs, there.frameMs);
        EXPECT_EQ(here.framesPerTurn, there.framesPerTurn);
        EXPECT_EQ(here.frameMs, c.frameMs) << c.localLatency << "/" << c.localFrame;
        EXPECT_EQ(here.framesPerTurn, c.framesPerTurn) << c.localLatency << "/" << c.localFrame;
    }
}

TEST(LockstepSchedule, LatencyIsTheRoundTripInFramesPlusOne) {
    EXPECT_EQ(LatencyFrames(0, 16), 1u);
    EXPECT_EQ(LatencyFrames(40, 16), 3u);
    EXPECT_EQ(LatencyFrames(100, 0), 1u);
    EXPECT_EQ(LatencyFrames(5000, 1), 255u);
}

TEST(LockstepSampling, APressAndASecondPressBehindItBothCount) {
    InputSystem input;
    LatchMatchKeys(input);
    // Pressed and released within the turn: latched until the sample, counted once.
    input.Press(keys::Left, 0, 0);
    input.Release(keys::Left, 0, 0);
    input.Press(keys::Down, 0, 0);
    input.Release(keys::Down, 0, 0);
    input.Press(keys::Down, 0, 0);
    input.UpdateMatch(16);
    const KeySamples samples = SampleLocalKeys(input, kLocalKeys);
    // PERMUTE, DOWN, LEFT, RIGHT
    EXPECT_EQ(samples[0], (std::array<std::uint8_t, 4>{0, 1, 1, 0}));
    EXPECT_EQ(samples[1], (std::array<std::uint8_t, 4>{0, 1, 0, 0}));
    // Taken: the next turn starts clean.
    input.UpdateMatch(16);
    const KeySamples next = SampleLocalKeys(input, kLocalKeys);
    EXPECT_EQ(next[0], (std::array<std::uint8_t, 4>{}));
}

// One side of a network match, frame by frame: presses at given frames, the boards' action keys
// read the way the match reads them, a frame of a few milliseconds.
struct Side {
    NetSession& session;
    Lockstep lockstep{session};
    InputSystem input;
    std::map<int, KeyCode> presses;  // frame -> local key
    std::vector<std::string> trace;  // frame: board action
    TurnOutcome outcome = TurnOutcome::Continue;
    std::uint32_t frameWorkMs = 3;

    void Play(int frames) {
        LatchMatchKeys(input);
        lockstep.StartMatch();
        for (int frame = 0; frame < frames; ++frame) {
            if (auto p = presses.find(frame); p != presses.end()) {
                input.Press(p->second, 0, 0);
                input.Release(p->second, 0, 0);
            }
            lockstep.BeginFrame(input, kLocalKeys, BoardActionKeys(0), BoardActionKeys(1));
            lockstep.SendTurnInput();
            for (int board = 0; board < 2; ++board) {
                const ActionKeys a = BoardActionKeys(board);
                const char* names[] = {"L", "R", "P", "D"};
                const KeyCode codes[] = {a.left, a.right, a.permute, a.down};
                for (int k = 0; k < 4; ++k) {
                    if (!input.IsPressed(codes[k])) continue;
                    input.Take(codes[k]);
                    trace.push_back(std::to_string(frame) + ": " + std::to_string(board + 1) + names[k]);
                }
            }
            SleepMillis(frameWorkMs);
            bool step = false;
            outcome = lockstep.EndFrame(step);
            if (outcome != TurnOutcome::Continue) return;
        }
    }
};

void PlayBoth(Side& host, Side& joiner, int frames) {
    std::thread other([&] { joiner.Play(frames); });
    host.Play(frames);
    other.join();
}

TEST(LockstepLoopback, BothMachinesApplyEveryPressAtTheSameFrame) {
    ConnectedPair pair;
    ASSERT_TRUE(pair.Connect());
    Side host{pair.host.session};
    Side joiner{pair.joiner.session};
    host.presses = {{3, keys::Left}, {40, keys::Up}, {41, keys::Up}, {90, keys::Down}};
    joiner.presses = {{5, keys::Right}, {60, keys::Left}, {61, keys::Right}, {120, keys::Up}};
    PlayBoth(host, joiner, 200);
    ASSERT_EQ(host.outcome, TurnOutcome::Continue);
    ASSERT_EQ(joiner.outcome, TurnOutcome::Continue);
    EXPECT_EQ(host.trace, joiner.trace);
    // Every press arrived: the host's on board 1, the joining side's on board 2.
    int board1 = 0, board2 = 0;
    for (const std::string& line : host.trace) (line.find(": 1") != std::string::npos ? board1 : board2)++;
    EXPECT_EQ(board1, 4);
    EXPECT_EQ(board2, 4);
    const LockstepClock& clock = host.lockstep.clock();
    std::printf("loopback: %u frames per turn of %u ms, round trip %u ms\n", clock.framesPerTurn, clock.frameMs,
                clock.lastRoundTrip);
}

TEST(LockstepLoopback, AForfeitWhileWaitingAtATurnEndMakesTheLocalPlayerWin) {
    ConnectedPair pair;
    ASSERT_TRUE(pair.Connect());
    Side host{pair.host.session};
    std::thread quitter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        pair.joiner.session.Send(std::vector<std::uint8_t>{9});
    });
    host.Play(10);  // the joining side plays no frame: the first turn end waits
    quitter.join();
    EXPECT_EQ(host.outcome, TurnOutcome::PeerQuit);
    EXPECT_FALSE(pair.host.session.PeerQuitEvent.IsSet());
}

TEST(LockstepLoopback, ALostPeerEndsTheTurnEndWait) {
    ConnectedPair pair;
    ASSERT_TRUE(pair.Connect());
    Side joiner{pair.joiner.session};
    std::thread leaver([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        pair.host.session.Leave();
    });
    joiner.Play(10);
    leaver.join();
    EXPECT_EQ(joiner.outcome, TurnOutcome::PeerLost);
}

// Through a relay that loses 5 % of the datagrams and delays the rest by 40 +/- 20 ms, the
// turns grow to cover the round trip and the two machines still agree on every press.
TEST(LockstepLoopback, ALossyDelayedLinkKeepsBothMachinesInStep) {
    const std::uint16_t port = test::FreeUdpPort();
    test::TestSession hostSide(port), joinSide(port);
    ASSERT_TRUE(hostSide.session.Host(hostSide.Identity("HOSTER")));
    test::UdpRelay relay(port, {0.05, 40, 20, 7});
    ASSERT_TRUE(relay.ok());
    relay.Start();
    ASSERT_TRUE(joinSide.FindAndJoin("JOINER", std::to_string(relay.port())));
    ASSERT_TRUE(Eventually([&] { return hostSide.session.RemotePresent(); }));

    Side host{hostSide.session};
    Side joiner{joinSide.session};
    for (int f = 10; f < 1200; f += 37) host.presses[f] = keys::Left;
    for (int f = 20; f < 1200; f += 53) joiner.presses[f] = keys::Right;
    PlayBoth(host, joiner, 1200);
    ASSERT_EQ(host.outcome, TurnOutcome::Continue);
    ASSERT_EQ(joiner.outcome, TurnOutcome::Continue);
    EXPECT_EQ(host.trace, joiner.trace);
    EXPECT_GT(relay.dropped(), 0u);

    const LockstepClock& clock = host.lockstep.clock();
    const NetPanelFigures figures = host.lockstep.figures();
    EXPECT_GT(clock.framesPerTurn, 1u);
    std::printf("lossy link: %u frames per turn of %u ms, round trip %u ms; 2 s averages: ping %u ms, turn %u ms, "
                "input delay %u ms\n",
                clock.framesPerTurn, clock.frameMs, clock.lastRoundTrip, figures.pingMs, figures.latencyMs,
                figures.inputDelayMs);
}

} // namespace
} // namespace z3
