#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "core/random_generator.h"
#include "match/runner/input_script.h"
#include "match/runner/match_runner.h"
#include "match/runner/match_trace.h"
#include "support/temp_dir.h"

namespace z3 {
namespace {

MatchRunConfig Config(std::uint32_t seed) {
    MatchRunConfig c;
    c.seed = seed;
    c.setup.heads = {DefaultHeadAnimations(), DefaultHeadAnimations()};
    c.setup.characters = {0, 1};
    for (int i = 0; i < 2; ++i) c.scripts[static_cast<std::size_t>(i)] = *ParseInputScript(kDefaultScripts[i]).script;
    return c;
}

struct Played {
    MatchRunResult result;
    std::uint64_t traceHash;
};

Played Play(std::uint32_t seed) {
    MatchRunConfig c = Config(seed);
    MatchTrace trace;
    c.trace = &trace;
    Played r{RunMatch(c), 0};
    r.traceHash = trace.TraceHash();
    EXPECT_EQ(trace.Lines(), r.result.frames);
    return r;
}

TEST(MatchRunnerTest, ASeedAndScriptsAlwaysPlayTheSameMatch) {
    const Played a = Play(1), b = Play(1), other = Play(2);
    EXPECT_TRUE(a.result.finished);
    EXPECT_NE(a.result.winner, 0);
    EXPECT_EQ(a.traceHash, b.traceHash);
    EXPECT_EQ(a.result.stateHash, b.result.stateHash);
    EXPECT_NE(a.traceHash, other.traceHash);
}

// The rules' own part of the state, frame by frame: grids, pieces, scores and the generator's
// position. Bonuses and the computer player stay out of it (the run ends before a meter fills), so
// only a change of these rules or of their draw order moves it.
std::uint64_t RuleDigest(const Match& m, std::uint64_t h) {
    auto mix = [&h](std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 0x100000001b3ull;
        }
    };
    for (const PlayerBoard& b : m.boards) {
        for (const auto& cell : b.playfield.cells) mix(cell ? cell->kind * 16u + static_cast<unsigned>(cell->state) : 0xFFu);
        mix(b.playfield.piece ? static_cast<std::uint64_t>(b.playfield.piece->x * 1000 + b.playfield.piece->y) : 0);
        mix(b.score); mix(static_cast<std::uint64_t>(b.level)); mix(static_cast<std::uint64_t>(b.speed));
        mix(static_cast<std::uint64_t>(b.levelPoints)); mix(static_cast<std::uint64_t>(b.boardPhase)); mix(b.active);
        for (BlockKind k : b.preview.shown) mix(k);
        for (BlockKind k : b.preview.pending) mix(k);
    }
    mix(m.rng->draws);
    return h;
}

// The scene only looks at the rules: a scripted match (no computer, whose generator the camera's
// shakes share) writes the same trace with the scene laid out and drawn every frame as without.
TEST(MatchRunnerTest, TheSceneLeavesTheMatchAsItIs) {
    std::uint64_t hashes[2] = {};
    for (int withScene = 0; withScene < 2; ++withScene) {
        MatchRunConfig c = Config(4);
        c.setup.settings.allBonusAtStart = true;
        c.takeEveryBonus = {true, true};
        c.maxFrames = 2500;
        c.withScene = withScene != 0;
        MatchTrace trace;
        c.trace = &trace;
        const MatchRunResult r = RunMatch(c);
        EXPECT_GT(r.scores[0] + r.scores[1], 0u);
        hashes[withScene] = trace.TraceHash();
    }
    EXPECT_EQ(hashes[0], hashes[1]);
}

TEST(MatchRunnerTest, GoldenTrace) {
    // Moves when the rules or the order of the match generator's draws change. If that was meant,
    // put the new value here.
    MatchRunConfig c = Config(1);
    MatchRandom.Seed(c.seed);
    auto m = std::make_unique<Match>();
    m->SetUp(c.setup, MatchRandom);
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (int frame = 0; frame < 1600; ++frame) {
        if (m->startSignal)
            for (int i = 0; i < 2; ++i) c.scripts[static_cast<std::size_t>(i)].Feed(m->boards[static_cast<std::size_t>(i)]);
        m->Update(c.stepMs);
        h = RuleDigest(*m, h);
        for (const PlayerBoard& b : m->boards) ASSERT_LT(b.boardPhase, 2);
    }
    EXPECT_GT(m->Board(1).score + m->Board(2).score, 0u);  // the window includes clearing
    EXPECT_EQ(h, 8072116338479179962ull);
}

TEST(MatchRunnerTest, TraceFileHasOneLinePerFrame) {
    test::TempDir dir;
    MatchRunConfig c = Config(3);
    c.maxFrames = 50;
    MatchTrace trace;
    ASSERT_TRUE(trace.Open(dir / "trace.txt"));
    c.trace = &trace;
    RunMatch(c);
    ASSERT_TRUE(trace.Close());
    std::ifstream in(dir / "trace.txt");
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        EXPECT_EQ(line.substr(0, line.find(' ')), std::to_string(n));
        EXPECT_EQ(line.size() - line.find(' ') - 1, 16u);
    }
    EXPECT_EQ(n, 50);
    EXPECT_FALSE(MatchTrace().Open(dir / "missing" / "trace.txt"));
}

TEST(InputScriptTest, ParsesPressesAndWaits) {
    const ScriptParse ok = ParseInputScript("LLp, w3 .  D");
    ASSERT_TRUE(ok.script);
    ASSERT_EQ(ok.script->steps.size(), 6u);
    EXPECT_EQ(ok.script->steps[2].action, ActPermute);
    EXPECT_EQ(ok.script->steps[3].frames, 3u);

    for (const char* bad : {"X", "w0", "w", "w12x", "L w-1"}) {
        const ScriptParse p = ParseInputScript(bad);
        EXPECT_FALSE(p.script) << bad;
        EXPECT_FALSE(p.error.empty());
    }
}

TEST(InputScriptTest, FeedsOnePressGroupPerWait) {
    ScriptParse p = ParseInputScript("L w2 R");  // loop: L, wait 2, R, (then L again...)
    ASSERT_TRUE(p.script);
    PlayerBoard board;
    std::vector<std::array<std::uint8_t, 4>> frames;
    for (int i = 0; i < 4; ++i) {
        board.presses = {};
        p.script->Feed(board);
        frames.push_back(board.presses.count);
    }
    EXPECT_EQ(frames[0][ActLeft], 1);
    EXPECT_EQ(frames[1][ActLeft] + frames[1][ActRight], 0);
    EXPECT_EQ(frames[2][ActRight], 1);
    EXPECT_EQ(frames[2][ActLeft], 1);
}

} // namespace
} // namespace z3
