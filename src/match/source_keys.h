#pragma once
#include <array>

#include "match/player_board.h"

namespace z3 {

inline constexpr BoardKeys kActionKeys[2] = {{204, 205, 202, 203}, {208, 209, 206, 207}};
inline constexpr BoardKeys kComputerKeys[2] = {{110, 111, 108, 109}, {200, 201, 198, 199}};

enum class NetRole { None, Host, Client };

struct BoardSources {
    std::array<BoardKeys, 2> keys{};
    std::array<bool, 2> computer{false, false};
};

// Where each board's four presses come from: a remote player (all 0), the local player's
// bindings, or the computer's own codes.
BoardSources ChooseSourceKeys(NetRole role, std::array<bool, 2> human, const BoardKeys& player1Bindings,
                              const BoardKeys& player2Bindings);

} // namespace z3
