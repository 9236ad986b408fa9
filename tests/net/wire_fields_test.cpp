// The match options and the rollback link field by field: each value set alone, so that one read
// from its neighbour's bit, or cut to its width, shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/rollback_link.h"
#include "net/rollback_wire.h"
#include "net/session_options.h"

namespace z3 {
namespace {

std::string Describe(const NetMatchOptions& o) {
    return "tournament " + std::to_string(o.tournament) + " level limit " + std::to_string(o.levelLimit) + " all bonus " +
           std::to_string(o.allBonus) + " speed " + std::to_string(o.startSpeed) + " level " + std::to_string(o.gameLevel) +
           " netcode " + std::to_string(o.netcode == Netcode::Delay);
}

TEST(MatchOptionsFields, EachOptionAloneComesBackAloneThroughTheWord) {
    std::vector<NetMatchOptions> cases;
    NetMatchOptions o;
    cases.push_back(o);
    o = {};
    o.tournament = true;
    cases.push_back(o);
    o = {};
    o.levelLimit = true;
    cases.push_back(o);
    o = {};
    o.allBonus = true;
    cases.push_back(o);
    for (std::uint32_t speed = 1; speed <= 9; ++speed) {
        o = {};
        o.startSpeed = speed;
        cases.push_back(o);
    }
    for (std::uint32_t level = 1; level <= 4; ++level) {
        o = {};
        o.gameLevel = level;
        cases.push_back(o);
    }
    o = {};
    o.netcode = Netcode::Delay;
    cases.push_back(o);
    // And everything at once but one, each in turn.
    NetMatchOptions all{true, true, true, 9, 4, Netcode::Delay};
    cases.push_back(all);
    for (int i = 0; i < 6; ++i) {
        o = all;
        if (i == 0) o.tournament = false;
        if (i == 1) o.levelLimit = false;
        if (i == 2) o.allBonus = false;
        if (i == 3) o.startSpeed = 0;
        if (i == 4) o.gameLevel = 0;
        if (i == 5) o.netcode = Netcode::Rollback;
        cases.push_back(o);
    }
    for (const NetMatchOptions& c : cases) {
        const NetMatchOptions back = UnpackMatchOptions(PackMatchOptions(c));
        EXPECT_EQ(Describe(back), Describe(c));
        const SessionOptions session = MakeSessionOptions(c, false);
        EXPECT_EQ(Describe(SessionOptionsFromBytes(SessionOptionsBytes(session)).matchOptions()), Describe(c));
    }
}

// The advantage travels in one signed byte: one beyond it is held at its end, never wrapped round
// to the other side.
TEST(RollbackLinkFields, AnAdvantageBeyondAByteIsHeldAtItsEnd) {
    RollbackOutbox out;
    out.Add(1, 7);
    struct Case {
        int advantage;
        int sent;
    };
    for (const Case c : {Case{0, 0}, Case{5, 5}, Case{-5, -5}, Case{127, 127}, Case{-127, -127}, Case{128, 127},
                          Case{200, 127}, Case{300, 127}, Case{-129, -127}, Case{-200, -127}, Case{-300, -127}}) {
        const auto back = ParseRollbackPresses(EncodeRollbackPresses(out.Datagram(5, 0, 1, c.advantage)));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->advantage, c.sent) << c.advantage;
    }
}

// A flood keeps the newest datagrams: the oldest carry nothing the newer ones do not.
TEST(RollbackLinkFields, AFloodKeepsTheNewestDatagramsInTheirOrder) {
    RollbackInbox in;
    const std::size_t sent = RollbackInbox::kMostWaiting + 10;
    for (std::uint32_t n = 1; n <= sent; ++n) {
        RollbackPresses m;
        m.ack = n;
        in.Push(EncodeRollbackPresses(m));
    }
    const auto kept = in.TakeAll();
    ASSERT_EQ(kept.size(), RollbackInbox::kMostWaiting);
    EXPECT_EQ(kept.front().ack, sent - RollbackInbox::kMostWaiting + 1);
    EXPECT_EQ(kept.back().ack, sent);
    for (std::size_t i = 1; i < kept.size(); ++i) EXPECT_EQ(kept[i].ack, kept[i - 1].ack + 1);
}

} // namespace
} // namespace z3
