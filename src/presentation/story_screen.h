#pragma once

namespace z3 {

// The story background into g_layers.main and its text into g_layers.overlay: a stage opponent's
// story, or the final story of kind 0 (game over), 1 (player 1 won) or 2 (player 2 won).
void BuildStageStory(int opponentCharacter);
void BuildFinalStory(int kind);

} // namespace z3
