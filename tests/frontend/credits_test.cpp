// The credits: which pages there are and in what order, how long a page stays, the keys, and
// that every letter effect brings its letter in and takes it away.
#include <algorithm>
#include <set>

#include "data/settings_file.h"
#include "frontend/credits.h"
#include "frontend/credits_letters.h"
#include "input/input_system.h"
#include "presentation/scene_test_fixture.h"

namespace z3 {
namespace {

// Gives each test the same known credits: level 1, character 5, a few deliberately empty pages,
// clear input and a fresh state timer. The page texts live in the global tables, so a test may
// overwrite a row after SetUp but must do so before it builds the page.
class CreditsTest : public test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Copied before the two markers are cleared, so TearDown can put back what was there.
        savedSettings_ = g_settings;
        g_game.options.gameLevel = 1;
        g_game.character = {5, 0};
        g_game.creditsAllSeen = false;
        g_settings.DeveloperMarker = g_settings.TesterMarker = false;
        // Level 1's pages hold one line each, except the empty pages 0, 8 and 19; character 5's
        // pages 1 to 6 come from its own rows.
        for (std::size_t p = 0; p < kCreditPagesPerLevel; ++p) {
            // The pages of all levels lie in one array, level after level: page 11 of level 1 is
            // at kCreditPagesPerLevel + 11.
            auto& row = g_tables.difficultyCredit[1 * kCreditPagesPerLevel + p];
            row = {};
            if (p != 0 && p != 8 && p != 19) row[0] = "level page " + std::to_string(p);
        }
        for (std::size_t p = 1; p <= 6; ++p) {
            // Character rows begin with page 1, hence the - 1: page 2 of character 5 is at 5 *
            // kCreditPagesPerCharacter + 1.
            auto& row = g_tables.characterCredit[5 * kCreditPagesPerCharacter + p - 1];
            row = {};
            // Uses the second line, not the first, so a hero page also shows that a leading empty
            // line is kept.
            if (p != 3) row[1] = "hero page " + std::to_string(p);
        }
        g_input.ResetAll();
        g_game.stateTimer = ClockNow();
    }
    void TearDown() override {
        g_settings = savedSettings_;
        g_input.ResetAll();
        SceneTest::TearDown();
    }
    // No release is sent; the test that uses this calls ResetAll before its next case.
    void PressKey(KeyCode code) {
        g_input.Press(code, 0, 0);
        g_input.UpdateScreen(0);
    }
    // Picks the letters out of the overlay in layer order, which the cell test relies on when it
    // expects index i at position i. The pointers belong to the layer, so collect them again after
    // a Clear.
    static std::vector<CreditsLetter*> Letters() {
        std::vector<CreditsLetter*> letters;
        for (std::size_t i = 0; i < g_layers.overlay.size(); ++i) {
            if (auto* l = dynamic_cast<CreditsLetter*>(g_layers.overlay.GetAt(i))) letters.push_back(l);
        }
        return letters;
    }
    // One line of `text` on page 11 of level 1 (entrance 3, exit 5).
    static constexpr int kPage = 11;
    void OneLinePage(const std::string& text) {
        // Empties the whole row first, so no line of the old page adds letters to the count.
        g_tables.difficultyCredit[1 * kCreditPagesPerLevel + kPage] = {};
        g_tables.difficultyCredit[1 * kCreditPagesPerLevel + kPage][0] = text;
    }

private:
    GameSettings savedSettings_;
};

TEST_F(CreditsTest, PagesComeFromTheLevelAndTheCharacterInCapitals) {
    g_tables.characterCredit[5 * kCreditPagesPerCharacter + 1] = {"", "Two", "", "lines"};
    const auto pages = BuildCreditsPages(1, 5);
    EXPECT_EQ(pages[1].lines[1], "HERO PAGE 1");
    EXPECT_EQ(pages[7].lines[0], "LEVEL PAGE 7");
    EXPECT_EQ(pages[3].lineCount, 0) << "character 5's third page is empty";
    // Empty lines before the last one keep their place.
    EXPECT_EQ(pages[2].lineCount, 4);
    // lineCount runs to the last line with text, here 4, while filledLines counts just the two
    // that have any. The letters are those of Two and lines, 3 + 5.
    EXPECT_EQ(pages[2].filledLines, 2);
    EXPECT_EQ(pages[2].letterCount, 3 + 5);
    EXPECT_EQ(pages[2].lines[3], "LINES");
}

TEST_F(CreditsTest, PageOrderSkipsEmptyPagesAndWrapsPast19) {
    // Page 3 (character) and 8 and 19 (level) are empty; page 0 too.
    struct Step {
        int from, to;
        bool wraps;
    };
    // From 18 the search passes the empty page 19, wraps, passes the empty page 0 and stops at 1,
    // which is what sets allSeen. Stepping from 7 to 9 skips a page too, but without a wrap.
    const Step steps[] = {{0, 1, false}, {2, 4, false}, {7, 9, false}, {17, 18, false}, {18, 1, true}, {19, 1, true}};
    for (const Step& s : steps) {
        bool allSeen = false;
        EXPECT_EQ(CreditsPageAfter(s.from, allSeen), s.to) << "after page " << s.from;
        EXPECT_EQ(allSeen, s.wraps) << "after page " << s.from;
    }
}

TEST_F(CreditsTest, EmptyPagesAreDoneAtOnceAndNoPagesAtAllLeave) {
    BuildCreditsPage(0);
    // Result 5 asks for the next page and 4 leaves the credits. A single empty page gives the
    // first; the second needs every page to be empty, which is why both tables are wiped below.
    EXPECT_EQ(ScreenResult, 5u);
    EXPECT_TRUE(g_layers.overlay.empty());
    ScreenResult = 0;
    for (auto& row : g_tables.difficultyCredit) row = {};
    for (auto& row : g_tables.characterCredit) row = {};
    BuildCreditsPage(4);
    EXPECT_EQ(ScreenResult, 4u);
    bool allSeen = false;
    EXPECT_EQ(CreditsPageAfter(4, allSeen), 4) << "with no page to go to the page stays";
}

TEST_F(CreditsTest, LettersSitInTheirCellsAndShuffledEntrancesUseEveryIndexOnce) {
    OneLinePage("ABC DE");
    BuildCreditsPage(kPage);
    std::vector<CreditsLetter*> letters = Letters();
    ASSERT_EQ(letters.size(), 6u) << "a space is a letter too";
    // One line of 6 cells of 35 pixels, centred; one line slot centred on the screen.
    EXPECT_EQ(letters[0]->targetX, (640 - 6 * 35 + 1) / 2 + 17);
    EXPECT_EQ(letters[5]->targetX, letters[0]->targetX + 5 * 35);
    EXPECT_EQ(letters[0]->targetY, (480 - 31) / 2 + 15);
    for (std::size_t i = 0; i < letters.size(); ++i) EXPECT_EQ(letters[i]->index, static_cast<int>(i));
    // Without clearing, Letters() would also return the six letters of the first page.
    g_layers.overlay.Clear();
    g_layers.main.Clear();

    // Page 8 enters with effect 14: the indices are a permutation.
    g_tables.difficultyCredit[1 * kCreditPagesPerLevel + 8][0] = "SHUFFLED LETTERS";
    BuildCreditsPage(8);
    std::set<int> indices;
    for (CreditsLetter* l : Letters()) indices.insert(l->index);
    // The text has 16 characters with its space, so 16 distinct values with 15 as the highest
    // leave no index used twice.
    EXPECT_EQ(indices.size(), 16u);
    EXPECT_EQ(*indices.rbegin(), 15);
}

TEST_F(CreditsTest, EveryEntranceEndsAtTheLettersPlaceAndEveryExitRemovesIt) {
    for (int entrance = 0; entrance < kCreditsEntranceEffects; ++entrance) {
        // Exits are cycled alongside the entrances, so a pass tries one pair and not every
        // combination.
        const int exit = entrance % kCreditsExitEffects;
        SCOPED_TRACE("entrance " + std::to_string(entrance) + ", exit " + std::to_string(exit));
        CreditsLetter* letter = AddCreditsLetter(g_layers.overlay, 'Q', 200, 150, 1, 3, 8, 4, entrance, exit);
        Run(6000);
        ASSERT_TRUE(letter->rests());
        EXPECT_EQ(letter->posX.current, 200);
        EXPECT_NEAR(letter->posY.current, 150, 5) << "resting letters jitter by up to 5 pixels";
        EXPECT_EQ(letter->posZ.current, 500);
        EXPECT_EQ(letter->text, "Q");
        EXPECT_TRUE(letter->visible);
        g_layers.overlay.SwitchToExit();
        Run(8000);
        // The letter loses its behaviour and its visibility but stays in the layer, so the pointer
        // can still be read until the Clear below.
        EXPECT_FALSE(letter->behaviour) << "gone";
        EXPECT_FALSE(letter->visible);
        g_layers.overlay.Clear();
    }
}

TEST_F(CreditsTest, APageStaysReadable180MsPerLetterAfterItsLettersRest) {
    OneLinePage("TWENTY FIVE CHARACTERS AA");  // 25 letters
    BuildCreditsPage(kPage);
    int restedAt = -1, doneAt = -1;
    // Steps in 10 ms frames and notes the first one where all letters rest and the one where the
    // page reports itself done. The 20 second limit ends the loop if that never happens.
    for (int ms = 10; ms <= 20000 && doneAt < 0; ms += 10) {
        Frame();
        const auto letters = Letters();
        if (restedAt < 0 && std::all_of(letters.begin(), letters.end(), [](CreditsLetter* l) { return l->rests(); })) restedAt = ms;
        if (ScreenResult == 5) doneAt = ms;
    }
    ASSERT_GT(restedAt, 0);
    ASSERT_GT(doneAt, 0);
    // 25 letters at 180 ms each make 4500 ms; the tolerance is three frames.
    EXPECT_NEAR(doneAt - restedAt, 4500, 30);
}

TEST_F(CreditsTest, KeysLeaveOnlyOnceEveryPageWasSeenAndNotInTheFirstTwoSeconds) {
    struct Case {
        const char* what;
        bool allSeen, tester;
        KeyCode key;
        std::uint32_t afterMs;
        std::uint32_t result;
    };
    const Case cases[] = {
        {"first tournament win: a key does nothing", false, false, keys::Space, 3000, 0},
        {"all pages seen: any key leaves", true, false, keys::Space, 3000, 4},
        {"but not in the first two seconds", true, false, keys::Space, 1000, 0},
        {"the screenshot key never leaves", true, false, 61, 3000, 0},
        {"a tester's END turns the page", false, true, 97, 3000, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 30 letters give 5400 ms of reading time, more than the longest wait of 3000 ms, so the
        // page cannot end by itself before the key is pressed.
        OneLinePage("THIS PAGE STAYS UP FOR A WHILE");
        g_game.creditsAllSeen = c.allSeen;
        g_settings.TesterMarker = c.tester;
        BuildCreditsPage(kPage);
        // The two seconds in which keys are ignored count from this timer, so it restarts for each
        // case.
        g_game.stateTimer = ClockNow();
        Run(c.afterMs);
        // Proves that the result checked below comes from the key and not from the page running
        // out.
        ASSERT_EQ(ScreenResult, 0u);
        PressKey(c.key);
        Frame();
        EXPECT_EQ(ScreenResult, c.result);
        ScreenResult = 0;
        g_input.ResetAll();
        g_layers.overlay.Clear();
        g_layers.main.Clear();
    }
}

} // namespace
} // namespace z3
