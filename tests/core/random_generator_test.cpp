/*
 * Checks the Mersenne Twister against known values, the restart that a new seed brings, and the
 * common seeding of the two shared generators.
 */
#include "core/random_generator.h"

#include <gtest/gtest.h>

namespace z3 {
namespace {

TEST(RandomGenerator, MatchesTheMt19937Reference) {
    RandomGenerator g;
    g.Seed(5489);
    EXPECT_EQ(g.Next(), 3499211612u);
    // The 10000th value of the reference generator seeded 5489.
    for (int i = 2; i < 10000; ++i) g.Next();
    EXPECT_EQ(g.Next(), 4123659995u);
}

TEST(RandomGenerator, SameSeedSameSequenceAndReseedRestarts) {
    RandomGenerator a, b;
    a.Seed(1234);
    b.Seed(1234);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(a.Next(), b.Next());
    std::uint32_t first = (a.Seed(99), a.Next());
    a.Next();
    a.Seed(99);
    EXPECT_EQ(a.Next(), first);
    // Seeding also zeroes the count: of the 1003 draws made from a, only the one after the last
    // Seed remains.
    EXPECT_EQ(a.draws, 1u);
}

TEST(RandomGenerator, InstallSeedsBothAlike) {
    InstallGenerators(42);
    EXPECT_EQ(MatchRandom.Next(), LocalRandom.Next());
}

} // namespace
} // namespace z3
