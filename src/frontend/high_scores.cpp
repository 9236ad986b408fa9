#include "frontend/high_scores.h"

#include "data/settings_file.h"

namespace z3 {

int InsertHighScore(std::uint32_t score) {
    for (std::size_t rank = 0; rank < kHighScoreCount; ++rank) {
        if (score <= g_settings.highScore[rank]) continue;
        for (std::size_t i = kHighScoreCount - 1; i > rank; --i) {
            g_settings.highScore[i] = g_settings.highScore[i - 1];
            g_settings.highScoreName[i] = g_settings.highScoreName[i - 1];
        }
        g_settings.highScore[rank] = score;
        g_settings.highScoreName[rank].clear();
        return static_cast<int>(rank);
    }
    return -1;
}

void BuildHighScorePage(int) {}

} // namespace z3
