/*
 * Decides which keys drive each board and carries presses between the input system and the boards.
 * ChooseSourceKeys gives each board its source keys, and TapSourceKey imitates a player on them.
 * PullActionPresses reads the separate action keys, so the key mapping has to run between a tap
 * and a pull.
 */
#include "match/rules/source_keys.h"

#include <mutex>

#include "input/input_system.h"
#include "match/rules/player_board.h"

namespace z3 {

BoardSources ChooseSourceKeys(NetRole role, std::array<bool, 2> human, const PlayerKeys& player1,
                              const PlayerKeys& player2) {
    // Outside a network match the human flags decide: {true, false} gives board 1 the player 1
    // keys and board 2 the computer. As host or client the flags have no effect and neither board
    // is marked as a computer's.
    BoardSources s;
    // Board 1 is the remote player on the joining machine; on the hosting machine it is us.
    if (role == NetRole::Client) {
        s.keys[0] = RemoteSourceKeys();
    } else if (role == NetRole::Host || human[0]) {
        s.keys[0] = HumanSourceKeys(player1);
    } else {
        s.keys[0] = ComputerSourceKeys(0);
        s.computer[0] = true;
    }
    // In a network match the local player always plays with the player 1 bindings.
    if (role == NetRole::Host) {
        s.keys[1] = RemoteSourceKeys();
    } else if (role == NetRole::Client) {
        s.keys[1] = HumanSourceKeys(player1);
    } else if (human[1]) {
        s.keys[1] = HumanSourceKeys(player2);
    } else {
        s.keys[1] = ComputerSourceKeys(1);
        s.computer[1] = true;
    }
    return s;
}

void PullActionPresses(InputSystem& input, PlayerBoard& board) {
    // The index is cast to Action below, so this order must match the values of that enum.
    const KeyCode codes[4] = {board.actionKeys.left, board.actionKeys.right, board.actionKeys.permute,
                              board.actionKeys.down};
    for (int a = 0; a < 4; ++a) {
        if (!input.IsPressed(codes[a])) continue;
        board.presses.Press(static_cast<Action>(a));
        input.Take(codes[a]);
    }
}

void TapSourceKey(InputSystem& input, const PlayerBoard& board, Action action) {
    const SourceKeys& k = board.sourceKeys;
    const KeyCode code = action == ActLeft ? k.left : action == ActRight ? k.right : action == ActPermute ? k.permute : k.down;
    if (code == 0) return;
    // Held over both calls, so that other code taking the same lock cannot come between the press
    // and its release.
    std::lock_guard lock(inputLock);
    input.Press(code, 0, 0);
    if (!input.textEntryMode()) input.Release(code, 0, 0);
}

} // namespace z3
