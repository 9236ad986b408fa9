#pragma once
#include <cstdint>

namespace z3 {

// The animated title scene behind the title menu, into g_layers.main: the star field and two
// vortices, a drifting nebula, planets, the title picture with its eye, two characters' heads
// that grimace now and then, floating blobs, a spaceship that crosses the sky (and sometimes
// crashes) and twinkling stars. The right-hand head wakes when g_game.titleHeadWake is set.
void BuildTitleScene();
// Logo page 0..3 into g_layers.main (page 3 is the last, empty one).
void BuildLogoPage(int page);

// Ids of the title scene's objects that others look for.
inline constexpr std::int32_t kTitleLeftHeadId = 19;
inline constexpr std::int32_t kTitleRightHeadId = 20;
inline constexpr std::int32_t kTitlePivotId = 700;
inline constexpr std::int32_t kTitleShipId = 701;
inline constexpr std::int32_t kTitleBlobId = 702;  // the three blobs

} // namespace z3
