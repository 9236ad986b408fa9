#include "platform/event.h"
#include "platform/window.h"

#include <gtest/gtest.h>

#include <thread>

namespace z3 {
namespace {

TEST(Event, ManualResetReleasesEveryWaiterUntilReset) {
    Event e;
    EXPECT_FALSE(e.Wait(0));
    e.Set();
    EXPECT_TRUE(e.Wait(0));
    EXPECT_TRUE(e.Wait()); // stays set
    e.Reset();
    EXPECT_FALSE(e.IsSet());
    EXPECT_FALSE(e.Wait(5));
}

TEST(Event, WaitAnyNamesTheEventThatWasSetFromAnotherThread) {
    Event a, b;
    std::thread setter([&] { b.Set(); });
    auto which = Event::WaitAny({&a, &b});
    setter.join();
    ASSERT_TRUE(which);
    EXPECT_EQ(*which, 1u);
    EXPECT_FALSE(Event::WaitAny({&a}, 1));
}

TEST(Latin1, TypedTextFoldsToLatin1AndDropsTheRest) {
    EXPECT_EQ(Utf8ToLatin1("abc"), "abc");
    EXPECT_EQ(Utf8ToLatin1("\xC3\xA9"), "\xE9");        // é
    EXPECT_EQ(Utf8ToLatin1("x\xE2\x82\xACy"), "xy");     // the euro sign has no Latin-1 byte
    EXPECT_EQ(Utf8ToLatin1("\xF0\x9F\x98\x80!"), "!");   // nor does an emoji
    EXPECT_EQ(Utf8ToLatin1("\xC3"), "");                 // a cut sequence is dropped
}

} // namespace
} // namespace z3
