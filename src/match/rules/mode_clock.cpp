/*
 * Runs the one clock that a two-board mode shares. Starting it stores the effect id and a limit in
 * ticks; each update first checks that both boards still take part, then counts ticks and ends the
 * mode on both together at the limit. A running id of 0 means there is nothing to count.
 */
#include "match/rules/mode_clock.h"

#include "match/rules/board_effects.h"
#include "match/rules/match.h"

namespace z3 {

void StartModeClock(Match& match, int effect, int lengthIndex) {
    ModeClock& clock = match.bonusMatch.clock;
    clock.running = effect;
    clock.count = 0;
    clock.limit = IsDuelEffect(effect) ? kDuelTicks[static_cast<std::size_t>(lengthIndex < 0 ? 0 : lengthIndex > 2 ? 2 : lengthIndex)]
                                       : kModeTicks;
    clock.tick.Reset(kModeTickMs);
}

void UpdateModeClock(Match& match, std::uint32_t delta) {
    ModeClock& clock = match.bonusMatch.clock;
    PlayerBoard& a = match.boards[0];
    PlayerBoard& b = match.boards[1];
    auto endBoth = [&] {
        for (PlayerBoard* board : {&a, &b})
            if (IsTwoBoardEffect(board->effect)) EndEffect(*board);
        clock.running = 0;
        clock.count = 0;
    };
    if (!a.active || !b.active) {
        if (IsTwoBoardEffect(a.effect) || IsTwoBoardEffect(b.effect)) endBoth();
        clock.running = 0;
        return;
    }
    if (clock.running == 0) return;
    // Two duelling boards may hold different duel effects, but in another mode both must hold the
    // running id itself.
    if (IsDuelEffect(clock.running) ? !(IsDuelEffect(a.effect) && IsDuelEffect(b.effect))
                                    : (a.effect != clock.running || b.effect != clock.running)) {
        endBoth();
        return;
    }
    clock.tick.Advance(delta);
    clock.count += clock.tick.Step();
    if (IsDuelEffect(clock.running)) {
        // For example, 1500 of 3000 ticks gives 50.
        const int progress = static_cast<int>(std::uint64_t{clock.count} * 100 / clock.limit);
        a.effectProgress = b.effectProgress = progress > 100 ? 100 : progress;
    }
    if (clock.count >= clock.limit) endBoth();
}

} // namespace z3
