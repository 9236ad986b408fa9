#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "gfx/texture_bank.h"

namespace z3 {

// One character's picture: glyph `glyphNumber` of the sprite group `groupName` (the font's name).
struct Glyph {
    std::string groupName;
    std::int32_t glyphNumber = 0;
};

// A monospaced bitmap font: single-byte characters (Windows-1252, so the section sign is 0xA7),
// looked up exactly and case-sensitively. The space has no glyph; it advances the pen by the cell
// width times nominalWidth / cellWidth.
struct Font {
    std::map<std::uint8_t, Glyph> glyphs;
    std::uint16_t nominalWidth = 0;
    std::uint16_t nominalHeight = 0;
    std::uint16_t cellWidth = 0;
    std::uint16_t cellHeight = 0;

    const Glyph* Find(char c) const;
};

// The fonts by name; emptied with the other banks at every screen teardown.
extern NamedBank<Font> g_fontBank;

// How one font's sheet is laid out and which characters its cells hold, in glyph order.
struct FontLayout {
    const char* name;
    std::size_t catalogueEntry; // row of the texture catalogue (TextureFileName.ini)
    std::uint16_t cellWidth, cellHeight;
    std::uint32_t columns, rows;
    std::string_view characters;
};
// "FONT-1", "FONT-2", "FONT-SHADOW-1", "FONT-3".
extern const FontLayout kFontLayouts[4];

// Loads the four fonts from their catalogue rows (every screen builder, after the banks were
// emptied). A font whose sheet is missing or fits no atlas is left out: its texts draw nothing.
void LoadFonts();
// One font: sheet, glyph atlas with its centred sprite mesh and group, then the character map.
bool LoadFont(const FontLayout& layout);

// Maps character i of `characters` to glyph first + i of the group; a character mapped already
// keeps its first glyph.
void MapGlyphs(Font& font, const std::string& groupName, std::string_view characters, std::int32_t first);

Font* FindFont(std::string_view name);
bool FontHasGlyph(const Font& font, char c);

} // namespace z3
