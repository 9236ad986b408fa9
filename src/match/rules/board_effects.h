#pragma once
#include <cstdint>

namespace z3 {

class PlayerBoard;

// Timed effects on a board (the bonus codes that last), and leaving the match.
void StartEffect(PlayerBoard& board, int effect, std::uint32_t durationMs);
void EndEffect(PlayerBoard& board);
void StepEffectTimer(PlayerBoard& board, std::uint32_t delta);
void RefreshPanels(PlayerBoard& board);
void LeavePlay(PlayerBoard& board);

// Sound effect `effect` on the board's stereo slot (4 or 10); 0xFFFF plays nothing.
void BoardSound(const PlayerBoard& board, int effect);

} // namespace z3
