/*
 * Keeps the ranked score table in g_settings and builds the menu page that shows it.
 * InsertHighScore opens a place with an empty name and returns its index; passing that index to
 * BuildHighScorePage puts an edit field in the name column, whose commit stores the name through
 * SetHighScoreName. The insertion therefore has to come before the page is built. Without a new
 * entry the page is only for viewing, and the rows with the top score swing and blink.
 */
#include "frontend/high_scores.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "core/lookup_tables.h"
#include "data/settings_file.h"
#include "frontend/menu_button.h"
#include "frontend/options_grid.h"
#include "gfx/screen_layers.h"
#include "widgets/edit_field.h"

namespace z3 {

namespace {

constexpr std::uint32_t kHighsReturnCode = 21;
constexpr std::size_t kNameLength = 3;
// The largest number that fits the eight digits of the column. Only the display is capped; the
// table keeps the full score.
constexpr std::uint32_t kLargestShownScore = 99999999;
constexpr std::int32_t kRows = static_cast<std::int32_t>(kHighScoreCount);
constexpr std::int32_t kRowLines = 5, kBottomGap = 40;
constexpr std::int32_t kCellPadding = 20;
constexpr std::int32_t kFieldHeight = 26;
constexpr std::int32_t kMenuTextScaleX = 40, kMenuTextScaleY = 52;

// The best entries swing sideways between -8 and 0 pixels, a pixel every 60 ms, and blink.
constexpr std::int32_t kSwingLeft = -8;
constexpr std::uint32_t kSwingStepMs = 60;

// The new entry's row in the highlight colour of the shade palette: a warm yellow, laid over the
// font's own colours.
constexpr std::size_t kHighlightHueRow = 2, kHighlightShade = 5;
constexpr std::uint32_t kHighlightMix = 0xC0000000u;
constexpr std::int32_t kBlendByFactor = 1;

// 12345 is shown as "00012345", and 120000000 as "99999999".
std::string ShownScore(std::uint32_t score) {
    char text[16];
    std::snprintf(text, sizeof text, "%08lu", static_cast<unsigned long>(std::min(score, kLargestShownScore)));
    return text;
}

void Swing(ScreenObject& object) {
    auto& cell = static_cast<MenuButton&>(object);
    cell.extra1.PingPong(cell.timer3.Step());
    // Added to the fixed homeX and not to the current position, so the swing cannot drift. Eight
    // pixels at 60 ms each make 0.48 s one way.
    cell.posX.Set(cell.homeX + cell.extra1.current);
    // Turns the glow round whenever it has reached its target, which makes the cell blink between
    // 0 and 100 without a timer of its own.
    if (cell.glow == cell.glowTarget) cell.glowTarget = cell.glowTarget == 100 ? 0 : 100;
    StepCellGlow(cell);
}

void SwingAppear(ScreenObject& object) {
    // The cell must finish sliding in first, since Swing sets posX itself and would fight the
    // slide. Starting at offset 0 then avoids a jump.
    if (!StepMenuSlide(object)) return;
    object.timer3.period = kSwingStepMs;
    object.extra1.current = 0;
    object.extra1.limitA = kSwingLeft;
    object.extra1.limitB = 0;
    object.extra1.target = kSwingLeft;
    object.extra1.speed = 1;
    static_cast<MenuButton&>(object).glowTarget = 100;
    object.behaviour = &Swing;
}

void Highlight(TextObject& text) {
    text.colour = kHighlightMix | ShadePalette[kHighlightHueRow][kHighlightShade];
    text.colourMode = kBlendByFactor;
}

} // namespace

// Expects the table in descending order. A score must beat an entry to take its place, so a tie
// goes below the older one and a score of 0 does not get in. Returns the index from 0, or -1 if
// the score is too low.
int InsertHighScore(std::uint32_t score) {
    for (std::size_t rank = 0; rank < kHighScoreCount; ++rank) {
        if (score <= g_settings.highScore[rank]) continue;
        // Runs from the bottom up so that no entry is overwritten before it is copied; the last
        // one drops out. Putting 400 into 500, 300, 100 moves 300 over 100 and then writes 400 at
        // index 1.
        for (std::size_t i = kHighScoreCount - 1; i > rank; --i) {
            g_settings.highScore[i] = g_settings.highScore[i - 1];
            g_settings.highScoreName[i] = g_settings.highScoreName[i - 1];
        }
        g_settings.highScore[rank] = score;
        // Otherwise the place would still carry the name of the entry just moved down.
        g_settings.highScoreName[rank].clear();
        return static_cast<int>(rank);
    }
    return -1;
}

// Equal scores share the rank of the first of them: 500, 300, 300, 100 are shown as 1, 2, 2, 4. An
// entry past the end is treated as the last.
std::uint32_t HighScoreDisplayRank(std::size_t entry) {
    entry = std::min(entry, kHighScoreCount - 1);
    std::size_t first = entry;
    while (first > 0 && g_settings.highScore[first - 1] == g_settings.highScore[entry]) --first;
    return static_cast<std::uint32_t>(first + 1);
}

void SetHighScoreName(std::size_t entry, const std::string& name) {
    // Names are cut to three characters, so "ANNA" becomes "ANN"; an entry outside the table is
    // ignored.
    if (entry < kHighScoreCount) g_settings.highScoreName[entry] = name.substr(0, kNameLength);
}

void BuildHighScorePage(int newRank) {
    ObjectLayer& layer = g_layers.menu;
    // Values outside the table, such as the -1 from InsertHighScore, give the plain page.
    const bool entering = newRank >= 0 && newRank < kRows;
    BeginMenuPage();
    LoadOptionsPictures();
    if (entering) LoadEditFieldPicture();
    AddReturnButton(layer, kHighsReturnCode);
    AddTitleLabel(layer, "HIGHS");

    std::array<std::array<std::string, 3>, kHighScoreCount> cells;
    std::array<std::int32_t, 3> widths{};
    for (std::size_t i = 0; i < kHighScoreCount; ++i) {
        cells[i] = {std::to_string(HighScoreDisplayRank(i)), g_settings.highScoreName[i], ShownScore(g_settings.highScore[i])};
    }
    // Reserves room for three wide letters, so that the name column and its edit field do not
    // shrink when the stored names are short or empty.
    widths[1] = MenuTextWidth(std::string(kNameLength, 'W'));
    for (const auto& row : cells)
        for (std::size_t c = 0; c < 3; ++c) widths[c] = std::max(widths[c], MenuTextWidth(row[c]));
    // The padding is added once, after the widest text of each column is known, and before the
    // grid is laid out from the widths.
    for (std::int32_t& w : widths) w += kCellPadding;
    const GridLayout grid = LayOutGrid(widths, GridFirstRowY(kRowLines, kBottomGap));

    for (std::int32_t r = 0; r < kRows; ++r) {
        const auto entry = static_cast<std::size_t>(r);
        const std::int32_t y = grid.RowY(r);
        // Tied top scores all count as best, so several rows may swing; while all scores are
        // equal, every row does.
        const bool best = HighScoreDisplayRank(entry) == 1;
        for (std::size_t c = 0; c < 3; ++c) {
            if (r == newRank && c == 1) {
                auto* field = layer.Make<EditField>();
                field->Configure({kNameLength, false, false}, "", grid.columnX[c], y, widths[c], kFieldHeight);
                field->SetTextScale(kMenuTextScaleX, kMenuTextScaleY);
                field->SetCentred(true);
                field->plainAfterCommit = true;
                // Converts the menu's ticks into units of 10 ms, so the field appears in turn with
                // the other cells of its row.
                field->appearDelay = static_cast<std::uint32_t>(MenuAppearDelay(r, kRows) * kMenuTickMs / 10);
                // The entry is captured by value because the commit comes after this function has
                // returned.
                field->onCommit = [entry](const std::string& name) { SetHighScoreName(entry, name); };
                Highlight(field->label());
                field->StartEditing();
                continue;
            }
            MenuButton* cell = AddGridCell(layer, cells[entry][c], grid.columnX[c], y, widths[c], true, r, kRows);
            // While a name is being entered no row swings, so the highlighted one alone draws the
            // eye.
            if (r == newRank) Highlight(cell->label);
            else if (!entering && best) cell->behaviour = &SwingAppear;
        }
    }
    AddPageController(layer);
}

} // namespace z3
