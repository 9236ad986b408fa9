/*
 * Checks the stepping and selection of ValueList by itself, then works the game and sound options
 * pages with the mouse. A click passes through PageDriver to an OptionChooser, which steps its
 * values and changes g_settings; the tests read the outcome from g_settings, from the label shown,
 * or from the bytes of the settings file image. Settings are filled in before a page is built,
 * because its controls start from them, and Settle comes before the first click so that everything
 * stands in place.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/settings_file.h"
#include "frontend/option_chooser.h"
#include "frontend/options_pages.h"
#include "options_page_driver.h"

namespace z3 {
namespace {

using testing_pages::PageDriver;

// ---- ValueList ----

struct StepCase {
    bool wrap;
    std::uint32_t start;
    bool forward;
    std::uint32_t n;
    std::uint32_t index;
    // Whether the index ends up different from the start, not whether a step was asked for: five
    // steps round a list of five give false.
    bool changed;
};

TEST(ValueListTest, StepsStopAtTheEndsOrComeRound) {
    // All cases use five labels, indexes 0 to 4. Without wrap the index is held at the ends: 2 - 5
    // gives 0 and 3 + 9 gives 4. With wrap it is taken modulo 5: 1 + 5 comes back to 1, and 1 - 7
    // = -6 becomes 4.
    const StepCase cases[] = {
        {false, 0, false, 1, 0, false}, {false, 2, false, 1, 1, true},  {false, 2, false, 5, 0, true},
        {false, 4, true, 1, 4, false},  {false, 3, true, 9, 4, true},   {true, 0, false, 1, 4, true},
        {true, 4, true, 1, 0, true},    {true, 1, true, 5, 1, false},   {true, 1, false, 7, 4, true},
    };
    for (const StepCase& c : cases) {
        ValueList list;
        for (const char* label : {"A", "B", "C", "D", "E"}) list.Add(label);
        list.wrap = c.wrap;
        list.index = c.start;
        const bool changed = c.forward ? list.Next(c.n) : list.Previous(c.n);
        EXPECT_EQ(list.index, c.index) << "wrap " << c.wrap << " from " << c.start << (c.forward ? " +" : " -") << c.n;
        EXPECT_EQ(changed, c.changed) << "wrap " << c.wrap << " from " << c.start << (c.forward ? " +" : " -") << c.n;
    }
}

TEST(ValueListTest, SelectByLabelAndAnEmptyList) {
    ValueList list;
    // An empty list has no valid index, so stepping must report no change and the label must be an
    // empty string.
    EXPECT_FALSE(list.Next());
    EXPECT_EQ(list.Label(), "");
    for (const char* label : {"NO", "YES"}) list.Add(label);
    EXPECT_TRUE(list.Select("YES"));
    EXPECT_EQ(list.index, 1u);
    // An unknown label leaves the earlier selection in place.
    EXPECT_FALSE(list.Select("MAYBE"));
    EXPECT_EQ(list.index, 1u);
}

// ---- The pages, driven by the mouse ----

class OptionsPageTest : public ::testing::Test {
protected:
    PageDriver page;

    std::vector<OptionChooser*> Choosers() { return PageDriver::All<OptionChooser>(); }
    // A negative direction takes the left arrow, anything else the right one.
    void ClickArrow(OptionChooser& c, int direction) {
        ScreenObject* arrow = direction < 0 ? c.leftArrow : c.rightArrow;
        page.Click(arrow->posX.current, arrow->posY.current);
    }
    void ClickField(OptionChooser& c) { page.Click(c.field->homeX, c.field->homeY); }
    // Puts together the little-endian 32-bit value at a byte offset of the file image, so a field
    // that moved within the file fails the test even when g_settings is right. The bytes 4, 0, 0,
    // 0 give 4.
    static std::uint32_t StoredAt(std::size_t offset) {
        const auto image = SettingsFileImage(g_settings);
        return std::uint32_t(image[offset]) | std::uint32_t(image[offset + 1]) << 8 | std::uint32_t(image[offset + 2]) << 16 |
               std::uint32_t(image[offset + 3]) << 24;
    }
};

struct GameRowCase {
    const char* label;
    std::size_t offset;   // in the settings file
    std::uint32_t count;  // values 0..count-1
    bool arrows;          // else: clicking the value steps round
    // Holds count labels, indexed by the stored value.
    std::vector<std::string> shown;
};

TEST_F(OptionsPageTest, EveryGameOptionWalksItsValuesIntoTheSettingsFile) {
    const GameRowCase rows[] = {
        {"GAME  LEVEL", 8, 5, true, {"VERY EASY", "EASY", "NORMAL", "HARD", "NIGHTMARE"}},
        {"START SPEED", 12, 10, true, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
        {"ALL   BONUS", 16, 2, false, {"NO", "YES"}},
        {"LEVEL LIMIT", 20, 2, false, {"NO", "YES"}},
    };
    g_settings.gameLevel = g_settings.startSpeed = g_settings.allBonus = g_settings.levelLimit = 0;
    BuildGameOptionsPage();
    page.Settle();
    const std::vector<OptionChooser*> choosers = Choosers();
    // The loop pairs row r with chooser r, so the rows have to be listed in the order the page
    // creates them.
    ASSERT_EQ(choosers.size(), std::size(rows));
    for (std::size_t r = 0; r < std::size(rows); ++r) {
        const GameRowCase& row = rows[r];
        OptionChooser& c = *choosers[r];
        ASSERT_NE(PageDriver::Cell(row.label), nullptr) << row.label;
        EXPECT_EQ(PageDriver::Cell(row.label)->homeY, c.field->homeY) << row.label << " shares its row";
        if (row.arrows) {
            ClickArrow(c, -1);  // at the first value the left arrow does nothing
            EXPECT_EQ(StoredAt(row.offset), 0u) << row.label;
            // Goes two clicks past the last value: with five values v runs to 6, and the clicks
            // for 5 and 6 must both leave 4 stored.
            for (std::uint32_t v = 1; v < row.count + 2; ++v) {
                ClickArrow(c, +1);
                const std::uint32_t expected = std::min(v, row.count - 1);
                EXPECT_EQ(StoredAt(row.offset), expected) << row.label;
                EXPECT_EQ(c.field->label.text, row.shown[expected]) << row.label;
            }
            // One click more than the way back needs, so the first value is also tested as a stop.
            for (std::uint32_t v = row.count; v-- > 0;) ClickArrow(c, -1);
            EXPECT_EQ(StoredAt(row.offset), 0u) << row.label;
        } else {
            // Three clicks from NO give YES, NO, YES, which shows the value coming round.
            for (std::uint32_t click = 1; click <= 3; ++click) {
                ClickField(c);
                EXPECT_EQ(StoredAt(row.offset), click % 2) << row.label;
                EXPECT_EQ(c.field->label.text, row.shown[click % 2]) << row.label;
            }
        }
    }
}

TEST_F(OptionsPageTest, ControlsStartAtTheSettingsAndReturnRaises19) {
    g_settings.gameLevel = 3;
    g_settings.startSpeed = 7;
    g_settings.allBonus = 1;
    g_settings.levelLimit = 0;
    BuildGameOptionsPage();
    page.Settle();
    const std::vector<OptionChooser*> c = Choosers();
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0]->field->label.text, "HARD");
    EXPECT_EQ(c[1]->field->label.text, "7");
    EXPECT_EQ(c[2]->field->label.text, "YES");
    EXPECT_EQ(c[3]->field->label.text, "NO");
    page.Tap(keys::Escape);
    page.Settle();
    EXPECT_EQ(ScreenResult, 19u);
}

TEST_F(OptionsPageTest, PressingAnArrowAndMovingOffStopsTheRepeat) {
    g_settings.startSpeed = 0;
    BuildGameOptionsPage();
    page.Settle();
    OptionChooser& speed = *Choosers()[1];
    PageDriver::PointAt(speed.rightArrow->posX.current, speed.rightArrow->posY.current);
    PageDriver::Button(true);
    page.Frames(1);
    EXPECT_EQ(g_settings.startSpeed, 1u);
    EXPECT_EQ(speed.rightArrow->image.frame, 1) << "pressed picture";
    PageDriver::PointAt(speed.rightArrow->posX.current + 100, speed.rightArrow->posY.current);
    // One second, longer than the 720 ms after which a held arrow starts to repeat, so a repeat
    // that had not been stopped would show.
    page.Frames(100);
    EXPECT_EQ(g_settings.startSpeed, 1u);
    EXPECT_EQ(speed.rightArrow->image.frame, 0);
    PageDriver::Button(false);
    page.Frames(1);
}

TEST_F(OptionsPageTest, HoldingAnArrowStepsOnceThenRepeatsAfter720msEvery48ms) {
    // The volume has room for the 28 steps counted below; START SPEED would stop at 9.
    g_settings.musicVolumePercent = 0;
    BuildSoundOptionsPage();
    page.Settle();
    OptionChooser& volume = *Choosers()[0];
    PageDriver::PointAt(volume.rightArrow->posX.current, volume.rightArrow->posY.current);
    PageDriver::Button(true);
    page.Frames(1);
    EXPECT_EQ(g_settings.musicVolumePercent, 1u) << "one step at the press";
    // Frames last 10 ms, so these end at 710 ms and the next single frame reaches 720.
    page.Frames(71);
    EXPECT_EQ(g_settings.musicVolumePercent, 1u) << "710 ms held";
    page.Frames(1);
    EXPECT_EQ(g_settings.musicVolumePercent, 2u) << "720 ms held";
    page.Frames(128);
    // 672 is 720 less one period of 48, so the step at 720 ms counts as the first repeat. 1328 /
    // 48 rounds down to 27 repeats, plus the one step at the press.
    EXPECT_EQ(g_settings.musicVolumePercent, 28u) << "2 s held: 1 + (2000 - 672) / 48";
    PageDriver::Button(false);
    // 200 ms is over four repeat periods, enough for a repeat that outlived the release to show.
    page.Frames(20);
    EXPECT_EQ(g_settings.musicVolumePercent, 28u);
}

struct VolumeCase {
    std::size_t chooser;  // 0 music volume, 2 sound volume
    std::uint32_t startPercent;
    int direction;
    std::uint32_t percent;
    std::uint32_t volume;  // 0..64
};

TEST_F(OptionsPageTest, VolumesKeepPercentAndVolumeTogether) {
    // The volume is the percentage of 64, rounded down: 50 gives 32, 99 gives 63 (63.36), and 1
    // gives 0 (0.64), so the lowest audible-looking percentage still stores volume 0.
    const VolumeCase cases[] = {
        {0, 49, +1, 50, 32}, {0, 1, -1, 0, 0}, {0, 99, +1, 100, 64}, {2, 100, -1, 99, 63}, {2, 2, -1, 1, 0},
    };
    for (const VolumeCase& c : cases) {
        // Choosers() collects from the whole layer, so choosers left from the round before would
        // come first and take the clicks.
        g_layers.menu.Clear();
        g_settings.musicVolumePercent = g_settings.soundVolumePercent = c.startPercent;
        BuildSoundOptionsPage();
        page.Settle();
        ClickArrow(*Choosers()[c.chooser], c.direction);
        const bool music = c.chooser == 0;
        EXPECT_EQ(music ? g_settings.musicVolumePercent : g_settings.soundVolumePercent, c.percent);
        EXPECT_EQ(music ? g_settings.musicVolume : g_settings.soundVolume, c.volume);
    }
}

TEST_F(OptionsPageTest, SoundPageListsTheTracksAndEffectsAndStoresTheChoice) {
    g_settings.musicChoice = 27;
    g_settings.soundChoice = 500;  // from a damaged file: shown as the last effect
    BuildSoundOptionsPage();
    page.Settle();
    const std::vector<OptionChooser*> c = Choosers();
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[1]->values.size(), 28u);
    EXPECT_EQ(c[3]->values.size(), 86u);
    EXPECT_EQ(c[1]->values.index, 27u);
    EXPECT_EQ(c[3]->values.index, 85u);
    ClickArrow(*c[1], +1);
    EXPECT_EQ(g_settings.musicChoice, 27u) << "the last title stays";
    ClickArrow(*c[1], -1);
    // Steps from the entry shown, 85, not from the stored 500, which is why 84 is stored.
    ClickArrow(*c[3], -1);
    EXPECT_EQ(g_settings.musicChoice, 26u);
    EXPECT_EQ(g_settings.soundChoice, 84u);
    page.Tap(keys::Escape);
    page.Settle();
    EXPECT_EQ(ScreenResult, 20u);
}

} // namespace
} // namespace z3
