#pragma once
#include <cstdint>

namespace z3 {

class PlayerBoard;

inline constexpr int kHeadHappy = 1;
inline constexpr int kHeadRefused = 2;

// The mood the head shows now and then: 3 out of play, 5 winning, else by the urgency rank.
int ChooseMood(const PlayerBoard& board);
void PlayHeadAnimation(PlayerBoard& board, int kind);
void HappyReaction(PlayerBoard& board);
void RefusedReaction(PlayerBoard& board);
// A new period for the reaction controller: 2000 ms plus up to 10 s (one draw).
void DrawHeadPeriod(PlayerBoard& board);
void UpdateHead(PlayerBoard& board, std::uint32_t delta);

} // namespace z3
