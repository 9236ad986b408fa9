#pragma once
#include <array>
#include <cstdint>

#include "match/rules/match_constants.h"

namespace z3 {

// The next piece as the player sees it, and the piece after it, already decided but not shown.
struct NextPiecePreview {
    std::array<BlockKind, 3> shown{EmptyKind, EmptyKind, EmptyKind};
    std::array<BlockKind, 3> pending{EmptyKind, EmptyKind, EmptyKind};
    std::uint32_t appearTicks = 0;  // restarts the children's small appear animation

    void Show(BlockKind a, BlockKind b, BlockKind c) {
        shown = {a, b, c};
        appearTicks = 0;
    }
    void ShowPending() {
        Show(pending[0], pending[1], pending[2]);
        pending = {EmptyKind, EmptyKind, EmptyKind};
    }
    // A bonus puts a special piece next; the replaced one comes back after it.
    void Replace(BlockKind a, BlockKind b, BlockKind c) {
        pending = shown;
        Show(a, b, c);
    }
    const std::array<BlockKind, 3>& Shown() const { return shown; }
};

} // namespace z3
