#pragma once
#include "content/music_composer.h"
#include "content/pack_output.h"

#include <string>
#include <vector>

namespace z3::content {

// The 28 tracks of the music table, in its order: the title, the twenty arenas, player
// selection, the three versus moods, the first versus screen, the credits and the stories.
const std::vector<TrackPlan>& MusicPlans();

// Composes every track into MUSIQUE/; false, with the track and sound named, when one fails.
bool AddMusic(PackOutput& out, std::string& error);

} // namespace z3::content
