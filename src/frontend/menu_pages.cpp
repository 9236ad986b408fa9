/*
 * Turns a page name into its buttons from one constant table. BuildMenuPage finds the page's
 * entry, then begins the page, adds the list rows, the round button and last the controller, all
 * into g_layers.menu. The pages differ only in their data, so the same loop serves a page with
 * three rows and one with five.
 */
#include "frontend/menu_pages.h"

#include <array>

#include "frontend/menu_button.h"
#include "gfx/screen_layers.h"

namespace z3 {

namespace {

// Hotkeys are key codes: "1" 2, "2" 3, "O" 24, "T" 20, "P" 25, "N" 49, "G" 34, "S" 31, "K" 37,
// "H" 35, "C" 46, "J" 36, "R" 19.
struct MenuPageLayout {
    MenuPage page;
    std::int32_t buttonWidth;
    // At most 5, the size of `rows`; entries past it are zeroed, with a null label, and must not
    // reach AddMenuButton.
    std::int32_t rowCount;
    std::array<MenuRow, 5> rows;
    std::uint32_t returnCode;
    bool exitLook;
};

constexpr MenuPageLayout kMenuPages[] = {
    {MenuPage::Title, 136, 4, {{{"1PLAYER", 1, 2}, {"2PLAYERS", 2, 3}, {"OPTIONS", 3, 24}, {"REPLAYS", 31, 19}}}, 4, true},
    {MenuPage::OnePlayer, 152, 3, {{{"1PLAYER", 0, 0}, {"TOURNAMENT", 5, 20}, {"PRACTICE", 6, 25}}}, 7, false},
    {MenuPage::TwoPlayers, 152, 4,
     {{{"2PLAYERS", 0, 0}, {"TOURNAMENT", 9, 20}, {"PRACTICE", 8, 25}, {"NETWORK", 10, 49}}}, 11, false},
    {MenuPage::Options, 130, 5,
     {{{"OPTIONS", 0, 0}, {"GAME", 15, 34}, {"SOUND", 16, 31}, {"KEYS", 22, 37}, {"HIGHS", 17, 35}}}, 18, false},
    {MenuPage::Network, 152, 3, {{{"NETWORK", 0, 0}, {"CREATE", 28, 46}, {"JOIN", 29, 36}}}, 30, false},
};

} // namespace

void BuildMenuPage(MenuPage page) {
    for (const MenuPageLayout& layout : kMenuPages) {
        if (layout.page != page) continue;
        ObjectLayer& layer = g_layers.menu;
        BeginMenuPage();
        for (std::int32_t i = 0; i < layout.rowCount; ++i) {
            AddMenuButton(layer, layout.rows[std::size_t(i)], i, layout.rowCount, layout.buttonWidth);
        }
        AddReturnButton(layer, layout.returnCode, layout.exitLook);
        AddPageController(layer);
        return;
    }
}

} // namespace z3
