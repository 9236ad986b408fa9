// The rules' version goes with the rules' results. Fixed matches played through the rules give a
// digest of every frame's state hash; the digest and the version that gave it are written down
// together below. A change of the rules that moves the digest fails here until kRulesVersion is
// raised and both are written down anew: replays made before it then say "made by another
// version" instead of playing another match without a word.
#include <gtest/gtest.h>

#include <cstdio>

#include "match/replay/rules_version.h"
#include "match/runner/input_script.h"
#include "match/runner/match_runner.h"
#include "match/runner/match_trace.h"

namespace z3 {
namespace {

struct RulesDigest {
    std::uint32_t rulesVersion;
    std::uint64_t digest;
};
// Written down together; see the file's head.
constexpr RulesDigest kWrittenDown{1, 0xa7f8b3718edb5bb5ull};

// Scripted players, the computer on both sides, and bonuses on every side with every setting
// that the rules read at the start.
struct FixedMatch {
    std::uint32_t seed;
    std::array<bool, 2> computer;
    int gameLevel;
    int startSpeed;
    bool allBonus;
    bool levelLimit;
    std::array<bool, 2> takeEveryBonus;
};
constexpr FixedMatch kFixedMatches[] = {
    {1, {false, false}, 0, 0, false, false, {false, false}},
    {3, {false, true}, 1, 2, false, true, {false, false}},
    {7, {true, true}, 2, 0, false, false, {false, false}},
    {11, {true, true}, 4, 5, true, false, {true, true}},
    {5, {false, true}, 3, 9, true, true, {true, false}},
};

std::uint64_t DigestOfTheRules() {
    std::uint64_t digest = 14695981039346656037ull;
    for (const FixedMatch& m : kFixedMatches) {
        MatchRunConfig config;
        config.seed = m.seed;
        config.maxFrames = 40000;
        config.setup.heads = {DefaultHeadAnimations(), DefaultHeadAnimations()};
        config.setup.characters = {static_cast<int>(m.seed % 19), static_cast<int>((m.seed * 7) % 19)};
        config.setup.arena = static_cast<int>(m.seed % 20);
        config.setup.computer = m.computer;
        config.setup.settings.gameLevel = m.gameLevel;
        config.setup.settings.startSpeed = m.startSpeed;
        config.setup.settings.allBonusAtStart = m.allBonus;
        config.setup.settings.levelLimit = m.levelLimit;
        config.takeEveryBonus = m.takeEveryBonus;
        for (std::size_t i = 0; i < 2; ++i) config.scripts[i] = *ParseInputScript(kDefaultScripts[i]).script;
        MatchTrace trace;
        config.trace = &trace;
        const MatchRunResult result = RunMatch(config);
        EXPECT_TRUE(result.finished) << "seed " << m.seed;
        for (std::uint64_t v : {trace.TraceHash(), result.stateHash, result.frames})
            for (int i = 0; i < 8; ++i) digest = (digest ^ ((v >> (8 * i)) & 0xFF)) * 1099511628211ull;
    }
    return digest;
}

TEST(RulesVersionTest, TheRulesResultsAreThoseOfTheirVersion) {
    const std::uint64_t digest = DigestOfTheRules();
    char given[48];
    std::snprintf(given, sizeof given, "{%u, 0x%016llxull}", kRulesVersion, static_cast<unsigned long long>(digest));
    EXPECT_EQ(kRulesVersion, kWrittenDown.rulesVersion) << "kRulesVersion was raised: write down " << given;
    EXPECT_EQ(digest, kWrittenDown.digest)
        << "the rules' results changed: raise kRulesVersion (src/match/replay/rules_version.h) and write down the new "
           "version with the digest it gives; this build gives "
        << given;
}

} // namespace
} // namespace z3
