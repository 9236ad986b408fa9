/*
 * Reads an arena's filter rows into records and copies a record's settings onto a screen object.
 * Blend and colour words stay text when loaded and become modes only in ApplyFilterRecord, where
 * an unknown word leaves the object's mode as it was.
 */
#include "gfx/filter_table.h"

#include "data/text_table.h"
#include "gfx/screen_object.h"

namespace z3 {

FilterTable g_arenaFilter;

namespace {
constexpr std::string_view kColourWords[] = {"NONE",       "BLEND",    "ADD",     "MOD",       "MODX2",
                                             "BLEND_GRAY", "ADD_GRAY", "MOD_GRAY", "MODX2_GRAY"};
}

std::int32_t ColourModeOfWord(std::string_view word) {
    for (std::size_t i = 0; i < std::size(kColourWords); ++i) {
        // The word's position is its mode value (MOD is 3), so the order of the array must stay.
        if (word == kColourWords[i]) return static_cast<std::int32_t>(i);
    }
    return -1;
}

void LoadFilterTable(FilterTable& table, std::string_view path) {
    const TextTable t = TextTable::Read(path);
    for (std::size_t row = 0; row < table.size(); ++row) {
        FilterRecord& r = table[row];
        r.enabled = t.Text(row, 0, "NO") == "YES";
        r.name1 = t.Text(row, 1);
        r.name2 = t.Text(row, 2);
        r.name3 = t.Text(row, 3);
        r.brightness = t.Integer(row, 4, 0);
        r.blendWord = t.Text(row, 5, "BLENDING");
        r.opacity = t.Integer(row, 6, 100);
        r.colourWord = t.Text(row, 7, "NONE");
        const auto byte = [&](std::size_t column, std::int32_t fallback) {
            return static_cast<std::uint32_t>(t.Integer(row, column, fallback)) & 0xFFu;
        };
        // Column 11 goes into the top byte, ahead of 8, 9 and 10: 128, 64, 0 and 255 give
        // 0xFF804000. The mask wraps values, so 256 becomes 0.
        r.colour = byte(11, 255) << 24 | byte(8, 0) << 16 | byte(9, 0) << 8 | byte(10, 0);
        r.value1 = t.Integer(row, 12, 0);
        r.value2 = t.Integer(row, 13, 0);
        r.value3 = t.Integer(row, 14, 0);
    }
}

void ApplyBlendWord(ScreenObject& object, std::string_view word) {
    // Set before the word is looked at, so an unknown word still sets this flag.
    object.alwaysBlend = true;
    if (word == "BLENDING") object.blendMode = 1;
    else if (word == "ADD") object.blendMode = 2;
    else if (word == "SUB") object.blendMode = 3;
}

void ApplyFilterRecord(ScreenObject& object, const FilterRecord& record) {
    object.visible = record.enabled;
    // Only the current values of brightness and opacity are written here.
    object.brightness.current = record.brightness;
    object.opacity.current = record.opacity;
    ApplyBlendWord(object, record.blendWord);
    object.colour = record.colour;
    if (std::int32_t mode = ColourModeOfWord(record.colourWord); mode >= 0) object.colourMode = mode;
}

} // namespace z3
