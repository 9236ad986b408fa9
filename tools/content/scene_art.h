#pragma once
#include "content/match_art.h"
#include "content/pack_output.h"

#include <string>
#include <vector>

namespace z3::content {

// The 20 arena backgrounds with their previews, from content/art/arenas.ini.
bool AddArenaPictures(const std::string& contentDir, PackOutput& out, std::vector<SheetSample>& samples, std::string& error);

// The menu, title, story and credits pictures: backdrops, vortices, planets, the ship, smoke, the
// eye, sparkles, plates, buttons, the penguin, the blobs and the logo pages.
void AddScenePictures(PackOutput& out, std::vector<SheetSample>& samples);

} // namespace z3::content
