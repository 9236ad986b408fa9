/*
 * Checks the arithmetic of AnimTimer, which turns frame time into whole steps, and of
 * ValueAnimator, which turns steps into moving values. The timer tests go through Frame(), which
 * sets the global frame length and then runs one timer operation, so each call stands for one
 * frame. Time first pays off the timer's delay, then gathers in accumulated until it fills a
 * period. The animator tests pass their step counts directly and need no clock.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "core/frame_clock.h"
#include "core/random_generator.h"
#include "gfx/anim_timer.h"
#include "gfx/value_animator.h"

namespace z3 {
namespace {

// Runs one frame of the given length through an operation of the timer.
template <class Op> auto Frame(std::uint32_t ms, Op op) {
    // The operation comes in as a callable because it must run after the frame length is set.
    g_clock.frameDelta = ms;
    return op();
}

TEST(AnimTimer, StepCountsWholePeriodsAndKeepsTheRest) {
    AnimTimer t;
    t.period = 30;
    std::vector<std::uint32_t> steps, left;
    for (std::uint32_t ms : {20u, 20u, 50u}) {
        steps.push_back(Frame(ms, [&] { return t.Step(); }));
        left.push_back(t.accumulated);
    }
    // 20 ms is short of a period; 40 gives one and leaves 10; 10 + 50 gives two and leaves
    // nothing.
    EXPECT_EQ(steps, (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(left, (std::vector<std::uint32_t>{20, 10, 0}));
}

TEST(AnimTimer, SkipNextSwallowsOneFrameOnly) {
    AnimTimer t;
    t.period = 10;
    t.skipNext = true;
    // The skipped frame is dropped whole: 5000 ms would otherwise be 500 steps.
    EXPECT_EQ(Frame(5000, [&] { return t.Step(); }), 0u);
    EXPECT_EQ(t.accumulated, 0u);
    EXPECT_FALSE(t.skipNext);
    EXPECT_EQ(Frame(25, [&] { return t.Step(); }), 2u);
}

TEST(AnimTimer, DelayPostponesByExactlyItsLength) {
    AnimTimer t;
    t.period = 10;
    t.delay = 100;
    std::uint32_t before = 0;
    for (int i = 0; i < 6; ++i) before += Frame(16, [&] { return t.Step(); }); // 96 ms: all delay
    EXPECT_EQ(before, 0u);
    EXPECT_EQ(t.delay, 4u);
    EXPECT_EQ(Frame(16, [&] { return t.Step(); }), 1u); // 4 pay the delay, 12 gather
    // The 12 ms gathered make one period of 10 and leave 2.
    EXPECT_EQ(t.accumulated, 2u);
    EXPECT_EQ(t.delay, 0u);
}

TEST(AnimTimer, ZeroPeriodCountsAsOneMillisecond) {
    AnimTimer t;
    EXPECT_EQ(Frame(7, [&] { return t.Step(); }), 7u);
    EXPECT_EQ(Frame(0, [&] { return t.Step(); }), 0u);
    EXPECT_EQ(Frame(0, [&] { return t.StepRandom(); }), 0u); // nothing gathered: no endless loop
    t.accumulated = 9;
    // With a period of 1 ms, each gathered millisecond is a whole period, so nothing remains.
    t.DropWholePeriods();
    EXPECT_EQ(t.accumulated, 0u);
    EXPECT_EQ(t.FrameOf(4), 0u);
}

TEST(AnimTimer, StepRandomDrawsEachNewPeriodFromMatchRandom) {
    InstallGenerators(1234);
    // Seeded like MatchRandom, this generator foretells its draws without adding to
    // MatchRandom.draws. It must be asked once per expected draw, in the same order.
    RandomGenerator reference;
    reference.next = &MersenneNext;
    reference.init = &MersenneInit;
    reference.Seed(1234);

    AnimTimer t;
    t.period = 10;
    t.basePeriod = 50;
    t.periodRange = 20;
    // The first period of 10 is used up and a new one of 50 to 69 drawn; the 25 ms left cannot
    // fill it, so there is one step.
    EXPECT_EQ(Frame(35, [&] { return t.StepRandom(); }), 1u);
    std::uint32_t expectedPeriod = 50 + reference.Next() % 20;
    EXPECT_EQ(t.period, expectedPeriod);
    EXPECT_EQ(t.accumulated, 25u);
    // Gather exactly up to the new period: one more step, one more draw.
    EXPECT_EQ(Frame(expectedPeriod - 25, [&] { return t.StepRandom(); }), 1u);
    EXPECT_EQ(t.period, 50 + reference.Next() % 20);
    EXPECT_EQ(MatchRandom.draws, 2u);

    t.periodRange = 0; // no random part: the base period, the draw still made
    // A full period is already gathered, so even a frame of 0 ms completes a step.
    t.accumulated = t.period;
    EXPECT_EQ(Frame(0, [&] { return t.StepRandom(); }), 1u);
    EXPECT_EQ(t.period, 50u);
    EXPECT_EQ(MatchRandom.draws, 3u);
}

TEST(AnimTimer, ExpiredAndReachedFractionStartOver) {
    AnimTimer t;
    t.period = 100;
    t.delay = 5;
    EXPECT_FALSE(Frame(60, [&] { return t.Expired(); }));
    EXPECT_TRUE(Frame(60, [&] { return t.Expired(); })); // 55 + 60 = 115
    // Unlike Step(), Expired() throws away the 15 ms beyond the period.
    EXPECT_EQ(t.accumulated, 0u);

    AnimTimer f;
    f.period = 100;
    // 9 of 100 is below the fraction asked for, so the result is 0 and the time is kept. At 12 of
    // 100 the fraction really reached, 0.12, comes back and the count restarts.
    EXPECT_EQ(Frame(9, [&] { return f.ReachedFraction(0.1f); }), 0.0f);
    EXPECT_EQ(f.accumulated, 9u);
    EXPECT_FLOAT_EQ(Frame(3, [&] { return f.ReachedFraction(0.1f); }), 0.12f);
    EXPECT_EQ(f.accumulated, 0u);
}

TEST(AnimTimer, FrameOfRoundsHalvesUpAndAlignMovesOntoTheBoundary) {
    // The frame is accumulated * n / period, rounded: 12 * 4 / 100 = 0.48 gives 0, 13 gives 0.52
    // and so 1. A full period gives n itself, not 0.
    struct Case { std::uint32_t accumulated, period, n, frame; };
    for (Case c : {Case{0, 100, 4, 0}, Case{12, 100, 4, 0}, Case{13, 100, 4, 1}, Case{62, 100, 4, 2},
                   Case{63, 100, 4, 3}, Case{100, 100, 4, 4}, Case{5, 10, 1, 1}}) {
        AnimTimer t;
        t.accumulated = c.accumulated;
        t.period = c.period;
        EXPECT_EQ(t.FrameOf(c.n), c.frame) << c.accumulated << "/" << c.period << " in " << c.n;
    }
    AnimTimer behind;
    behind.period = 100;
    behind.accumulated = 40; // frame 2 of 4 starts at 50: 10 ms owed
    behind.AlignToFrame(4);
    EXPECT_EQ(behind.accumulated, 50u);
    // The time skipped forward is put into the delay, so the next step comes no earlier than it
    // would have.
    EXPECT_EQ(behind.delay, 10u);
    AnimTimer ahead;
    ahead.period = 100;
    ahead.accumulated = 60; // frame 2 starts at 50: the extra 10 ms are dropped
    ahead.AlignToFrame(4);
    EXPECT_EQ(ahead.accumulated, 50u);
    EXPECT_EQ(ahead.delay, 0u);
}

TEST(ValueAnimator, MoveTowardStopsOnTheTarget) {
    ValueAnimator v;
    v.current = 10;
    v.target = -5;
    v.speed = 4;
    EXPECT_TRUE(v.MoveToward(2));
    EXPECT_EQ(v.current, 2);
    // Three steps of 4 would lead from 2 to -10; the value stops at -5, and false reports the
    // arrival.
    EXPECT_FALSE(v.MoveToward(3));
    EXPECT_EQ(v.current, -5);
    EXPECT_FALSE(v.MoveToward(1));
    v.target = 0;
    EXPECT_TRUE(v.MoveToward(0)); // no steps this frame: still on its way
    EXPECT_EQ(v.current, -5);
}

TEST(ValueAnimator, PingPongTurnsAtEachLimit) {
    ValueAnimator v;
    v.limitA = 0;
    v.limitB = 10;
    v.target = 10;
    v.speed = 3;
    std::vector<std::int32_t> visited;
    for (int i = 0; i < 10; ++i) {
        v.PingPong(1);
        visited.push_back(v.current);
    }
    // The overshoot is cut off at a limit and not carried into the way back: 9 goes to 10 and then
    // 7, not to 8.
    EXPECT_EQ(visited, (std::vector<std::int32_t>{3, 6, 9, 10, 7, 4, 1, 0, 3, 6}));
}

TEST(ValueAnimator, WanderDrawsTargetsInsideTheLimits) {
    RandomGenerator g;
    g.next = &MersenneNext;
    g.init = &MersenneInit;
    g.Seed(77);
    ValueAnimator v;
    v.limitA = -3;
    v.limitB = 3;
    // Longer than the whole range, so each call arrives and draws a new target: one draw per call.
    v.speed = 100;
    std::vector<std::int32_t> targets;
    for (int i = 0; i < 200; ++i) {
        EXPECT_FALSE(v.Wander(1, g));
        ASSERT_GE(v.target, -3);
        ASSERT_LE(v.target, 3);
        targets.push_back(v.target);
    }
    // Both limits must turn up as targets too; the fixed seed makes the outcome repeatable.
    for (std::int32_t want = -3; want <= 3; ++want) {
        EXPECT_NE(std::find(targets.begin(), targets.end(), want), targets.end()) << want;
    }
    EXPECT_EQ(g.draws, 200u);
}

TEST(ValueAnimator, AdvanceCyclicWrapsAndReports) {
    // The range includes low but not high: 9 + 1 reaches 10 and becomes 5, and 2 - 5 = -3 becomes
    // 357. The function returns true when it did not wrap.
    struct Case { std::int32_t value; std::uint32_t count; std::int32_t step, low, high, result; bool noWrap; };
    for (Case c : {Case{350, 1, 5, 0, 360, 355, true}, Case{355, 2, 5, 0, 360, 5, false},
                   Case{2, 1, -5, 0, 360, 357, false}, Case{4, 3, 1, 0, 6, 1, false},
                   Case{1, 0, 7, 0, 6, 1, true}, Case{9, 1, 1, 5, 10, 5, false}}) {
        std::int32_t v = c.value;
        EXPECT_EQ(ValueAnimator::AdvanceCyclic(v, c.count, c.step, c.low, c.high), c.noWrap) << c.value;
        EXPECT_EQ(v, c.result) << c.value << " by " << c.step << " x" << c.count;
    }
}

TEST(ValueAnimator, ApproachCyclicStopsExactlyOnTargetAcrossTheWrap) {
    // The sign of the step sets the direction, even the long way round: from 20 to 10 by +15 goes
    // to 35. A step that would pass the target ends on it, as from 5 by 15 to 10.
    struct Case { std::int32_t value, target, step, low, high, result; bool moving; };
    for (Case c : {Case{350, 10, 15, 0, 360, 5, true}, Case{5, 10, 15, 0, 360, 10, false},
                   Case{10, 350, -15, 0, 360, 355, true}, Case{355, 350, -15, 0, 360, 350, false},
                   Case{20, 10, 15, 0, 360, 35, true}, Case{90, 90, 4, 0, 360, 90, false}}) {
        std::int32_t v = c.value;
        EXPECT_EQ(ValueAnimator::ApproachCyclic(v, c.target, c.step, c.low, c.high), c.moving) << c.value;
        EXPECT_EQ(v, c.result) << c.value << " to " << c.target;
    }
}

} // namespace
} // namespace z3
