/*
 * Turns the keys that drive a board, whether a player's or the computer's, into the fixed action
 * keys the board reads. The small functions build the key sets, and MapMatchKeys applies them once
 * per frame to both boards around a single UpdateMatch.
 */
#include "input/board_keys.h"

#include <array>

#include "input/input_system.h"

namespace z3 {

SourceKeys HumanSourceKeys(const PlayerKeys& player) {
    return {player.left, player.right, player.permute, player.down};
}

SourceKeys ComputerSourceKeys(int board) {
    if (board == 0) return {keys::CpuLeft, keys::CpuRight, keys::CpuUp, keys::CpuDown};
    return {keys::Cpu2Left, keys::Cpu2Right, keys::Cpu2Permute, keys::Cpu2Down};
}

SourceKeys RemoteSourceKeys() { return {}; }

ActionKeys BoardActionKeys(int board) {
    if (board == 0) return {keys::Board1Left, keys::Board1Right, keys::Board1Permute, keys::Board1Down};
    return {keys::Board2Left, keys::Board2Right, keys::Board2Permute, keys::Board2Down};
}

namespace {
// Source and action sets both go through this one order, so the same index means the same move in
// each: index 2 pairs a source's permute with the board's permute.
std::array<KeyCode, 4> InOrder(const BoardKeySet& set) { return {set.left, set.right, set.permute, set.down}; }
} // namespace

void MapMatchKeys(InputSystem& input, const BoardInput& board1, const BoardInput& board2,
                  std::uint32_t frameDeltaMs) {
    for (const BoardInput* board : {&board1, &board2}) {
        for (KeyCode code : InOrder(board->source)) input.Take(code);
    }
    input.UpdateMatch(frameDeltaMs);
    input.ClearCharacterQueue();
    for (const BoardInput* board : {&board1, &board2}) {
        const auto source = InOrder(board->source);
        const auto action = InOrder(board->action);
        for (std::size_t i = 0; i < source.size(); ++i) {
            // Entries equal to keys::None are skipped, so an unbound move taps nothing.
            if (source[i] != keys::None && input.IsPressed(source[i])) input.Tap(action[i]);
        }
    }
}

} // namespace z3
