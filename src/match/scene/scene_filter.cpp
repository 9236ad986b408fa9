/*
 * Restyles scene objects from the arena's filter table, after NoteArenaFilter has recorded whether
 * the table has an enabled row.
 */
#include "match/scene/scene_filter.h"

#include <algorithm>

#include "gfx/filter_table.h"
#include "gfx/screen_object.h"

namespace z3 {

namespace {
bool g_filterLoaded = false;
}

void NoteArenaFilter() {
    g_filterLoaded = std::any_of(g_arenaFilter.begin(), g_arenaFilter.end(), [](const FilterRecord& r) { return r.enabled; });
}

void ApplyArenaFilter(ScreenObject& o, int row) {
    if (!g_filterLoaded || row < 0 || static_cast<std::size_t>(row) >= kFilterRecords) return;
    const FilterRecord& r = g_arenaFilter[static_cast<std::size_t>(row)];
    if (!r.enabled) {
        o.visible = false;
        return;
    }
    ApplyBlendWord(o, r.blendWord);
    const std::int32_t mode = ColourModeOfWord(r.colourWord);
    if (mode >= 0) o.colourMode = mode;
    o.colour = r.colour;
    // Brightness adds and opacity multiplies, so a second call on the same object would stack:
    // opacity 80 under a row of 50 becomes 40, then 20.
    o.brightness.Set(std::clamp(o.brightness.current + r.brightness, -200, 200));
    o.opacity.Set(o.opacity.current * std::clamp(r.opacity, 0, 100) / 100);
}

} // namespace z3
