#pragma once
#include <string_view>

namespace z3::content {

// The glyph order of the game's bitmap fonts: the sheet's cells run row by row in this order.
inline constexpr std::string_view kLargeFontGlyphs = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789'.&!?,/;:<>";
// "FONT-3": the large set with small letters between, then ( ) - and the section sign (0xA7).
inline constexpr std::string_view kSmallFontGlyphs =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789'.&!?,/;:<>()-\xA7";

struct FontLayout {
    std::string_view name;      // texture-bank name
    std::string_view glyphs;
    int cellWidth, cellHeight;  // one glyph
    int columns, rows;          // cells on the sheet; origins at (1 + (w + 1) c, 1 + (h + 1) r)
};

inline constexpr FontLayout kFontLarge1{"FONT-1", kLargeFontGlyphs, 35, 31, 7, 7};
inline constexpr FontLayout kFontLarge2{"FONT-2", kLargeFontGlyphs, 35, 31, 7, 7};
inline constexpr FontLayout kFontShadow{"FONT-SHADOW-1", kLargeFontGlyphs, 35, 31, 7, 7};
inline constexpr FontLayout kFontSmall{"FONT-3", kSmallFontGlyphs, 16, 23, 9, 9};
// The level and speed digits and the credits letters use the large layout too.
inline constexpr FontLayout kFontLevel1{"LVSP-FONT", kLargeFontGlyphs, 35, 31, 7, 7};
inline constexpr FontLayout kFontLevel2{"LVSP-FONT-2", kLargeFontGlyphs, 35, 31, 7, 7};
inline constexpr FontLayout kFontCredits{"FONT-CREDITSPAGE-1", kLargeFontGlyphs, 35, 31, 7, 7};

// True when every character of text has a glyph in the set, or is a space.
constexpr bool Drawable(std::string_view text, std::string_view glyphs) {
    for (char c : text) {
        if (c != ' ' && glyphs.find(c) == std::string_view::npos) return false;
    }
    return true;
}

} // namespace z3::content
