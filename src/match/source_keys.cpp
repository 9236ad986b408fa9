#include "match/source_keys.h"

namespace z3 {

BoardSources ChooseSourceKeys(NetRole role, std::array<bool, 2> human, const BoardKeys& player1Bindings,
                              const BoardKeys& player2Bindings) {
    BoardSources s;
    // Board 1 is the remote player on the joining machine; on the hosting machine it is us.
    if (role == NetRole::Client) {
        s.keys[0] = {0, 0, 0, 0};
    } else if (role == NetRole::Host) {
        s.keys[0] = player1Bindings;
    } else if (!human[0]) {
        s.keys[0] = kComputerKeys[0];
        s.computer[0] = true;
    } else {
        s.keys[0] = player1Bindings;
    }
    // In a network match the local player always plays with the player 1 bindings.
    if (role == NetRole::Host) {
        s.keys[1] = {0, 0, 0, 0};
    } else if (role == NetRole::Client) {
        s.keys[1] = player1Bindings;
    } else if (!human[1]) {
        s.keys[1] = kComputerKeys[1];
        s.computer[1] = true;
    } else {
        s.keys[1] = player2Bindings;
    }
    return s;
}

} // namespace z3
