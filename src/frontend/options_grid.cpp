/*
 * Lays out the options pages as a centred grid whose cells are menu buttons with code 0.
 * LayOutGrid and GridFirstRowY only compute positions; AddGridCell makes a button, and SendTo
 * gives it a new home and restarts its slide. AddTitleLabel turns such a cell into the page's
 * plate, using a picture that LoadOptionsPictures loads.
 */
#include "frontend/options_grid.h"

#include <algorithm>
#include <numeric>

#include "frontend/menu_pictures.h"
#include "gfx/font.h"
#include "gfx/hit_test.h"
#include "gfx/texture_bank.h"

namespace z3 {

namespace {

// The buttons draw "FONT-2" at 40 % of its width; cells are 35 wide when the font is missing.
constexpr std::int32_t kLabelScalePercent = 40;
constexpr std::int32_t kColumnGap = 2;

constexpr std::int32_t kTitleX = 40, kTitleY = 60, kTitleWidth = 160;
constexpr std::int32_t kTitleScaleX = 55, kTitleScaleY = 68;
constexpr std::int32_t kTitleFrame = 2;

constexpr ScreenPicture kTitlePicture{"TITRE-BUTTON", 14, nullptr, 4, 128, 40};
constexpr const char* kArrowFolder = "TEXTURE/MENU/";
constexpr const char* kArrowPicture = "V-ARROW-MENU";
constexpr std::uint32_t kArrowFrames = 2, kArrowSize = 24;

std::int32_t CellWidth() {
    const Font* font = FindFont("FONT-2");
    return font && font->cellWidth ? font->cellWidth : 35;
}

// Cells are made as menu buttons and then sent to their own place in the grid.
void SendTo(MenuButton& cell, std::int32_t x, std::int32_t y) {
    // Must be read before homeX changes. A button starting at 720 with its home at 320 has a slide
    // of 400; sent to 100, it comes in from 500 and leaves to -300.
    const std::int32_t slide = cell.posX.current - cell.homeX;
    cell.homeX = x;
    cell.homeY = y;
    cell.awayX = x - slide;
    cell.awayY = y;
    cell.Place(x + slide, y);
    StartMenuSlide(cell, x + slide, y, x, y, true, cell.appearDelay);
}

} // namespace

std::int32_t MenuTextWidth(std::string_view text) {
    // Counts bytes as characters: with cells 35 wide, 8 of them take 8 * 35 * 40 / 100 = 112
    // pixels.
    return static_cast<std::int32_t>(text.size()) * CellWidth() * kLabelScalePercent / 100;
}

GridLayout LayOutGrid(std::span<const std::int32_t> columnWidths, std::int32_t firstRowY) {
    GridLayout grid;
    grid.firstRowY = firstRowY;
    // The test keeps the unsigned size from wrapping round when there are no columns.
    const std::int32_t gaps = kColumnGap * static_cast<std::int32_t>(columnWidths.size() > 0 ? columnWidths.size() - 1 : 0);
    const std::int32_t total = std::accumulate(columnWidths.begin(), columnWidths.end(), 0) + gaps;
    // Widths 100 and 60 on a 640 screen total 162, so x starts at 239 and the centres are 289 and
    // 371.
    std::int32_t x = (LogicalScreenWidth() - total) / 2;
    for (std::int32_t width : columnWidths) {
        grid.columnX.push_back(x + width / 2);
        grid.columnWidth.push_back(width);
        x += width + kColumnGap;
    }
    return grid;
}

std::int32_t GridFirstRowY(std::int32_t rowCount, std::int32_t bottomGap) {
    const std::int32_t h = MenuLineHeight();
    // Five rows of height 31 take 155 + 4 = 159; with a height of 480 and a gap of 20 the first y
    // is 301.
    return LogicalScreenHeight() - (rowCount * h + rowCount - 1) - bottomGap;
}

void LoadOptionsPictures() {
    LoadScreenPicture(kTitlePicture);
    // The arrows have no row in the texture catalogue: they are loaded from their folder.
    if (FindSpriteGroup(kArrowPicture)) return;
    SheetGrid grid;
    grid.columns = grid.count = kArrowFrames;
    grid.frameWidth = grid.frameHeight = kArrowSize;
    SheetOptions options;
    options.border = true;
    options.centred = true;
    LoadSpriteSheet(kArrowFolder, kArrowPicture, "", kArrowPicture, grid, options);
}

MenuButton* AddTitleLabel(ObjectLayer& layer, const char* title) {
    MenuButton* label = AddGridCell(layer, title, kTitleX + kTitleWidth / 2, kTitleY, kTitleWidth, true, 0, 1);
    label->SetImage("TITRE-BUTTON", kTitleFrame);
    label->separateScale = true;
    // Stretches the 128-pixel plate to 160, a scale of 125, in place of the menu frame's own
    // stretch.
    label->scale.Set(kTitleWidth * 100 / 128);
    label->scaleY.Set(100);
    label->label.scale.Set(kTitleScaleX);
    label->label.scaleY.Set(kTitleScaleY);
    return label;
}

MenuButton* AddGridCell(ObjectLayer& layer, const std::string& text, std::int32_t x, std::int32_t y,
                        std::int32_t width, bool framed, std::int32_t appearIndex, std::int32_t appearCount) {
    MenuButton* cell = AddMenuButton(layer, MenuRow{text.c_str(), 0, 0}, appearIndex, appearCount, width);
    // Has to follow AddMenuButton, whose start position and appearDelay it reuses.
    SendTo(*cell, x, y);
    // A button without a code looks like a list's title row; grid cells keep the buttons' look.
    cell->label.colour = 0xFFFFFFFFu;
    cell->label.colourMode = 0;
    cell->glow = cell->glowTarget = 0;
    // Without an image name only the text remains; position and slide are unaffected.
    if (!framed) cell->image.name.clear();
    return cell;
}

void StepCellGlow(MenuButton& cell) {
    // The cap keeps the multiplication below small after a long pause; 1000 ticks already move the
    // glow by 10000.
    const std::uint32_t ticks = std::min<std::uint32_t>(cell.timer2.Step(), 1000);
    const std::int32_t step = static_cast<std::int32_t>(ticks) * kMenuGlowRate;
    // Stops exactly on the target: from 95 toward 100, one tick gives 100, not 105.
    if (cell.glow < cell.glowTarget) cell.glow = std::min(cell.glow + step, cell.glowTarget);
    else cell.glow = std::max(cell.glow - step, cell.glowTarget);
    // A full glow of 100 gives a brightness of 60.
    cell.brightness.Set(cell.glow * 3 / 5);
}

} // namespace z3
