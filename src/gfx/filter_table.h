#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace z3 {

class ScreenObject;

// One element of the match scene as an arena's filter file sets it.
struct FilterRecord {
    bool enabled = false;
    std::string name1, name2, name3;
    std::int32_t brightness = 0;
    std::string blendWord = "BLENDING";
    std::int32_t opacity = 100;
    std::string colourWord = "NONE";
    std::uint32_t colour = 0xFF000000u;
    std::int32_t value1 = 0, value2 = 0, value3 = 0;
};

constexpr std::size_t kFilterRecords = 53;
using FilterTable = std::array<FilterRecord, kFilterRecords>;

// Reads rows 0..52 of the table at `path`; missing rows and fields keep their defaults, and a
// missing file leaves every element disabled.
void LoadFilterTable(FilterTable& table, std::string_view path);
// The table of the arena being played, loaded when a match starts.
extern FilterTable g_arenaFilter;
void ApplyFilterRecord(ScreenObject& object, const FilterRecord& record);
// "BLENDING" 1, "ADD" 2, "SUB" 3, compared exactly; another word leaves the mode alone.
void ApplyBlendWord(ScreenObject& object, std::string_view word);
// The colour-mode value of a word ("NONE" ... "MODX2_GRAY"), or -1 for a word that names none.
std::int32_t ColourModeOfWord(std::string_view word);

} // namespace z3
