#pragma once
#include <cstdint>

#include "match/rules/match_timer.h"

namespace z3 {

class PlayerBoard;

// The two end objects of a playfield. Each starts once, when its board is out of play while the
// opponent still plays, and counts three steps of 150 ticks of 10 ms: "3", "2", "1".
struct EndCount {
    bool started = false;
    bool visible = false;
    bool finished = false;
    int step = 0;                 // 0..3
    int ticks = 0;                // within the step, 0..150
    MatchTimer timer;             // 10 ms ticks
    int level = 0;                // banner opacity 0..100, background brightness 0..160
};

struct EndBanner : EndCount {
    char text = '3';
};

struct BoardBackground : EndCount {
    int blendMode = 1;
    bool waiting = false;         // the opponent left during the count: wait, then end the match
    MatchTimer waitTimer;
};

inline constexpr int kEndStepTicks = 150;
inline constexpr int kEndSteps = 3;

// One update of both end objects of a board (step 5 of the playfield update).
void UpdateEndObjects(PlayerBoard& board, std::uint32_t delta);

} // namespace z3
