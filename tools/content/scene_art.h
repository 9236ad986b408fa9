#pragma once
#include "content/match_art.h"
#include "content/pack_output.h"

#include <cstdint>
#include <string>
#include <vector>

namespace z3::content {

// One arena's look, from content/art/arenas.ini.
struct ArenaLook {
    std::string name;
    double hue = 0;
    std::string feature;
    std::uint32_t seed = 0;
};
bool ReadArenaLooks(const std::string& contentDir, std::vector<ArenaLook>& looks, std::string& error);

// The 20 arena backgrounds with their previews, from content/art/arenas.ini.
bool AddArenaPictures(const std::string& contentDir, PackOutput& out, std::vector<SheetSample>& samples, std::string& error);

// The menu, title, story and credits pictures: backdrops, vortices, planets, the ship, smoke, the
// eye, sparkles, plates, buttons, the penguin, the blobs and the logo pages.
void AddScenePictures(PackOutput& out, std::vector<SheetSample>& samples);

} // namespace z3::content
