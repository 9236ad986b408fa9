/*
 * Loads the bitmap fonts and registers them by name. LoadFont cuts a layout's sheet into numbered
 * glyphs, maps each character to the glyph at its position in the character string, and puts the
 * font into g_fontBank only once the sheet has loaded. Glyphs refer to their pictures by group
 * name, so the font and its sprite group must keep the same name.
 */
#include "gfx/font.h"

#include "data/game_tables.h"

namespace z3 {

NamedBank<Font> g_fontBank;

namespace {

constexpr std::string_view kLargeCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789'.&!?,/;:<>";
// The small font adds lower case and four signs, the last the section sign (0xA7).
constexpr std::string_view kSmallCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789'.&!?,/;:<>()-\xA7";
// A character lost from a string would shift each later one onto its neighbour's picture. The 7 x
// 7 sheets leave 2 cells unused, the 9 x 9 sheet 4.
static_assert(kLargeCharacters.size() == 47);
static_assert(kSmallCharacters.size() == 77);

void EmptyFontBank() { g_fontBank.Clear(); }

} // namespace

const FontLayout kFontLayouts[4] = {
    {"FONT-1", 16, 35, 31, 7, 7, kLargeCharacters},
    {"FONT-2", 17, 35, 31, 7, 7, kLargeCharacters},
    {"FONT-SHADOW-1", 18, 35, 31, 7, 7, kLargeCharacters},
    {"FONT-3", 19, 16, 23, 9, 9, kSmallCharacters},
};

const Glyph* Font::Find(char c) const {
    auto it = glyphs.find(static_cast<std::uint8_t>(c));
    return it == glyphs.end() ? nullptr : &it->second;
}

void MapGlyphs(Font& font, const std::string& groupName, std::string_view characters, std::int32_t first) {
    for (std::size_t i = 0; i < characters.size(); ++i) {
        // A repeated character is not mapped again but still uses up its number, which keeps
        // numbers in step with the cells. With first 0, the large set has A at 0 and the digit 0
        // at 26.
        font.glyphs.try_emplace(static_cast<std::uint8_t>(characters[i]),
                                Glyph{groupName, first + static_cast<std::int32_t>(i)});
    }
}

bool LoadFont(const FontLayout& layout) {
    // The bank is emptied with the picture banks from now on.
    g_emptyFontBank = &EmptyFontBank;
    if (layout.catalogueEntry >= kTextureCount) return false;
    const std::string& folder = g_tables.textureFolder[layout.catalogueEntry];
    const std::string& file = g_tables.textureFileName[layout.catalogueEntry];
    const std::string& mask = g_tables.textureMaskFileName[layout.catalogueEntry];

    // Cells sit one pixel apart, the first one pixel in: (1 + (w + 1) c, 1 + (h + 1) r).
    SheetGrid grid;
    grid.columns = layout.columns;
    grid.rows = layout.rows;
    grid.count = static_cast<std::uint32_t>(layout.characters.size());
    grid.originX = grid.originY = 1;
    grid.stepX = grid.stepY = 1;
    grid.frameWidth = layout.cellWidth;
    grid.frameHeight = layout.cellHeight;
    SheetOptions options;
    options.border = true;
    options.centred = true;
    options.maskDirectory = folder;
    options.maskName = mask;
    const std::string name = layout.name;
    if (!LoadSpriteSheet(folder, file, "", name, grid, options)) return false;

    auto font = std::make_unique<Font>();
    MapGlyphs(*font, name, layout.characters, 0);
    // Equal nominal and cell widths make a space advance by exactly one cell.
    font->nominalWidth = font->cellWidth = layout.cellWidth;
    font->nominalHeight = font->cellHeight = layout.cellHeight;
    g_fontBank.Insert(name, std::move(font));
    return true;
}

void LoadFonts() {
    // The result is ignored so that one failed font does not keep the others from loading.
    for (const FontLayout& layout : kFontLayouts) LoadFont(layout);
}

Font* FindFont(std::string_view name) { return g_fontBank.Find(name); }

bool FontHasGlyph(const Font& font, char c) { return font.Find(c) != nullptr; }

} // namespace z3
