/*
 * Covers the high score table from insertion to the settings file. InsertHighScore places a score
 * in g_settings and returns its index, which BuildHighScorePage takes to open a name field on that
 * entry, or -1 for a page that only shows the table. Typed characters reach the field through
 * g_input, and committing it writes the name back to g_settings.
 */
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "data/settings_file.h"
#include "frontend/high_scores.h"
#include "gfx/font.h"
#include "options_page_driver.h"
#include "widgets/edit_field.h"

namespace z3 {
namespace {

using testing_pages::PageDriver;
using Scores = std::array<std::uint32_t, 5>;

constexpr Scores kDefaultScores{100000, 100000, 50000, 10000, 5000};

struct InsertCase {
    std::uint32_t score;
    // Index from 0 at the top, or -1 when the score does not get in.
    int rank;
    Scores after;
};

// An equal score goes below those already there: 100000 lands third, behind both existing ones,
// and 5000 does not replace the last entry while 5001 does.
TEST(HighScoreTableTest, AScoreEntersOnlyPastALowerOne) {
    const InsertCase cases[] = {
        {100000, 2, {100000, 100000, 100000, 50000, 10000}},
        {5000, -1, kDefaultScores},
        {5001, 4, {100000, 100000, 50000, 10000, 5001}},
        {200000, 0, {200000, 100000, 100000, 50000, 10000}},
        {0, -1, kDefaultScores},
    };
    PageDriver restore;
    for (const InsertCase& c : cases) {
        // Each case starts from the default table, because the insertion before it has changed the
        // scores and names.
        g_settings = GameSettings{};
        const std::string fourth = g_settings.highScoreName[3];
        EXPECT_EQ(InsertHighScore(c.score), c.rank) << c.score;
        EXPECT_EQ(g_settings.highScore, c.after) << c.score;
        if (c.rank >= 0) {
            EXPECT_EQ(g_settings.highScoreName[std::size_t(c.rank)], "") << "a new entry has no name yet";
            // An insertion at index 3 or above pushes the fourth name down to the last place. At
            // index 4 nothing above moves, so there is nothing to compare.
            if (c.rank <= 3) EXPECT_EQ(g_settings.highScoreName[4], fourth) << "names move down with their scores";
        }
    }
}

// The number shown is one more than the count of higher scores, so ties leave gaps: 9, 8, 8, 2, 2
// rank as 1, 2, 2, 4, 4.
TEST(HighScoreTableTest, EqualScoresShareTheirRankNumber) {
    const std::pair<Scores, std::array<std::uint32_t, 5>> cases[] = {
        {kDefaultScores, {1, 1, 3, 4, 5}},
        {{7, 7, 7, 7, 7}, {1, 1, 1, 1, 1}},
        {{9, 8, 8, 2, 2}, {1, 2, 2, 4, 4}},
    };
    PageDriver restore;
    for (const auto& [scores, ranks] : cases) {
        g_settings.highScore = scores;
        for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(HighScoreDisplayRank(i), ranks[i]) << "entry " << i;
    }
}

class HighScorePageTest : public ::testing::Test {
protected:
    // The name field accepts what the menu font can show: capitals and digits here.
    void SetUp() override {
        auto font = std::make_unique<Font>();
        MapGlyphs(*font, "FONT-2", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 0);
        font->cellWidth = font->nominalWidth = 35;
        font->cellHeight = font->nominalHeight = 31;
        // The bank takes ownership; TearDown empties it so the font does not carry over into other
        // tests.
        g_fontBank.Insert("FONT-2", std::move(font));
    }
    void TearDown() override { g_fontBank.Clear(); }

    PageDriver page;
    // Null when the page has no field, which is how a test sees that no name can be entered.
    static EditField* NameField() {
        auto fields = PageDriver::All<EditField>();
        return fields.empty() ? nullptr : fields.front();
    }
    static std::array<std::uint8_t, 4> StoredNameBytes(std::size_t entry) {
        const auto image = SettingsFileImage(g_settings);
        std::array<std::uint8_t, 4> bytes{};
        // Names take four bytes each from offset 114 of the file image, so entry 2 is at 122 to
        // 125.
        for (std::size_t i = 0; i < 4; ++i) bytes[i] = image[114 + 4 * entry + i];
        return bytes;
    }
};

TEST_F(HighScorePageTest, ShowsRanksNamesAndEightDigitScores) {
    // The first score has nine digits and is shown as 99999999, the most that eight digits hold;
    // smaller ones are padded with zeros.
    g_settings.highScore = {123456789, 100000, 100000, 123, 0};
    g_settings.highScoreName = {"ABC", "DE", "F", "", "XYZ"};
    BuildHighScorePage(-1);
    page.Settle();
    for (const char* text : {"99999999", "00100000", "00000123", "00000000", "ABC", "XYZ", "1", "2", "4", "5"})
        EXPECT_NE(PageDriver::Cell(text), nullptr) << text;
    EXPECT_EQ(PageDriver::Cell("3"), nullptr) << "entries 1 and 2 share rank 2";
    EXPECT_EQ(NameField(), nullptr) << "nothing to type without a new entry";
    page.Tap(keys::Escape);
    page.Settle();
    EXPECT_EQ(ScreenResult, 21u);
}

TEST_F(HighScorePageTest, TheBestEntriesSwingWithinEightPixels) {
    BuildHighScorePage(-1);
    page.Settle();
    MenuButton* best = PageDriver::Cell("00100000");
    ASSERT_NE(best, nullptr);
    // highest starts far below the swing's range, so the first frame replaces it. Starting it at 0
    // would make the check for 0 pass without any movement being seen.
    std::int32_t lowest = 0, highest = -100;
    for (int i = 0; i < 200; ++i) {
        page.Frames(1);
        lowest = std::min(lowest, best->posX.current - best->homeX);
        highest = std::max(highest, best->posX.current - best->homeX);
    }
    EXPECT_EQ(lowest, -8);
    EXPECT_EQ(highest, 0);
    // The third entry must stand still, as only the best ones swing.
    EXPECT_EQ(PageDriver::Cell("00050000")->posX.current, PageDriver::Cell("00050000")->homeX);
}

TEST_F(HighScorePageTest, ANewEntryTakesItsNameComplementedIntoTheSettingsFile) {
    InsertHighScore(60000);  // third
    BuildHighScorePage(2);
    EditField* field = NameField();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->editing()) << "typing starts at once";
    EXPECT_TRUE(g_input.textEntryMode());
    page.Settle();

    // The small z becomes a capital, 0xC9 is an accented E and loses its accent, and Q is dropped
    // because the name already has three characters.
    for (std::uint8_t c : {std::uint8_t('z'), std::uint8_t(0xC9), std::uint8_t('D'), std::uint8_t('Q')})
        g_input.PushCharacter(c);
    page.Frames(1);
    EXPECT_EQ(field->text(), "ZED") << "three characters at most, accents folded";
    page.Tap(28);  // RETURN
    EXPECT_FALSE(field->editing());
    EXPECT_FALSE(g_input.textEntryMode());
    EXPECT_EQ(g_settings.highScoreName[2], "ZED");
    // Each byte is stored with its bits inverted: Z is 0x5A and becomes 0xA5, and the closing zero
    // becomes 0xFF.
    const std::array<std::uint8_t, 4> stored{std::uint8_t(~'Z'), std::uint8_t(~'E'), std::uint8_t(~'D'), 0xFF};
    EXPECT_EQ(StoredNameBytes(2), stored);

    g_input.PushCharacter('A');
    page.Frames(2);
    EXPECT_EQ(g_settings.highScoreName[2], "ZED") << "the field is a plain label after its commit";
}

TEST_F(HighScorePageTest, EscapeOrAnEmptyNameLeavesTheNewEntryNameless) {
    for (KeyCode end : {KeyCode(keys::Escape), KeyCode(28)}) {
        // Removes the page of the previous round, so the new field is the only one there.
        g_layers.menu.Clear();
        g_settings = GameSettings{};
        InsertHighScore(70000);
        BuildHighScorePage(2);
        page.Settle();
        g_input.PushCharacter('A');
        page.Frames(1);
        // RETURN would commit the A, so it is deleted first to leave an empty name. ESCAPE has to
        // discard it without that.
        if (end == 28) page.Tap(14);  // BACK
        page.Tap(end);
        EXPECT_EQ(g_settings.highScoreName[2], "");
        EXPECT_FALSE(g_input.textEntryMode());
        EXPECT_FALSE(g_devices.mouse.steering());
    }
}

} // namespace
} // namespace z3
