// A long run of whole matches, both boards played by the computer and taking every bonus: every
// match ends, every bonus code goes off somewhere, and the run plays again frame for frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/runner/bonus_tour.h"
#include "match/runner/match_runner.h"

namespace z3::test {
namespace {

MatchRunConfig TourBase() {
    MatchRunConfig config;
    config.seed = 1;
    config.setup.heads = {DefaultHeadAnimations(), DefaultHeadAnimations()};
    config.setup.computer = {true, true};
    config.maxFrames = 200000;   // far beyond the longest match of the tour
    return config;
}

std::string Codes(const std::vector<int>& codes) {
    std::string s;
    for (int c : codes) s += std::to_string(c) + ' ';
    return s;
}

// Four turns of the characters: every code has gone off by match 43 of this tour, so a change of
// rules or of the computer's play has room before a code goes missing.
constexpr int kTourMatches = 4 * kCharacters;

TEST(BonusTour, MatchesEndCrossEveryCodeAndPlayAgainTheSame) {
    const BonusTourResult tour = RunBonusTour(TourBase(), 0, kTourMatches);
    ASSERT_EQ(tour.matches, kTourMatches);
    EXPECT_EQ(tour.unfinished, 0);
    EXPECT_TRUE(tour.Missing().empty()) << "never launched: " << Codes(tour.Missing());

    // A slice played on its own, after other matches have run, repeats its traces exactly.
    const BonusTourResult again = RunBonusTour(TourBase(), 37, 8);
    ASSERT_EQ(again.traceHashes.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(again.traceHashes[i], tour.traceHashes[37 + i]) << "match " << 37 + i;
}

TEST(BonusTour, CharactersTurnOverOnBothSides) {
    std::vector<int> seen1(kCharacters), seen2(kCharacters);
    for (int i = 0; i < kCharacters; ++i) {
        const auto [c1, c2] = TourCharacters(i);
        ASSERT_GE(c1, 0);
        ASSERT_LT(c2, kCharacters);
        ++seen1[static_cast<std::size_t>(c1)];
        ++seen2[static_cast<std::size_t>(c2)];
    }
    EXPECT_EQ(seen1, std::vector<int>(kCharacters, 1));
    EXPECT_EQ(seen2, std::vector<int>(kCharacters, 1));
}

} // namespace
} // namespace z3::test
