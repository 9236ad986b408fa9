#pragma once
#include <array>
#include <cstdint>

#include "match/rules/match_constants.h"

namespace z3 {

class PlayerBoard;

// The presses a board receives in one match frame: how many of each action (LEFT, RIGHT,
// PERMUTE, DOWN), 0..3 each, so that a frame's presses fit one byte on the wire.
struct FramePresses {
    std::array<std::uint8_t, 4> count{};

    static constexpr std::uint8_t kMostPerAction = 3;
    bool operator==(const FramePresses&) const = default;
    bool Empty() const { return count == std::array<std::uint8_t, 4>{}; }
    void Add(Action action) {
        auto& c = count[static_cast<std::size_t>(action)];
        if (c < kMostPerAction) ++c;
    }
    std::uint8_t Packed() const {
        return static_cast<std::uint8_t>(count[0] | count[1] << 2 | count[2] << 4 | count[3] << 6);
    }
    static FramePresses Unpacked(std::uint8_t bits) {
        FramePresses p;
        for (std::size_t a = 0; a < 4; ++a) p.count[a] = static_cast<std::uint8_t>(bits >> (2 * a) & 3);
        return p;
    }
};

// Hands the frame's presses to the board, which keeps them until it acts on them.
void GivePresses(PlayerBoard& board, const FramePresses& presses);

} // namespace z3
