#pragma once

namespace z3 {

class Match;

// The visible side of a match: the arena, both boards with their blocks, pieces, panels and heads,
// banners, bursts and bonus effects, built for `match` into g_layers.main and g_layers.overlay.
// The scene mirrors the rule state each frame; the flow advances the match itself.
bool CreateMatchScene(Match& match);
// Deletes what CreateMatchScene made (the flow clears the layers too).
void DestroyMatchScene();

} // namespace z3
