#pragma once

namespace z3 {

struct HeadAnimationSet;
struct MatchHooks;

// The head animations of a character as the content tables give them (their kinds; the head
// display decides how long each plays).
HeadAnimationSet HeadAnimationsFromTables(int character);

// Board sounds through the game's sound system (g_sound): the effects on the boards' slots, and
// the characters' laughing and sad sounds from the content tables. Leaves `hooks.user` alone, for
// the hooks that need it.
void InstallSoundHooks(MatchHooks& hooks);

} // namespace z3
