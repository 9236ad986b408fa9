#pragma once
// The previous, random and next buttons under each player's head and under the arena preview of
// the player selection, and the choices they make on the selection state in g_game.
#include <array>
#include <cstdint>

#include "core/game_state.h"
#include "gfx/object_layer.h"
#include "gfx/screen_object.h"
#include "input/key_code.h"

namespace z3 {

class RandomGenerator;

// What a row of buttons chooses: a player's character or the arena.
enum class SelectionTarget { Player1, Player2, Arena };
enum class SelectionAction { Previous, Random, Next };

// The choices. Characters wrap 0..18 (from none, previous gives 18 and next 0); a random character
// is drawn among those the player has not been beaten with (0 when every one is beaten).
int PreviousCharacter(int character);
int NextCharacter(int character);
int RandomCharacter(const std::array<bool, kCharacterCount>& beaten, RandomGenerator& generator);
int PreviousArena(int arena, int arenaCount);
int NextArena(int arena, int arenaCount);
int RandomArena(int arenaCount, RandomGenerator& generator);

// Whether a row answers now: not once GO was clicked; player 1's row not on the joining side,
// player 2's not in the one-player tournament nor on the host, the arena's not in the one-player
// tournament nor on the joining side.
bool SelectionRowEnabled(SelectionTarget target);

class SelectionButton : public ScreenObject {
public:
    SelectionTarget target = SelectionTarget::Player1;
    SelectionAction action = SelectionAction::Previous;
    std::int32_t baseFrame = 0;    // the picture's frame: base normal, +1 pressed, +2 disabled
    KeyCode key = 0;
    bool keyEnabled = false;
    bool sourceMouse = false;      // the current press came from the mouse, else from the key
    std::int32_t picksLeft = 0;    // of the current random spin
};

// Ids: 4, 5, 6 player 1's previous, random, next; 7, 8, 9 player 2's; 10, 11, 12 the arena's.
SelectionButton* AddSelectionButton(ObjectLayer& layer, std::int32_t id, std::int32_t x, std::int32_t y, KeyCode key,
                                    bool keyEnabled);

// Runs one choice on the selection state, as a button does, with the network announcement.
void RunSelectionAction(SelectionTarget target, SelectionAction action);

// Each player's own pad (the joystick slot his keys use, see PlayerPadSlot) steers his own row:
// left and right are previous and next, X or Y random; up and down move it to the next row it may
// steer (player 1's pad reaches the arena, and in a one-player game the opponent too). A is the GO
// button's, through the pad's focus. In a one-player or network game every pad is the local
// player's. The rows a slot steers, in the order up and down walk them:
struct SelectionPadRows {
    std::array<SelectionTarget, 3> rows{};
    int count = 0;
    int current = 0;
};
std::array<SelectionPadRows, 2> SelectionPadRowsFor(int gameMode, bool netGame, bool netHost,
                                                    const std::array<std::array<std::uint8_t, 4>, 2>& playerKeys);
// Sets the rows up for this visit of the screen and adds the object that follows up and down.
void AddSelectionPads(ObjectLayer& layer);

} // namespace z3
