/*
 * Builds a computer player's starting plan from its character's ratings, clamping the character to
 * the brain table, so -1 uses entry 0.
 */
#include "match/computer/cpu_plan.h"

#include <algorithm>

#include "match/computer/cpu_timing.h"

namespace z3 {

CpuPlan MakeCpuPlan(int character, int side, InputSystem* input) {
    CpuPlan p;
    const auto c = static_cast<std::size_t>(std::clamp(character, 0, static_cast<int>(kCharacterBrain.size()) - 1));
    p.brain = kCharacterBrain[c];
    p.mode = ExecutionMode(p.brain);
    p.speedRating = kCharacterSpeed[c];
    p.side = side;
    p.input = input;
    return p;
}

} // namespace z3
