/*
 * Fixes the row and field rules of the text table by example. Raw text goes through Parse and is
 * compared row by row; the remaining tests cover integer conversion, reading a column into a fixed
 * array, and loading from a data directory. The cases spell out \r\n, \n and \r because they end a
 * row under different conditions.
 */
#include "data/text_table.h"
#include "data_fixture.h"

#include <gtest/gtest.h>

#include <climits>

namespace z3 {
namespace {

using Rows = std::vector<std::vector<std::string>>;

struct ParseCase {
    // Becomes the suffix of the test's name, so gtest needs it unique and made of letters, digits
    // and underscores.
    const char* what;
    std::string_view text;
    Rows rows;
};

class TextTableParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(TextTableParse, GivesRows) {
    EXPECT_EQ(TextTable::Parse(GetParam().text).rows(), GetParam().rows);
}

using namespace std::string_view_literals;

// A lone LF ends a field but not the row, so A#B\nC#D\n is one row of four. After a closing # the
// same LF does end the row, as in A#B#\n. The zero byte case needs the sv suffix, since a plain
// literal would be cut at the zero.
INSTANTIATE_TEST_SUITE_P(
    Quirks, TextTableParse,
    ::testing::Values(
        ParseCase{"Empty", "", {}},
        ParseCase{"OnlyBlankLinesAndComments", "\r\n  \n/ a comment\r\n   / another\n", {}},
        ParseCase{"HashThenCommentEndsRow", "FIRE#FIRE.WAV#3#/ the shot\r\nNEXT#\r\n", {{"FIRE", "FIRE.WAV", "3"}, {"NEXT"}}},
        ParseCase{"CrLfEndsRow", "A#B\r\nC#D\r\n", {{"A", "B"}, {"C", "D"}}},
        ParseCase{"TrailingHashCrLf", "A#B#\r\n", {{"A", "B"}}},
        ParseCase{"BareLfRowRunsOn", "A#B\nC#D\n", {{"A", "B", "C", "D"}}},
        ParseCase{"BareLfWithTrailingHash", "A#B#\nC#D#\n", {{"A", "B"}, {"C", "D"}}},
        ParseCase{"BareCrRowRunsOn", "A\rB\r", {{"A", "B"}}},
        ParseCase{"InnerSpacesKept", "  LEFT SIDE  #x\r\n", {{"LEFT SIDE", "x"}}},
        ParseCase{"TabsAreNotStripped", "\tA\t#B\r\n", {{"\tA\t", "B"}}},
        ParseCase{"EmptyFieldsKept", "A##B\r\n#\r\n", {{"A", "", "B"}, {""}}},
        ParseCase{"SlashInsideFieldIsText", "DIR/FILE.PNG#1/2\r\n", {{"DIR/FILE.PNG", "1/2"}}},
        ParseCase{"CommentBeforeFirstRowAndBetween", "/ header\r\nA#\r\n/ middle\r\nB#\r\n", {{"A"}, {"B"}}},
        ParseCase{"CommentAfterSpaces", "A#   / note\nB\r\n", {{"A"}, {"B"}}},
        ParseCase{"NoLineEndAtEnd", "A#B", {{"A", "B"}}},
        ParseCase{"LeadingSpacesBeforeRow", "   A\r\n", {{"A"}}},
        ParseCase{"ZeroByteIsData", "A\0B#\r\n"sv, {{std::string("A\0B", 3)}}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(TextTableInteger, ConvertsLikeC) {
    struct Case {
        std::string_view field;
        std::int32_t value;
    } cases[] = {
        {"42", 42}, {"  -17", -17}, {"+8", 8}, {"\t9", 9}, {"12abc", 12}, {"abc", 0}, {"", 0},
        {"-", 0}, {"- 5", 0}, {"3.9", 3}, {"007", 7}, {"2147483647", INT_MAX},
        {"2147483648", INT_MAX}, {"99999999999999999999", INT_MAX}, {"-2147483648", INT_MIN},
        {"-99999999999999999999", INT_MIN},
    };
    // Values out of range stop at the nearest limit instead of wrapping: 2147483648 gives INT_MAX.
    for (const auto& c : cases) EXPECT_EQ(ParseTableInteger(c.field), c.value) << "field '" << c.field << "'";
}

TEST(TextTableColumns, MissingRowsAndFieldsTakeTheDefault) {
    auto table = TextTable::Parse("A#5\r\nB\r\nC#x\r\n");
    // Four slots for three rows, so the last slot has no row behind it.
    std::array<std::string, 4> names;
    std::array<std::int32_t, 4> values{};
    table.ReadTextColumn(0, names, "none");
    table.ReadIntegerColumn(1, values, 50);
    EXPECT_EQ(names, (std::array<std::string, 4>{"A", "B", "C", "none"}));
    // A short row defaults; a present but non-numeric field is 0, not the default.
    EXPECT_EQ(values, (std::array<std::int32_t, 4>{5, 50, 0, 50}));
}

TEST(TextTableRead, MissingOrEmptyFileIsEmpty) {
    test::DataDirFixture fixture;
    fixture.dir.write("TEXTE/Empty.ini", "");
    // Written with other capitals and a forward slash than it is read with below; one row proves
    // the file was found, since a missing one gives none.
    fixture.dir.write("filtre/mixed.INI", "A#\r\n");
    EXPECT_EQ(TextTable::Read("TEXTE/Missing.ini").RowCount(), 0u);
    EXPECT_EQ(TextTable::Read("TEXTE/Empty.ini").RowCount(), 0u);
    // The game's names never mind case.
    EXPECT_EQ(TextTable::Read(".\\FILTRE\\Mixed.ini").RowCount(), 1u);
}

} // namespace
} // namespace z3
