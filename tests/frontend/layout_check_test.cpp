// The layout of every menu screen and overlay, checked from the objects' rectangles once each page
// has slid into place: every text lies inside the frame or plate it is drawn on, and no two things
// the player can click overlap. The game lays everything out on the 640 x 480 screen whatever the
// window's size (a 2x window shows the same rectangles twice as large), so one check covers both.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/exit_menu.h"
#include "frontend/high_scores.h"
#include "frontend/lobby_page.h"
#include "frontend/menu_button.h"
#include "frontend/menu_pages.h"
#include "frontend/options_pages.h"
#include "options_page_driver.h"

namespace z3 {
namespace {

using testing_pages::PageDriver;

struct Box {
    std::int32_t left, top, right, bottom;   // right and bottom exclusive
    bool Inside(const Box& outer, std::int32_t margin) const {
        return left >= outer.left + margin && right <= outer.right - margin && top >= outer.top + margin &&
               bottom <= outer.bottom - margin;
    }
    bool Overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ")";
}

// The game's bitmap fonts are monospaced: one cell a character.
struct FontCell {
    const char* font;
    std::int32_t width, height;
};
constexpr FontCell kCells[] = {{"FONT-1", 35, 31}, {"FONT-2", 35, 31}, {"FONT-3", 16, 23}};

// Where a text draws: its cells at its scale, placed as it is aligned.
Box TextBox(const TextObject& t, std::int32_t x, std::int32_t y) {
    FontCell cell{"", 16, 23};
    for (const FontCell& c : kCells)
        if (t.fontName == c.font) cell = c;
    const std::int32_t sx = t.scale.current, sy = t.separateScale ? t.scaleY.current : t.scale.current;
    const std::int32_t w = static_cast<std::int32_t>(t.text.size()) * cell.width * sx / 100;
    const std::int32_t h = cell.height * sy / 100;
    const std::int32_t left = t.centreX ? x - w / 2 : x;
    const std::int32_t top = t.centreY ? y - h / 2 : y;
    return {left, top, left + w, top + h};
}

Box HitBox(const ScreenObject& o) {
    const std::int32_t x = o.posX.current + o.bounds.x, y = o.posY.current + o.bounds.y;
    return {x, y, x + o.bounds.width, y + o.bounds.height};
}

struct Screen {
    const char* name;
    std::function<void()> build;
};

class LayoutCheck : public ::testing::TestWithParam<Screen> {
protected:
    PageDriver page;
};

// A menu button's label keeps inside the frame it is drawn on; the buttons one can choose (and the
// option arrows) never overlap one another.
TEST_P(LayoutCheck, TextsStayInTheirFramesAndNothingClickableOverlaps) {
    GetParam().build();
    page.Settle();
    std::vector<std::pair<std::string, Box>> clickable;
    for (MenuButton* b : PageDriver::All<MenuButton>()) {
        if (!b->visible) continue;
        const std::string& text = b->label.text;
        if (!b->isReturn && !b->image.name.empty() && b->frameWidth > 0 && !text.empty()) {
            const std::int32_t h = 28;   // the menu frame's height
            const Box frame{b->posX.current - b->frameWidth / 2, b->posY.current - h / 2,
                            b->posX.current + b->frameWidth / 2, b->posY.current + h / 2};
            const Box label = TextBox(b->label, b->posX.current, b->posY.current);
            // The frames' rims are 3 pixels wide: a label that reaches them touches the frame.
            EXPECT_TRUE(label.Inside(frame, 3)) << "\"" << text << "\" " << label << " runs over its frame " << frame;
        }
        if ((b->code != 0 && b->clickable) || b->isReturn) clickable.push_back({text.empty() ? "(return)" : text, HitBox(*b)});
    }
    for (std::size_t i = 0; i < clickable.size(); ++i)
        for (std::size_t j = i + 1; j < clickable.size(); ++j)
            EXPECT_FALSE(clickable[i].second.Overlaps(clickable[j].second))
                << "\"" << clickable[i].first << "\" " << clickable[i].second << " overlaps \"" << clickable[j].first
                << "\" " << clickable[j].second;
}

INSTANTIATE_TEST_SUITE_P(
    Pages, LayoutCheck,
    ::testing::Values(Screen{"Title", [] { BuildMenuPage(MenuPage::Title); }},
                      Screen{"OnePlayer", [] { BuildMenuPage(MenuPage::OnePlayer); }},
                      Screen{"TwoPlayers", [] { BuildMenuPage(MenuPage::TwoPlayers); }},
                      Screen{"Options", [] { BuildMenuPage(MenuPage::Options); }},
                      Screen{"Network", [] { BuildMenuPage(MenuPage::Network); }},
                      Screen{"GameOptions", [] { BuildGameOptionsPage(); }},
                      Screen{"SoundOptions", [] { BuildSoundOptionsPage(); }},
                      Screen{"KeysOptions", [] { BuildKeysOptionsPage(); }},
                      Screen{"HighScores", [] { BuildHighScorePage(-1); }},
                      Screen{"LobbyCreator", [] { BuildLobbyPage(LobbyLayout::Creator); }},
                      Screen{"LobbyJoiner", [] { BuildLobbyPage(LobbyLayout::Joiner); }}),
    [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

// The exit menu's rows and their longest texts keep a margin inside its plate, whatever it is
// opened over; its rows' click zones do not overlap.
TEST(ExitMenuLayout, RowsKeepInsideThePlate) {
    PageDriver page;
    const Box plate{320 - kExitMenuPlateWidth / 2, 240 - kExitMenuPlateHeight / 2, 320 + kExitMenuPlateWidth / 2,
                    240 + kExitMenuPlateHeight / 2};
    for (ExitMenuKind kind : {ExitMenuKind::Setup, ExitMenuKind::Versus, ExitMenuKind::Match}) {
        OpenExitMenu(kind);
        page.Frames(20, *g_layers.pauseMenu);
        const std::vector<ExitMenuRow*> rows = PageDriver::All<ExitMenuRow>(*g_layers.pauseMenu);
        ASSERT_EQ(rows.size(), 5u);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const ExitMenuRow& r = *rows[i];
            const Box text = TextBox(r.text, r.posX.current, r.posY.current);
            EXPECT_TRUE(text.Inside(plate, 10)) << "\"" << r.text.text << "\" " << text << " in the plate " << plate;
            EXPECT_TRUE(HitBox(r).Inside(plate, 4)) << "row " << i;
            if (i > 0) EXPECT_FALSE(HitBox(r).Overlaps(HitBox(*rows[i - 1]))) << "rows " << i - 1 << " and " << i;
        }
    }
}

} // namespace
} // namespace z3

namespace z3 {
namespace {

// The lobby's abbreviated column headings say what they stand for in the help line.
TEST(LobbyHeadings, TheHelpLineSpellsOutAnAbbreviation) {
    PageDriver page;
    BuildLobbyPage(LobbyLayout::Creator);
    page.Settle();
    for (MenuButton* b : PageDriver::All<MenuButton>()) {
        if (b->label.text != "TRN") continue;
        PageDriver::PointAt(b->posX.current - 10, b->posY.current + 2);
        page.Frames(3);
        EXPECT_EQ(g_lobbyPage.LobbyHelpText, "TRN: TOURNAMENT (Y) OR PRACTICE (N)");
        return;
    }
    ADD_FAILURE() << "no TRN heading";
}

} // namespace
} // namespace z3
