#pragma once
#include <cstdint>

#include "input/key_bindings.h"
#include "input/key_code.h"

namespace z3 {

class InputSystem;

// The four keys of a board, in the order the match mapping walks them.
struct BoardKeySet {
    KeyCode left = 0;
    KeyCode right = 0;
    KeyCode permute = 0;
    KeyCode down = 0;
};

// Where a board's moves come from: a player's bindings, the computer's codes, or nothing (the
// remote player's board, whose moves come over the network).
using SourceKeys = BoardKeySet;
// What the board itself reads; fixed per board.
using ActionKeys = BoardKeySet;

struct BoardInput {
    SourceKeys source;
    ActionKeys action;
};

SourceKeys HumanSourceKeys(const PlayerKeys& player);
// board is 0 or 1.
SourceKeys ComputerSourceKeys(int board);
SourceKeys RemoteSourceKeys();
ActionKeys BoardActionKeys(int board);

// One local match frame, under inputLock: take the source keys' events, update, and tap each
// board's action key whose source key shows a press.
void MapMatchKeys(InputSystem& input, const BoardInput& board1, const BoardInput& board2,
                  std::uint32_t frameDeltaMs);

} // namespace z3
