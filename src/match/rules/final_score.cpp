/*
 * Computes the winner's final score in 64 bits, so that nothing wraps before the cap: 1000 points
 * at level 7, game level 2, give 1000 + 3 * 500 = 2500, then 3750.
 */
#include "match/rules/final_score.h"

#include <algorithm>

#include "match/rules/match_constants.h"

namespace z3 {

std::uint32_t FinalScore(std::uint32_t score, int level, int gameLevel) {
    const std::uint64_t missing = level < MAX_LEVEL ? static_cast<std::uint64_t>(MAX_LEVEL - level) : 0;
    const std::uint64_t s = score + missing * kFinalScoreFactor[static_cast<std::size_t>(std::clamp(gameLevel, 0, 4))];
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(s + s / 2, kScoreCap));
}

} // namespace z3
