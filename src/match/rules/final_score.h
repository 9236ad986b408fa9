#pragma once
#include <array>
#include <cstdint>

namespace z3 {

// The winner's score after the match: every level short of the top is worth a bonus, then the
// whole is raised by half.
std::uint32_t FinalScore(std::uint32_t score, int level, int gameLevel);

// The music track of each arena.
inline constexpr std::array<int, 20> ArenaMusic = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                                   11, 12, 19, 20, 21, 22, 24, 25, 23, 27};

} // namespace z3
