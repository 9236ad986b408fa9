/*
 * Animates one block and plays its removal. A new block gets a random first frame and period and
 * cycles through its kind's frames while Normal. After StartRemoval the same timer drives
 * brightness and opacity until the state is Dead, which is all that tells the block's holder it is
 * finished.
 */
#include "match/rules/block.h"

#include <algorithm>

#include "core/random_generator.h"

namespace z3 {

void Block::SetKind(BlockKind newKind, RandomGenerator& rng, const BlockFrameRanges& ranges) {
    kind = newKind;
    const int k = std::min<int>(newKind, 7);
    // Kinds above 7 share the last range, and a count of 0 becomes 1 so the modulo below stays
    // defined.
    frameFirst = ranges.first[k];
    frameCount = std::max<int>(ranges.count[k], 1);
    frame = frameFirst + static_cast<int>(rng.Next() % static_cast<std::uint32_t>(frameCount));
    timer.accumulated = 0;
    timer.delay = 0;
}

Block Block::MakeNew(BlockKind kind, RandomGenerator& rng, const BlockFrameRanges& ranges) {
    Block b;
    b.timer.skipNext = true;
    b.SetKind(kind, rng, ranges);
    // This draw must stay after the one in SetKind, or a seeded match stops repeating. A draw of
    // 37 gives (7 + 1) * 12 = 96; the range is 12 to 120.
    b.timer.period = (rng.Next() % 10 + 1) * 12;
    return b;
}

void Block::StartRemoval(RemovalStyle style) {
    state = BlockState::Dying;
    removal = style;
    removalPhase = 0;
    timer.accumulated = 0;
    timer.delay = 0;
    timer.period = style == RemovalStyle::Figure ? 10 : 12;
}

void Block::Update(std::uint32_t delta) {
    timer.Advance(delta);
    const std::uint32_t ticks = timer.Step();
    if (state == BlockState::Normal) {
        // With first 4, count 16 and frame 18, 5 ticks give 4 + 19 % 16 = 7.
        if (frameCount > 1 && ticks > 0)
            frame = frameFirst + static_cast<int>((frame - frameFirst + ticks) % static_cast<std::uint32_t>(frameCount));
        return;
    }
    // Ticks left over once the block is Dead are dropped.
    for (std::uint32_t i = 0; i < ticks && state == BlockState::Dying; ++i) {
        if (removal == RemovalStyle::Figure) {
            // Rise, fall, then fade: the figure's blocks glow longer than a line's.
            if (removalPhase == 0) {
                brightness = std::min(200, brightness + 6);
                if (brightness == 200) removalPhase = 1;
            } else if (removalPhase == 1) {
                brightness = std::max(0, brightness - 6);
                if (brightness == 0) removalPhase = 2;
            } else {
                opacity = std::max(0, opacity - 3);
                if (opacity == 0) state = BlockState::Dead;
            }
        } else {
            // From brightness 0 and opacity 100 this takes 25 ticks up and 25 out; a figure block
            // takes 34 for each of its three phases.
            if (removalPhase == 0) {
                brightness = std::min(200, brightness + 8);
                if (brightness == 200) removalPhase = 1;
            } else {
                opacity = std::max(0, opacity - 4);
                brightness = std::max(0, brightness - 8);
                if (opacity == 0) state = BlockState::Dead;
            }
        }
    }
}

} // namespace z3
