#include "match/scene/match_scene.h"

namespace z3 {

// Not built yet: a match runs with nothing of it on screen.
bool CreateMatchScene(Match&) { return true; }
void DestroyMatchScene() {}

} // namespace z3
