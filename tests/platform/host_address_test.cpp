// A typed server address: dotted addresses are read at once, names go to the system's resolver,
// and what is neither is told apart from a name nobody knows.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/host_address.h"

namespace z3 {
namespace {

std::uint32_t Host(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
    const std::uint8_t bytes[4] = {a, b, c, d};   // network order: as they are written
    std::uint32_t host = 0;
    std::memcpy(&host, bytes, 4);
    return host;
}

TEST(HostAddressTest, TypedTextIsADottedAddressANameOrNeither) {
    struct Case {
        const char* text;
        AddressForm form;
        std::uint32_t host;   // for Dotted
    };
    const Case cases[] = {
        {"127.0.0.1", AddressForm::Dotted, Host(127, 0, 0, 1)},
        {"192.168.001.020", AddressForm::Dotted, Host(192, 168, 1, 20)},   // padding, never octal
        {"  10.0.0.255 ", AddressForm::Dotted, Host(10, 0, 0, 255)},
        {"000.000.000.000", AddressForm::Dotted, 0},
        {"LOCALHOST", AddressForm::HostName, 0},
        {"server.home.arpa.", AddressForm::HostName, 0},
        {"my-box2.lan", AddressForm::HostName, 0},
        {"1.2.3", AddressForm::Bad, 0},
        {"1.2.3.4.5", AddressForm::Bad, 0},
        {"256.1.1.1", AddressForm::Bad, 0},
        {"1..2.3", AddressForm::Bad, 0},
        {"0001.2.3.4", AddressForm::Bad, 0},
        {"", AddressForm::Bad, 0},
        {"   ", AddressForm::Bad, 0},
        {"A..B", AddressForm::Bad, 0},
        {"-BOX.LAN", AddressForm::Bad, 0},
        {"BOX/LAN", AddressForm::Bad, 0},
        {"HOST:2302", AddressForm::Bad, 0},
        {"WHAT?", AddressForm::Bad, 0},
    };
    for (const Case& c : cases) {
        std::uint32_t host = 0xDEADBEEF;
        EXPECT_EQ(ClassifyAddress(c.text, host), c.form) << '"' << c.text << '"';
        if (c.form == AddressForm::Dotted) {
            EXPECT_EQ(host, c.host) << c.text;
        }
    }
}

LookupOutcome Wait(const HostLookup& lookup) {
    // The test's guard against a hang, not a measure of speed: a local name answers at once.
    for (int i = 0; i < 3000 && !lookup.Done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return lookup.Outcome();
}

TEST(HostAddressTest, LocalhostResolvesAndAReservedInvalidNameDoesNot) {
    const HostLookup local("LOCALHOST");
    ASSERT_EQ(Wait(local), LookupOutcome::Found);
    EXPECT_EQ(local.Host(), Host(127, 0, 0, 1));

    // No name under the reserved "invalid" domain exists: no name server is even asked.
    const HostLookup nobody("NO-SUCH-SERVER.INVALID");
    EXPECT_TRUE(nobody.Done());
    EXPECT_EQ(nobody.Outcome(), LookupOutcome::NoSuchHost);

    const HostLookup dotted("127.000.000.001");
    EXPECT_TRUE(dotted.Done()) << "a dotted address needs no lookup";
    EXPECT_EQ(dotted.Host(), Host(127, 0, 0, 1));
    EXPECT_EQ(HostLookup("300.0.0.1").Outcome(), LookupOutcome::BadAddress);
}

// Giving up on a lookup never waits for it: the lookup's thread keeps its own share of the answer.
TEST(HostAddressTest, ALookupGivenUpOnLeavesNothingBehindToWaitFor) {
    for (int i = 0; i < 20; ++i) HostLookup("localhost");
    const HostLookup last("localhost");
    EXPECT_EQ(Wait(last), LookupOutcome::Found);
}

} // namespace
} // namespace z3
