#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "widgets/wrap_text.h"

namespace z3 {
namespace {

struct WrapCase {
    const char* text;
    std::size_t maxLength;
    std::vector<std::string> lines;
};

class WrapTextTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTextTest, CutsAtSpacesAndPadsToTheLongestLine) {
    const WrapCase& c = GetParam();
    EXPECT_EQ(WrapText(c.text, c.maxLength), c.lines) << '"' << c.text << "\" at " << c.maxLength;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrapTextTest,
    ::testing::Values(
        WrapCase{"AB CD EF", 5, {"AB CD", "EF   "}},
        // No longer than a line: one line, without its outer spaces.
        WrapCase{"  HELLO  ", 40, {"HELLO"}},
        WrapCase{"", 10, {}},
        WrapCase{"     ", 10, {}},
        // The character right after the first N is a space, or the N-th is: cut there.
        WrapCase{"ABCDE FG", 5, {"ABCDE", "FG   "}},
        WrapCase{"ABCD EFGH", 5, {"ABCD", "EFGH"}},
        // Otherwise at the last space within the first N; runs of spaces vanish at the cuts.
        WrapCase{"AB CDEF GH", 6, {"AB  ", "CDEF", "GH  "}},
        WrapCase{"ONE   TWO   THREE", 7, {"ONE  ", "TWO  ", "THREE"}},
        // A word longer than a line is cut, nothing is lost.
        WrapCase{"AB ABCDEFGHIJ CD", 4, {"AB  ", "ABCD", "EFGH", "IJ  ", "CD  "}},
        WrapCase{"ABCDEFGH", 3, {"ABC", "DEF", "GH "}},
        WrapCase{"ABC", 0, {}},
        WrapCase{"Displaying: 1024 x 768 - 75 Hz", 40, {"Displaying: 1024 x 768 - 75 Hz"}},
        WrapCase{"Please click the GO button to confirm the resolution. Otherwise, it will be canceled in 00 sec.",
                 40,
                 {"Please click the GO button to confirm", "the resolution. Otherwise, it will be",
                  "canceled in 00 sec.                  "}}));

} // namespace
} // namespace z3
