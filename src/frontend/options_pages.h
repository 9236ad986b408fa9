#pragma once

namespace z3 {

// The GAME, SOUND and KEYS pages of the options menu, built into g_layers.menu.
void BuildGameOptionsPage();
void BuildSoundOptionsPage();
void BuildKeysOptionsPage();

} // namespace z3
