#pragma once
// The grid pages of the options menu (GAME, SOUND, KEYS) and the HIGHS page: the page's name on
// its plate at the top left, then labels and controls in rows and columns, built into
// g_layers.menu among the page's RETURN button and controller (frontend/menu_button.h).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/menu_button.h"
#include "gfx/object_layer.h"

namespace z3 {

// Menu texts are "FONT-2" drawn at the buttons' label scale: this many pixels a character.
std::int32_t MenuTextWidth(std::string_view text);
// Room added to a column of labels, so that no label touches the arrow of the control beside it.
inline constexpr std::int32_t kLabelColumnPadding = 12;

// Column centres of a grid whose columns are `widths` wide with 2 pixels between them, centred on
// the screen; rows start at `firstRowY` and follow one text line and one pixel apart.
struct GridLayout {
    std::vector<std::int32_t> columnX;
    std::vector<std::int32_t> columnWidth;
    std::int32_t firstRowY = 0;
    std::int32_t RowY(std::int32_t row) const { return firstRowY + row * (MenuLineHeight() + 1); }
};
GridLayout LayOutGrid(std::span<const std::int32_t> columnWidths, std::int32_t firstRowY);

// The first row's y of a page whose rows are counted as `rowCount` lines, `bottomGap` pixels above
// the screen's bottom: H - (n h + n - 1) - gap.
std::int32_t GridFirstRowY(std::int32_t rowCount, std::int32_t bottomGap);

// Loads what the grid pages draw besides the menu buttons: the title plate and the arrows.
void LoadOptionsPictures();

// The page's name on the plate "TITRE-BUTTON" at the top left (x 40, y 60, 160 wide).
MenuButton* AddTitleLabel(ObjectLayer& layer, const char* title);

// A menu text centred at (x, y): a button that cannot be chosen, sliding in and out with the page
// in the order given by appearIndex of appearCount. `framed` draws the menu frame behind it,
// `width` wide.
MenuButton* AddGridCell(ObjectLayer& layer, const std::string& text, std::int32_t x, std::int32_t y,
                        std::int32_t width, bool framed, std::int32_t appearIndex, std::int32_t appearCount);

// The glow of a cell a page animates itself: moves toward glowTarget and lights the cell.
void StepCellGlow(MenuButton& cell);

} // namespace z3
