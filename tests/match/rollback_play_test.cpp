#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "core/random_generator.h"
#include "match/rollback/rollback_play.h"
#include "match/rules/rule_snapshot.h"
#include "match/rules/state_hash.h"
#include "match/runner/input_script.h"
#include "match/runner/match_runner.h"

namespace z3 {
namespace {

constexpr std::uint32_t kFrameMs = 16;
constexpr std::uint64_t kMostFrames = 6000;

using SoundKey = std::tuple<std::uint64_t, int, int>;   // frame, slot, effect

struct Case {
    const char* name;
    std::uint32_t seed;
    const char* scripts[2];
    bool bonuses;               // every bonus at the start, taken whenever offered: they cross boards
    std::uint32_t localDelay;
    std::uint32_t mostLatency;  // ticks a frame's presses may travel (reordered, some twice)
    std::uint32_t skipPercent;  // ticks a machine misses: one runs ahead and must stall
    std::uint32_t testerEvery = 0;   // ticks between a tester's keys on the first machine alone
};

MatchSetup SetupFor(const Case& c) {
    MatchSetup s;
    s.heads = {DefaultHeadAnimations(), DefaultHeadAnimations()};
    s.characters = {2, 5};
    s.settings.allBonusAtStart = c.bonuses;
    return s;
}

std::unique_ptr<Match> MakeMatch(const Case& c, RandomGenerator& rng) {
    rng.Seed(c.seed);
    auto m = std::make_unique<Match>();
    for (PlayerBoard& b : m->boards) b.bonus.takeEveryBonus = c.bonuses;
    m->SetUp(SetupFor(c), rng);
    return m;
}

// One of the two machines: its own match and generator, its player's script, and the mirror
// effect's taps on its own board, which become its presses of the next frame as in the game.
struct Machine {
    RandomGenerator rng{0, &MersenneNext, &MersenneInit};
    std::unique_ptr<Match> match;
    std::unique_ptr<RollbackPlay> play;
    InputScript script;
    ActionPresses taps;
    int local = 1;
    std::uint64_t sent = 0;
    std::uint32_t testerKeys = 0;
    std::vector<ConfirmedFrame> confirmed;
    std::map<SoundKey, int> sounds;

    Machine(const Case& c, int board) : local(board) {
        match = MakeMatch(c, rng);
        script = *ParseInputScript(c.scripts[board - 1]).script;
        match->hooks.user = this;
        match->hooks.tapSourceKey = [](void* u, PlayerBoard& b, Action a) {
            auto* m = static_cast<Machine*>(u);
            if (b.playerNumber == m->local) AddFramePress(m->taps, a);
        };
        match->hooks.playEffect = [](void* u, int slot, int effect) {
            auto* m = static_cast<Machine*>(u);
            ++m->sounds[{m->match->frames, slot, effect}];
        };
        play = std::make_unique<RollbackPlay>(*match, board, c.localDelay, kFrameMs);
        play->SetSink({this, [](void* u, const ConfirmedFrame& f) { static_cast<Machine*>(u)->confirmed.push_back(f); }});
    }

    ActionPresses Sample() {
        ActionPresses p = taps;
        taps = {};
        if (!match->startSignal) return p;
        PlayerBoard scratch;
        script.Feed(scratch);
        for (std::size_t a = 0; a < 4; ++a)
            for (int n = 0; n < scratch.presses.count[a]; ++n) AddFramePress(p, static_cast<Action>(a));
        return p;
    }
};

// What the tester's keys do to one machine's live match between two displayed frames: F4/F8
// hand a board to the computer (its pending presses go), F5/F6/F7 end the match at once.
void PressTesterKey(Match& m, std::uint32_t which) {
    switch (which % 5) {
    case 0:
    case 1: {
        PlayerBoard& board = m.boards[which % 5];
        board.isComputer = !board.isComputer;
        board.presses = ActionPresses{};
        break;
    }
    default: {
        const std::uint32_t winner = which % 5 - 1;   // 1 player 1, 2 nobody, 3 player 2
        m.boards[0].won = winner != 3;
        m.boards[1].won = winner != 1;
        m.matchOver = 1;
        break;
    }
    }
}

struct InFlight {
    std::uint64_t arrives;
    int to;
    std::uint64_t frame;
    ActionPresses presses;
};

// Plays the case on two machines joined by a link that delays, reorders and repeats presses, to
// the match's end or for `ticks` ticks.
void PlayPair(const Case& c, Machine& a, Machine& b, std::uint64_t ticks = kMostFrames * 3) {
    RandomGenerator link{0, &MersenneNext, &MersenneInit};
    link.Seed(c.seed * 7919u + 1);
    std::deque<InFlight> flying;
    std::array<Machine*, 2> machines{&a, &b};
    for (std::uint64_t tick = 0; tick < ticks; ++tick) {
        for (int i = 0; i < 2; ++i) {
            Machine& m = *machines[static_cast<std::size_t>(i)];
            if (link.Next() % 100 < c.skipPercent) continue;
            for (auto it = flying.begin(); it != flying.end();) {
                if (it->to == i && it->arrives <= tick) {
                    m.play->AddRemote(it->frame, it->presses);
                    it = flying.erase(it);
                } else {
                    ++it;
                }
            }
            m.play->Step(m.Sample());
            if (i == 0 && c.testerEvery && tick % c.testerEvery == 0) PressTesterKey(*m.match, ++m.testerKeys);
            for (; m.sent < m.play->LocalKnown(); ++m.sent) {
                const std::uint64_t f = m.sent + 1;
                const std::uint32_t copies = link.Next() % 4 == 0 ? 2 : 1;
                for (std::uint32_t k = 0; k < copies; ++k)
                    flying.push_back({tick + (c.mostLatency ? link.Next() % (c.mostLatency + 1) : 0), 1 - i, f, m.play->LocalPresses(f)});
            }
        }
        const bool over = a.play->EndedAt() && b.play->EndedAt();
        if (over || (a.play->Confirmed() >= kMostFrames && b.play->Confirmed() >= kMostFrames)) return;
    }
}

const Case kCases[] = {
    // A frame of local delay covers a link that takes less than a frame: nothing is ever guessed.
    {"no latency, no rollback", 3, {kDefaultScripts[0], kDefaultScripts[1]}, false, 1, 0, 0},
    {"short link", 5, {kDefaultScripts[0], kDefaultScripts[1]}, false, 1, 4, 5},
    {"bonuses over a slow link", 8, {kDefaultScripts[0], kDefaultScripts[1]}, true, 2, 9, 10},
    {"bonuses, one machine often behind", 13, {kDefaultScripts[1], kDefaultScripts[0]}, true, 0, 7, 30},
    {"beyond the window: stalls", 21, {"w4 P w6 L D w12 R R w3 D", kDefaultScripts[1]}, true, 2, 24, 15},
    // The other machine knows nothing of them: the match plays on as if they were never pressed.
    {"a tester's keys on one machine", 17, {kDefaultScripts[0], kDefaultScripts[1]}, true, 1, 6, 10, 37},
};

class RollbackPlayTable : public ::testing::TestWithParam<Case> {};

// Both machines confirm the same frames, and those frames are exactly a match played with every
// press known in advance: the frame hashes, the sounds (never twice, never missing) and the end.
TEST_P(RollbackPlayTable, EndsWithTheTraceOfAMatchWithEveryPressKnown) {
    const Case& c = GetParam();
    Machine a(c, 1), b(c, 2);
    PlayPair(c, a, b);

    ASSERT_FALSE(a.confirmed.empty());
    // A match still running at the frame limit is compared as far as both confirmed it.
    const std::size_t common = std::min(a.confirmed.size(), b.confirmed.size());
    if (a.play->EndedAt() || b.play->EndedAt()) {
        EXPECT_EQ(a.confirmed.size(), b.confirmed.size()) << c.name;
        EXPECT_EQ(a.play->EndedAt(), b.play->EndedAt());
    }

    RandomGenerator rng{0, &MersenneNext, &MersenneInit};
    std::unique_ptr<Match> known = MakeMatch(c, rng);
    std::map<SoundKey, int> knownSounds;
    struct SoundLog { Match* m; std::map<SoundKey, int>* log; } soundLog{known.get(), &knownSounds};
    known->hooks.user = &soundLog;
    known->hooks.playEffect = [](void* u, int slot, int effect) {
        auto* l = static_cast<SoundLog*>(u);
        ++(*l->log)[{l->m->frames, slot, effect}];
    };
    for (std::size_t i = 0; i < common; ++i) {
        const ConfirmedFrame& fa = a.confirmed[i];
        const ConfirmedFrame& fb = b.confirmed[i];
        ASSERT_EQ(fa.frame, i + 1);
        ASSERT_EQ(fa.presses, fb.presses) << "frame " << fa.frame;
        ASSERT_EQ(fa.stateHash, fb.stateHash) << "frame " << fa.frame;
        GivePresses(known->boards[0], fa.presses[0]);
        GivePresses(known->boards[1], fa.presses[1]);
        known->Update(kFrameMs);
        ASSERT_EQ(HashMatchState(*known), fa.stateHash) << c.name << ": frame " << fa.frame;
        ASSERT_EQ(known->matchOver != 0, fa.matchOver);
    }
    for (const auto& [key, count] : knownSounds) {
        if (std::get<0>(key) > a.confirmed[common - 1].frame) continue;
        EXPECT_EQ(a.sounds[key], count) << "frame " << std::get<0>(key) << " effect " << std::get<2>(key);
        EXPECT_EQ(b.sounds[key], count) << "frame " << std::get<0>(key) << " effect " << std::get<2>(key);
    }

    // The match settled at its confirmed end is the match played with every press known.
    if (a.play->EndedAt()) {
        a.play->SettleAtEnd();
        EXPECT_EQ(HashMatchState(*a.match), HashMatchState(*known));
        EXPECT_NE(known->matchOver, 0u);
    }
    if (c.bonuses) {
        std::uint32_t launched = 0;
        for (std::uint32_t n : known->bonusMatch.launched) launched += n;
        EXPECT_GT(launched, 0u) << "the case should launch bonuses (" << a.confirmed.size() << " frames)";
    }
    const RollbackFigures& fig = a.play->Figures();
    if (c.mostLatency == 0) {
        EXPECT_EQ(fig.rollbacks + b.play->Figures().rollbacks, 0u);
    } else {
        EXPECT_GT(fig.rollbacks + b.play->Figures().rollbacks, 0u) << "the link's delay forces rollbacks";
        EXPECT_LE(fig.maxDepth, RollbackPlay::kWindow);
    }
    if (c.testerEvery) {
        EXPECT_GT(a.testerKeys, 20u);
    }
    if (c.mostLatency > RollbackPlay::kWindow) {
        EXPECT_GT(fig.stalls + b.play->Figures().stalls, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Matches, RollbackPlayTable, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

// A snapshot gives back the whole rule state by value, with the boards pointing at each other and
// at their match again, even when the snapshot outlives the match it was taken of.
TEST(RuleSnapshotTest, RestoresByValueAndReTiesThePointers) {
    const Case c{"", 9, {kDefaultScripts[0], kDefaultScripts[1]}, true, 0, 0, 0};
    RandomGenerator rng{0, &MersenneNext, &MersenneInit};
    std::unique_ptr<Match> m = MakeMatch(c, rng);
    for (int f = 0; f < 900; ++f) m->Update(kFrameMs);
    RuleSnapshot snap;
    {
        // Taken of a match that then goes away: the snapshot keeps nothing of it.
        RandomGenerator otherRng = rng;
        auto other = std::make_unique<Match>();
        *other = *m;
        TieMatchPointers(*other, *m);
        other->rng = &otherRng;
        SaveRuleSnapshot(*other, snap);
    }
    const std::uint64_t hashThen = HashMatchState(*m);
    for (int f = 0; f < 500; ++f) m->Update(kFrameMs);
    ASSERT_NE(HashMatchState(*m), hashThen);
    RestoreRuleSnapshot(snap, *m);
    EXPECT_EQ(HashMatchState(*m), hashThen);
    EXPECT_EQ(m->rng, &rng);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(m->boards[i].match, m.get());
        EXPECT_EQ(m->boards[i].opponent, &m->boards[1 - i]);
        EXPECT_EQ(m->boards[i].playfield.owner, &m->boards[i]);
    }
}

// A match one machine quits mid-way is scored at one frame on both: the quitter's last confirmed
// frame, once its presses up to there (its last datagram, sent reliably) reached the other, which
// may have played ahead of it or lag behind it by the local delay.
TEST_P(RollbackPlayTable, AMatchQuitMidWayIsSettledAtTheSameFrameOnBothMachines) {
    const Case& c = GetParam();
    for (const std::uint64_t ticks : {150u, 333u, 517u}) {
        Machine quitter(c, 1), stayer(c, 2);
        PlayPair(c, quitter, stayer, ticks);
        if (quitter.play->EndedAt() || stayer.play->EndedAt()) continue;
        const std::uint64_t at = quitter.play->Confirmed();
        ASSERT_TRUE(quitter.play->SettleAt(at)) << ticks;
        for (std::uint64_t f = 1; f <= quitter.play->LocalKnown(); ++f) stayer.play->AddRemote(f, quitter.play->LocalPresses(f));
        ASSERT_TRUE(stayer.play->SettleAt(at)) << ticks << " stayer at " << stayer.play->Current() << ", quit at " << at;
        EXPECT_EQ(quitter.play->Current(), at);
        EXPECT_EQ(stayer.play->Current(), at);
        EXPECT_EQ(HashMatchState(*quitter.match), HashMatchState(*stayer.match)) << ticks;
        // Both confirmed that frame alike (the staying side may have confirmed a few beyond it).
        ASSERT_FALSE(quitter.confirmed.empty());
        EXPECT_EQ(quitter.confirmed.back().frame, at);
        const auto same = std::find_if(stayer.confirmed.begin(), stayer.confirmed.end(), [at](const ConfirmedFrame& f) { return f.frame == at; });
        ASSERT_NE(same, stayer.confirmed.end());
        EXPECT_EQ(same->stateHash, quitter.confirmed.back().stateHash);
        // Nothing more is played once settled.
        EXPECT_FALSE(stayer.play->Step({}));
        EXPECT_FALSE(stayer.play->SettleAt(at));
    }
}

// Bad input: presses for frames outside what may arrive are dropped, and copies of frames already
// known change nothing.
TEST(RollbackPlayTest, DropsPressesOutsideTheWindowAndIgnoresCopies) {
    const Case c{"", 4, {"", ""}, false, 0, 0, 0};
    RandomGenerator rng{0, &MersenneNext, &MersenneInit};
    std::unique_ptr<Match> m = MakeMatch(c, rng);
    RollbackPlay play(*m, 1, 0, kFrameMs);
    ActionPresses left;
    AddFramePress(left, ActLeft);
    EXPECT_FALSE(play.AddRemote(RollbackPlay::kWindow + RollbackPlay::kMostLocalDelay + 1, left));
    EXPECT_FALSE(play.AddRemote(~0ull, left));
    EXPECT_TRUE(play.AddRemote(1, {}));
    EXPECT_TRUE(play.AddRemote(1, left));   // a copy of a known frame: ignored
    for (int i = 0; i < 40; ++i) play.Step({});
    EXPECT_EQ(play.Current(), 1 + RollbackPlay::kWindow);   // then it waits for the opponent
    EXPECT_EQ(play.Figures().stalls, 40 - (1 + RollbackPlay::kWindow));
    EXPECT_EQ(play.Figures().rollbacks, 0u);
    EXPECT_EQ(play.Confirmed(), 1u);
}

// Presses given while the match waits for the opponent are played once, in the next frame played.
TEST(RollbackPlayTest, PressesGivenDuringAStallWaitForTheNextFrame) {
    const Case c{"", 4, {"", ""}, false, 0, 0, 0};
    RandomGenerator rng{0, &MersenneNext, &MersenneInit};
    std::unique_ptr<Match> m = MakeMatch(c, rng);
    RollbackPlay play(*m, 2, 0, kFrameMs);
    for (std::uint64_t i = 0; i < RollbackPlay::kWindow; ++i) play.Step({});
    ActionPresses left;
    AddFramePress(left, ActLeft);
    EXPECT_FALSE(play.Step(left));
    EXPECT_FALSE(play.Step({}));
    EXPECT_TRUE(play.AddRemote(1, {}));
    EXPECT_TRUE(play.Step({}));
    EXPECT_EQ(play.LocalPresses(RollbackPlay::kWindow + 1), left);
    EXPECT_EQ(play.Figures().stalls, 2u);
}

} // namespace
} // namespace z3
