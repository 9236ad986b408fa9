#pragma once
#include "content/match_art.h"
#include "content/pack_output.h"
#include "content/scene_art.h"

#include <string>
#include <vector>

namespace z3::content {

// Each arena's own decoration folder, TEXTURE/DECOR/ARENAnn/: FAR, the deep sky the match camera
// sees around the arena's background while it flies in, and NEAR, four frames of 128 x 128 (two a
// row) that float in front of it: the arena's emblem and three pieces of its debris.
void AddArenaDecorations(const std::vector<ArenaLook>& arenas, PackOutput& out, std::vector<SheetSample>& samples);

} // namespace z3::content
