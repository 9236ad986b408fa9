#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace z3 {

inline constexpr int kCreditsPageCount = 20;
inline constexpr std::size_t kCreditsPageLines = 9;

// One credits page: up to nine lines (in capitals) over an arena's picture.
struct CreditsPage {
    std::array<std::string, kCreditsPageLines> lines;
    int lineCount = 0;    // up to the last non-empty line; 0 for an empty page, which is skipped
    int filledLines = 0;  // non-empty lines
    int letterCount = 0;  // characters of all lines, spaces included
};

// The twenty pages for a game level and player 1's character: pages 1 to 6 tell of the character
// ("PersoCredit.ini"), the others come with the game level ("DifficultyCredit.ini").
std::array<CreditsPage, kCreditsPageCount> BuildCreditsPages(int gameLevel, int character);

// One credits page into g_layers.main (picture, stars, heads, page timer) and g_layers.overlay
// (its letters, the penguin of page 17), for g_game's game level and player 1's character. The
// page writes ScreenResult 5 when it is done and 4 when the player leaves the credits. An empty
// page is done at once; when every page is empty the credits are left.
void BuildCreditsPage(int page);
// The page after `page`: the next whose entry in the credits page table is not empty, past 19
// back to 0 (and then `allSeen` is set).
int CreditsPageAfter(int page, bool& allSeen);

// The fixed tables of the pages: the arena whose picture is shown, the letters' entrance and
// exit effects.
struct CreditsPageLook {
    int arena;
    int entrance;
    int exit;
};
extern const std::array<CreditsPageLook, kCreditsPageCount> kCreditsPageLooks;

} // namespace z3
