// The lobby's REFRESH with a typed server address: a dotted address or a host name finds the
// session there; what cannot be searched says which it was.
#include <gtest/gtest.h>

#include "net_fixture.h"

namespace z3 {
namespace {

using test::Eventually;
using test::LogHas;
using test::TestSession;

TEST(TypedAddressTest, ADottedAddressOrAHostNameFindsTheSessionThere) {
    const std::uint16_t port = test::FreeUdpPort();
    TestSession host(port);
    ASSERT_TRUE(host.session.Host(host.Identity("HOSTER")));
    // As the lobby's field gives them: the menu font types capitals, and zero-padding is allowed.
    for (const char* typed : {"LOCALHOST", "127.000.000.001"}) {
        SCOPED_TRACE(typed);
        TestSession searcher(port);
        ASSERT_TRUE(searcher.session.Search(typed, std::to_string(port)));
        EXPECT_TRUE(LogHas(searcher.log, "SEARCHING FOR SESSIONS..."));
        EXPECT_TRUE(Eventually([&] {
            std::lock_guard guard(searcher.session.hostListLock);
            return !searcher.session.hostList.empty();
        }));
    }
}

TEST(TypedAddressTest, AnAddressThatCannotBeSearchedSaysWhich) {
    struct Case {
        const char* typed;
        const char* line;
    };
    const Case cases[] = {
        {"NO-SUCH-SERVER.INVALID", "NO SUCH HOST!..."},
        {"1.2.3", "INVALID IP ADDRESS!..."},
        {"300.1.1.1", "INVALID IP ADDRESS!..."},
        {"BOX..LAN", "INVALID IP ADDRESS!..."},
        {"000.000.000.000127.0.0.1", "INVALID IP ADDRESS!..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TestSession searcher(test::FreeUdpPort());
        EXPECT_FALSE(searcher.session.Search(c.typed, ""));
        const std::vector<std::string> lines = searcher.log.Lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.line);
    }
}

} // namespace
} // namespace z3
