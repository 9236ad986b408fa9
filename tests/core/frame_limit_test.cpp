#include "core/frame_clock.h"

#include <gtest/gtest.h>

namespace z3 {
namespace {

// A display that reports no refresh rate (Xvfb, some drivers) must still be limited, or a still
// screen takes a whole core.
TEST(FrameLimit, MinimumFrameTimeForTheRefreshRateAndSixtyHertzWhenUnknown) {
    struct Case { std::uint32_t refresh, minFrameTime; };
    for (auto c : {Case{0, 16}, Case{60, 16}, Case{50, 20}, Case{75, 13}, Case{144, 6}}) {
        EXPECT_EQ(MinFrameTimeFor(c.refresh), c.minFrameTime) << c.refresh << " Hz";
    }
}

} // namespace
} // namespace z3
