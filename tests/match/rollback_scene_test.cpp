// The match scene through rollbacks, on the null graphics backend: frames played again leave
// the scene as a match that never rolled back would, and sound nothing twice.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <tuple>

#include "core/random_generator.h"
#include "gfx/screen_layers.h"
#include "match/rollback/rollback_play.h"
#include "match/rules/state_hash.h"
#include "match/runner/headless_scene.h"
#include "match/runner/input_script.h"
#include "match/runner/match_runner.h"
#include "match/scene/board_view.h"
#include "match/scene/match_scene.h"

namespace z3 {
namespace {

constexpr std::uint32_t kFrameMs = 16;
constexpr std::uint64_t kLate = 6;   // the opponent's presses arrive this many frames late
constexpr int kFrames = 1500;

using SoundKey = std::tuple<std::uint64_t, int, int>;

struct SceneCount {
    std::size_t objects = 0, sprites = 0, particles = 0;
    bool operator==(const SceneCount&) const = default;
};

struct SceneRun {
    RandomGenerator rng{0, &MersenneNext, &MersenneInit};
    std::unique_ptr<Match> match = std::make_unique<Match>();
    std::map<SoundKey, int> sounds;
    std::size_t mostParticles = 0;
    std::uint32_t rollbacks = 0;

    // Plays board 2's script arriving `late` frames late on a machine that plays board 1.
    SceneCount Play(std::uint64_t late) {
        rng.Seed(31);
        MatchSetup setup;
        setup.heads = {DefaultHeadAnimations(), DefaultHeadAnimations()};
        match->SetUp(setup, rng);
        match->hooks.user = this;
        match->hooks.playEffect = [](void* u, int slot, int effect) {
            auto* r = static_cast<SceneRun*>(u);
            ++r->sounds[{r->match->frames, slot, effect}];
        };
        HeadlessScene scene(*match);

        InputScript own = *ParseInputScript(kDefaultScripts[0]).script;
        InputScript theirs = *ParseInputScript(kDefaultScripts[1]).script;
        std::vector<ActionPresses> remote;
        RollbackPlay play(*match, 1, 0, kFrameMs);
        auto sample = [&](InputScript& script) {
            PlayerBoard scratch;
            if (match->startSignal) script.Feed(scratch);
            ActionPresses p;
            for (std::size_t a = 0; a < 4; ++a) p.count[a] = std::min<std::uint8_t>(scratch.presses.count[a], 3);
            return p;
        };
        for (int f = 1; f <= kFrames + 1; ++f) {
            remote.push_back(sample(theirs));
            // The last frame: every press has arrived, so both runs end on the same state.
            const std::uint64_t known = f > kFrames ? remote.size() : remote.size() > late ? remote.size() - late : 0;
            for (std::uint64_t r = play.RemoteKnown() + 1; r <= known; ++r) play.AddRemote(r, remote[r - 1]);
            scene.BeforeMatch(kFrameMs);
            play.Step(sample(own));
            scene.AfterMatch();
            for (const PlayerBoard& b : match->boards) mostParticles = std::max(mostParticles, b.playfield.particles.particles.size());
        }
        rollbacks = play.Figures().rollbacks;

        SceneCount count;
        count.objects = g_layers.main.size() + g_layers.overlay.size();
        for (BoardView* view : CurrentMatchScene().boards)
            count.sprites += view->Back().Used() + view->Clipped().Used() + view->Choosers().Used() + view->Front().Used();
        for (const PlayerBoard& b : match->boards) count.particles += b.playfield.particles.particles.size();
        return count;
    }
};

TEST(RollbackSceneTest, FramesPlayedAgainLeaveTheSceneAsIfNoneWere) {
    SceneRun known, late;
    const SceneCount plain = known.Play(0);
    const SceneCount rolled = late.Play(kLate);
    ASSERT_EQ(known.rollbacks, 0u);
    ASSERT_GT(late.rollbacks, 10u);
    // Line clears with their bursts and sounds happened while the opponent's presses were late.
    ASSERT_GT(known.mostParticles, 0u);
    ASSERT_FALSE(known.sounds.empty());
    EXPECT_EQ(rolled, plain);
    EXPECT_EQ(HashMatchState(*late.match), HashMatchState(*known.match));
    for (const auto& [key, count] : known.sounds)
        EXPECT_EQ(late.sounds[key], count) << "frame " << std::get<0>(key) << " effect " << std::get<2>(key);
}

} // namespace
} // namespace z3
