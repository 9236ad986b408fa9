#pragma once
#include <array>

namespace z3 {

class BoardView;
class Match;
class MatchBanners;

// The visible side of a match: the arena, both boards with their blocks, pieces, panels and heads,
// banners, bursts and bonus effects, built for `match` into g_layers.main and g_layers.overlay,
// and the camera's intro flight in g_layers.camera. The scene mirrors the rule state each frame
// and never draws from the match generator, so a match plays the same with or without it; the
// flow advances the match itself. Call it after the screen's layers are made (the scene puts its
// own camera into the camera layer, in place of a static one).
bool CreateMatchScene(Match& match);
// Forgets what CreateMatchScene made; the objects go with the layers, which the flow clears.
void DestroyMatchScene();

// What the scene is showing, for tests and the runner.
struct MatchSceneParts {
    Match* match = nullptr;
    std::array<BoardView*, 2> boards{};
    MatchBanners* banners = nullptr;
};
const MatchSceneParts& CurrentMatchScene();

} // namespace z3
