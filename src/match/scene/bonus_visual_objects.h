#pragma once
#include <vector>

#include "gfx/screen_object.h"

namespace z3 {

class PlayerBoard;

// The screen objects that show a board's bonus visuals as they stand this frame: flashes of
// transformed blocks, flying blocks, the bottom-row laser, bomb icons on their way to the preview,
// the mixing vortex, the freeze bar and the blind covers. They are made afresh from the board's
// records each frame (fades and flights follow the time each record has left), so the scene only
// lays them over the board and never has to keep them in step with the rules.
std::vector<ScreenObject> BonusVisualObjects(const PlayerBoard& board);

} // namespace z3
