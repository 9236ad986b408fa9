#pragma once

namespace z3 {

class Match;
struct MatchHooks;

// The pads of the players in a match: they rumble when the player's grid takes a detonation and
// when he loses (unless the settings turn rumble off), and a pad unplugged mid-match is noticed.
// A board's pad is the joystick slot its source keys use; the computer's boards have none.

// After the sound hooks: the board sounds that mark a detonation and a top-out shake the pad too.
void InstallRumbleHooks(Match& match, MatchHooks& hooks);
// Once the match is over: the loser's pad shakes, unless it already did when he topped out.
void RumbleLoser(const Match& match);

// Remembers which pads are in when the match starts, and forgets any player the pad pause waited
// for. Only a pad that goes after this pauses the match: a player who set his keys on a pad and
// never plugged one in is not waited for.
void ArmPadWatch(const Match& match);
// The player (1 or 2) whose pad was unplugged since the watch was armed and is still out; 0 when
// every player who steers with a pad has one.
int PadGonePlayer(const Match& match);
// Whether the joystick slot of that player's board holds a controller again (his or another).
bool PlayerHasPad(const Match& match, int playerNumber);

// The player the pad pause waits for, 0 when there is no pause to hold. Once it names a player it
// keeps him, his pad back or not, until EndPadPause: the pause ends on a key press, whatever the
// player did in between (the exit menu, say). When his pad is back but the other player's is out
// too, it names the other player.
int PadPausePlayer(const Match& match);
void EndPadPause();

} // namespace z3
