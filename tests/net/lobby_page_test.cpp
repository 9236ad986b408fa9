/*
 * Checks the lobby page's session list and log box with entries made up by the tests. Found puts
 * an entry straight into the session's host list, and RebuildSessionList carries the list over to
 * g_lobbyPage, so a test has to rebuild after changing the list before it checks the page. The
 * LobbyTexts cases need no session and check the text helpers alone.
 */
#include <gtest/gtest.h>

#include "frontend/lobby_page.h"
#include "net/network_log.h"
#include "net_fixture.h"

namespace z3 {
namespace {

// A searching session whose list the test fills as answers would.
struct Lobby : ::testing::Test {
    test::TestSession joiner{test::FreeUdpPort()};
    // Refers into joiner, which must be declared first because members are built in order.
    NetSession& session = joiner.session;

    void SetUp() override {
        // The page state is global and would otherwise carry a selection over from an earlier
        // test.
        g_lobbyPage = LobbyPageState{};
        ASSERT_TRUE(session.Search("", ""));
    }
    // A new answer goes to the head of the list, as the search puts it.
    void Found(std::uint8_t id, const char* name, NetMatchOptions options = {}) {
        HostListEntry entry;
        entry.instance[0] = id;
        entry.sessionName = name;
        entry.options = MakeSessionOptions(options, false);
        std::lock_guard guard(session.hostListLock);
        session.hostList.insert(session.hostList.begin(), entry);
    }
    std::string Position() { return SessionInfoTexts()[7]; }
};

TEST_F(Lobby, WithoutSessionsNothingIsShownAndNothingCanBeJoinedOrStepped) {
    RebuildSessionList(session);
    EXPECT_EQ(g_lobbyPage.selectedRow, -1);
    EXPECT_EQ(SessionInfoTexts(), (std::array<std::string, 8>{}));
    EXPECT_FALSE(JoinEnabled(session));
    StepSessionSelection(session, +1);
    EXPECT_EQ(g_lobbyPage.selectedRow, -1);
}

TEST_F(Lobby, TheFirstSessionIsSelectedAndStaysSelectedAsOthersArrive) {
    Found(1, "FIRST", {true, false, true, 9, 4});
    RebuildSessionList(session);
    EXPECT_EQ(g_lobbyPage.selectedRow, 0);
    EXPECT_TRUE(JoinEnabled(session));
    // The 4 in the options is shown as 5, while the 9 stays as it is.
    EXPECT_EQ(SessionInfoTexts(),
              (std::array<std::string, 8>{"FIRST", "Y", "5", "9", "Y", "N", "1/2", "01/01"}));

    Found(2, "SECOND");
    RebuildSessionList(session);
    EXPECT_EQ(g_lobbyPage.selectedRow, 1);  // the same session, one further down
    EXPECT_EQ(SessionInfoTexts()[0], "FIRST");
    EXPECT_EQ(Position(), "02/02");

    // Down on the last row and up on the first change nothing.
    StepSessionSelection(session, +1);
    EXPECT_EQ(Position(), "02/02");
    StepSessionSelection(session, -1);
    RebuildSessionList(session);
    EXPECT_EQ(SessionInfoTexts()[0], "SECOND");
    StepSessionSelection(session, -1);
    RebuildSessionList(session);
    EXPECT_EQ(Position(), "01/02");
}

TEST_F(Lobby, TheSelectedSessionGoneLeavesOnlyThePosition) {
    Found(1, "ONLY");
    RebuildSessionList(session);
    {
        std::lock_guard guard(session.hostListLock);
        // The selection follows the instance, not the name, which is still ONLY here. The guard's
        // scope ends before Found locks the list again.
        session.hostList[0].instance[0] = 9;  // another session in its place
    }
    Found(3, "NEW");
    RebuildSessionList(session);
    // Two sessions are listed, yet the page does not pick one of them by itself.
    EXPECT_EQ(g_lobbyPage.selectedRow, -1);
    const auto texts = SessionInfoTexts();
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(texts[i], "") << i;
    EXPECT_FALSE(JoinEnabled(session));
}

// Rows count from 0, and -1 means none. Both numbers are padded to two digits, so row 6 of 12
// gives 07/12.
TEST(LobbyTexts, PositionsCountFromOneAndDropTheTotalFrom100Rows) {
    EXPECT_EQ(PositionText(-1, 0), "");
    EXPECT_EQ(PositionText(6, 12), "07/12");
    EXPECT_EQ(PositionText(98, 99), "99/99");
    EXPECT_EQ(PositionText(41, 100), "42");
}

TEST(LobbyTexts, TheLogBoxShowsTheLastSixLinesFromTheTop) {
    g_networkLog.Clear();
    for (int i = 1; i <= 3; ++i) g_networkLog.Append("L" + std::to_string(i));
    EXPECT_EQ(LogBoxLines(), (std::array<std::string, 6>{"L1", "L2", "L3", "", "", ""}));
    for (int i = 4; i <= 9; ++i) g_networkLog.Append("L" + std::to_string(i));
    EXPECT_EQ(LogBoxLines(), (std::array<std::string, 6>{"L4", "L5", "L6", "L7", "L8", "L9"}));
    g_networkLog.Clear();
}

} // namespace
} // namespace z3
