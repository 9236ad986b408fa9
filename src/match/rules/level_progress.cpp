/*
 * Turns points into levels and speed, and removed blocks into score. AddPoints counts levelPoints
 * down and calls ChangeLevel once per level gained, which is also where a match with a level limit
 * is won.
 */
#include "match/rules/level_progress.h"

#include <algorithm>

#include "match/rules/board_effects.h"
#include "match/rules/head_reaction.h"
#include "match/rules/match.h"
#include "match/rules/piece_control.h"

namespace z3 {

void AddPoints(PlayerBoard& board, int points) {
    board.levelPoints -= points;
    if (board.levelPoints > 0) return;
    // With 3 points left, adding 20 gives -17: 17 / 12 + 1 = 2 level-ups, and 24 more leaves 7.
    // The remainder always ends up between 1 and 12.
    const int levelUps = (-board.levelPoints) / kLevelPointsPerLevel + 1;
    board.levelPoints += levelUps * kLevelPointsPerLevel;
    for (int i = 0; i < levelUps; ++i) {
        ChangeLevel(board, +1);
        const int faster = std::min(9, board.speed + 1);
        if (faster != board.speed) SetSpeed(board, faster);
        BoardSound(board, 4);
        RefreshPanels(board);
        board.levelledUp = true;
    }
}

void ChangeLevel(PlayerBoard& board, int delta) {
    const int old = board.level;
    board.level = std::clamp(old + delta, 0, MAX_LEVEL);
    if (board.match->settings.levelLimit && board.level == MAX_LEVEL) {
        board.won = 1;
        LeavePlay(board);
        BoardSound(board, 13);
        // Forces the laugh, since the alternation could otherwise pick the silent kind.
        board.head.nextHappyIsLaugh = true;
        HappyReaction(board);
    }
    if (board.level != old) {
        // Unlocked columns follow the level both up and down, by the change left after clamping.
        board.unlockedColumns = std::clamp(board.unlockedColumns + (board.level - old), 0, 4);
        RefreshPanels(board);
    }
}

void AddBlocksToScore(PlayerBoard& board, std::uint32_t blocksRemoved) {
    const std::uint64_t worth = kScorePerBlock[static_cast<std::size_t>(board.GameLevel())];
    board.score = static_cast<std::uint32_t>(std::min<std::uint64_t>(board.score + blocksRemoved * worth, kScoreCap));
}

} // namespace z3
