#pragma once
#include <string>
#include <vector>

namespace z3 {

// The story background into g_layers.main and its text into g_layers.overlay: a stage opponent's
// story (one of its three parts, drawn from MatchRandom), or the final story of kind 0 (game
// over), 1 (player 1 won) or 2 (player 2 won). The lines fly out of the vortex one second apart;
// once every line has flown, the layer's exit behaviour sends them round again.
void BuildStageStory(int opponentCharacter);
void BuildFinalStory(int kind);

// The lines a story shows, in reading order: the story's own lines, three empty ones, then
// "PREPARE TO", "FIGHT!" and an empty line for a stage story, and "PRESS ANY KEY",
// "TO CONTINUE..." at the end.
std::vector<std::string> StageStoryLines(int character, int part);
std::vector<std::string> FinalStoryLines(int kind);

} // namespace z3
