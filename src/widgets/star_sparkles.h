#pragma once
#include "gfx/object_layer.h"

namespace z3 {

// The twinkling stars of the title scene and the credits pages: eighty "STAR_TITLE" sparkles that
// each wait hidden for one to two seconds, show up somewhere on the screen, grow, shrink away and
// wait again. Made only when the star picture (texture catalogue row 10) loads; false otherwise.
// Their exit behaviour lets them shrink away and finish, so a page can wait for them.
bool AddStarSparkles(ObjectLayer& layer);

inline constexpr int kStarSparkleCount = 80;

} // namespace z3
