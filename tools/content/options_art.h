#pragma once
#include "content/match_art.h"
#include "content/pack_output.h"

#include <vector>

namespace z3::content {

// The pictures of the in-game overlays that their first drafts did not serve well: the exit
// menu's plate, dark enough to read over a busy match, and the info panel's slim dividers. Runs
// after the match pictures and replaces those names.
void AddOptionsPictures(PackOutput& out, std::vector<SheetSample>& samples);

} // namespace z3::content
