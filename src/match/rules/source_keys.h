#pragma once
#include <array>

#include "input/board_keys.h"
#include "match/rules/match_constants.h"

namespace z3 {

class InputSystem;
class PlayerBoard;

enum class NetRole { None, Host, Client };

struct BoardSources {
    std::array<SourceKeys, 2> keys{};
    std::array<bool, 2> computer{false, false};
};

// Where each board's four presses come from: a remote player (all 0), the local player's
// bindings, or the computer's own codes.
BoardSources ChooseSourceKeys(NetRole role, std::array<bool, 2> human, const PlayerKeys& player1,
                              const PlayerKeys& player2);

// Moves a press waiting on each of the board's action keys into the board, which keeps it until it
// acts on it (presses that arrive while the board is busy wait for the next piece).
void PullActionPresses(InputSystem& input, PlayerBoard& board);

// A tap on one of the board's source keys, as if its player had pressed and released it: a
// press, and the release unless text entry is on. Nothing for a board without that key (a remote
// player's board: its own machine taps it).
void TapSourceKey(InputSystem& input, const PlayerBoard& board, Action action);

} // namespace z3
