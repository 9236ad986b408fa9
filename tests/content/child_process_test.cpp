/*
 * Runs real command line tools through RunProgram and checks the bytes that come back, or the
 * error text on failure. It needs cat, head, false and ls on the search path.
 */
#include "content/child_process.h"

#include <gtest/gtest.h>

namespace z3::content {
namespace {

std::vector<std::uint8_t> Bytes(std::size_t n) {
    std::vector<std::uint8_t> v(n);
    // The i / 251 term breaks the 256-byte repeat of i * 7: byte 0 is 0 but byte 256 is 1, so a
    // lost or swapped block shows.
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return v;
}

// A megabyte each way at once: neither side may wait for the other with a full pipe.
TEST(ChildProcess, FeedsAndReadsAtOnce) {
    const auto input = Bytes(1 << 20);
    std::vector<std::uint8_t> output;
    std::string error;
    ASSERT_TRUE(RunProgram("cat", {}, input, output, error)) << error;
    EXPECT_EQ(output, input);
}

TEST(ChildProcess, AProgramThatStopsReadingEarlyIsNoFailure) {
    std::vector<std::uint8_t> output;
    std::string error;
    // head exits after ten bytes with most of the megabyte unsent; the broken pipe must not count
    // as an error.
    ASSERT_TRUE(RunProgram("head", {"-c", "10"}, Bytes(1 << 20), output, error)) << error;
    EXPECT_EQ(output, std::vector<std::uint8_t>(Bytes(10)));
}

TEST(ChildProcess, FailuresSayWhatWentWrong) {
    struct Case { const char* program; std::vector<std::string> arguments; const char* message; };
    const Case cases[] = {
        {"zandrel3-no-such-program", {}, "cannot run zandrel3-no-such-program"},
        {"false", {}, "false failed"},
        {"ls", {"/zandrel3/no/such/folder"}, "ls failed: "},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> output;
        std::string error;
        EXPECT_FALSE(RunProgram(c.program, c.arguments, {}, output, error)) << c.program;
        // Looks for a fragment only, as the wording ls adds differs between systems.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

} // namespace
} // namespace z3::content
