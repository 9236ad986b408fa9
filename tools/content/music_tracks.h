#pragma once
#include "content/music_composer.h"
#include "content/pack_output.h"

#include <vector>

namespace z3::content {

// The 28 tracks of the music table, in its order: the title, the twenty arenas, player
// selection, the three versus moods, the first versus screen, the credits and the stories.
const std::vector<TrackPlan>& MusicPlans();

// Composes every track into MUSIQUE/.
void AddMusic(PackOutput& out);

} // namespace z3::content
