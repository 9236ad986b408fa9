// Replays: a match written down while it is played plays again through the rules to the same
// state, frame for frame; seeking lands on the match's own frames; a damaged file plays nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/frame_clock.h"
#include "core/random_generator.h"
#include "gfx/camera.h"
#include "gfx/screen_layers.h"
#include "match/replay/replay_file.h"
#include "match/replay/replay_folder.h"
#include "match/replay/replay_player.h"
#include "match/replay/replay_recorder.h"
#include "match/replay/watched_match.h"
#include "match/rules/state_hash.h"
#include "match/runner/headless_scene.h"
#include "match/runner/input_script.h"
#include "match/runner/match_runner.h"
#include "match/runner/match_trace.h"
#include "match/scene/board_view.h"
#include "match/scene/match_scene.h"
#include "support/temp_dir.h"

namespace z3 {
namespace {

struct MatchCase {
    const char* name;
    std::uint32_t seed;
    std::array<bool, 2> computer;
    int gameLevel;
    bool allBonus;
    std::array<bool, 2> takeEveryBonus;
};

// Practice against the computer, two players on scripts, the computer on both sides, and matches
// where bonuses fly on every side.
constexpr MatchCase kMatches[] = {
    {"practice", 3, {false, true}, 1, false, {false, false}},
    {"two players", 1, {false, false}, 0, false, {false, false}},
    {"computer against computer", 7, {true, true}, 2, false, {false, false}},
    {"bonus heavy", 11, {true, true}, 4, true, {true, true}},
    {"bonus heavy, scripted", 5, {false, true}, 3, true, {true, false}},
};

MatchRunConfig Config(const MatchCase& c) {
    MatchRunConfig config;
    config.seed = c.seed;
    config.maxFrames = 40000;
    config.setup.heads = {DefaultHeadAnimations(), DefaultHeadAnimations()};
    config.setup.characters = {static_cast<int>(c.seed % 19), static_cast<int>((c.seed * 7) % 19)};
    config.setup.arena = static_cast<int>(c.seed % 20);
    config.setup.computer = c.computer;
    config.setup.settings.gameLevel = c.gameLevel;
    config.setup.settings.allBonusAtStart = c.allBonus;
    config.takeEveryBonus = c.takeEveryBonus;
    for (std::size_t i = 0; i < 2; ++i) config.scripts[i] = *ParseInputScript(kDefaultScripts[i]).script;
    return config;
}

std::vector<std::uint64_t> ReadTrace(const std::filesystem::path& path) {
    std::vector<std::uint64_t> hashes;
    std::ifstream in(path);
    std::uint64_t frame = 0;
    std::string hex;
    while (in >> frame >> hex) hashes.push_back(std::stoull(hex, nullptr, 16));
    return hashes;
}

struct Recorded {
    MatchRunResult result;
    std::vector<std::uint64_t> hashes;   // the match's state hash after each frame
};

Recorded Record(const MatchCase& c, const test::TempDir& dir) {
    MatchRunConfig config = Config(c);
    ReplayRecorder recorder;
    MatchTrace trace;
    const auto path = dir / (std::string(c.name) + ".trace");
    trace.Open(path);
    config.trace = &trace;
    config.recorder = &recorder;
    Recorded r{RunMatch(config), {}};
    trace.Close();
    r.hashes = ReadTrace(path);
    return r;
}

ReplayFile ThroughTheFile(const ReplayFile& replay) {
    const std::vector<std::uint8_t> bytes = EncodeReplay(replay);
    ReplayReadResult read = DecodeReplay(bytes);
    EXPECT_TRUE(read.replay) << read.error;
    return read.replay ? *read.replay : ReplayFile{};
}

TEST(ReplayTest, WatchingPlaysEveryMatchFrameForFrame) {
    test::TempDir dir;
    for (const MatchCase& c : kMatches) {
        SCOPED_TRACE(c.name);
        const Recorded match = Record(c, dir);
        ASSERT_TRUE(match.result.finished);
        ASSERT_EQ(match.hashes.size(), match.result.frames);
        ReplayPlayer player(ThroughTheFile(match.result.replay));
        std::size_t firstDifference = match.hashes.size();
        for (std::size_t f = 0; player.Step(); ++f) {
            if (f >= match.hashes.size() || HashMatchState(player.Current()) != match.hashes[f]) {
                firstDifference = f;
                break;
            }
        }
        EXPECT_EQ(firstDifference, match.hashes.size()) << "the replay left the match at this frame";
        EXPECT_TRUE(player.AtEnd());
        EXPECT_TRUE(player.Current().matchOver);
        EXPECT_TRUE(player.MatchesRecording());
        EXPECT_EQ(player.Replay().result.winner, match.result.winner);
    }
}

TEST(ReplayTest, SeekingForwardAndBackLandsOnTheMatchsFrames) {
    test::TempDir dir;
    const MatchCase longMatch{"long", 11, {true, true}, 0, false, {false, false}};
    const Recorded match = Record(longMatch, dir);
    ReplayPlayer player(ThroughTheFile(match.result.replay));
    const std::uint32_t minute2 = player.FrameAtMs(120'000);
    const std::uint32_t at30s = player.FrameAtMs(30'000);
    ASSERT_LT(minute2, match.hashes.size()) << "the match must last past two minutes";
    EXPECT_FALSE(player.SeekTo(minute2));
    EXPECT_EQ(HashMatchState(player.Current()), match.hashes[minute2 - 1]);
    EXPECT_TRUE(player.SeekTo(at30s));
    EXPECT_EQ(player.FramesPlayed(), at30s);
    EXPECT_EQ(HashMatchState(player.Current()), match.hashes[at30s - 1]);
    // And on to the end from there.
    player.SeekTo(match.result.replay.Frames());
    player.Settle();
    EXPECT_TRUE(player.MatchesRecording());
}

// The bytes every kept file holds: a frame's presses are one bit per board and action (board 1's
// LEFT lowest), and each press of an action beyond its first an extra-press event of that frame.
TEST(ReplayTest, AFramesPressesAreWrittenAsItsBitsAndExtraPresses) {
    ReplayRecorder recorder;
    recorder.Begin({});
    recorder.Frame(16, {});
    recorder.Frame(17, {ActionPresses{{1, 0, 0, 2}}, ActionPresses{{0, 3, 1, 0}}});
    const Match match;
    const ReplayFile replay = recorder.Finish(match);
    EXPECT_EQ(replay.deltas, (std::vector<std::uint16_t>{16, 17}));
    EXPECT_EQ(replay.presses, (std::vector<std::uint8_t>{0, 0b0110'1001}));
    std::vector<std::array<std::uint32_t, 3>> extras;   // frame, board, action
    for (const ReplayEvent& e : replay.events)
        if (e.kind == ReplayEventKind::ExtraPress) extras.push_back({e.frame, e.board, e.data[0]});
    EXPECT_EQ(extras, (std::vector<std::array<std::uint32_t, 3>>{{2, 0, 3}, {2, 1, 1}, {2, 1, 1}}));
}

// The tester's keys and a quit change the match from outside the rules: they are kept as what
// they did, so the watched match ends as the played one did.
TEST(ReplayTest, AnEndFromOutsideTheRulesIsKept) {
    MatchRunConfig config = Config(kMatches[1]);
    config.maxFrames = 900;
    ReplayRecorder recorder;
    config.recorder = &recorder;
    MatchRunResult run = RunMatch(config);
    ASSERT_FALSE(run.finished);
    ReplayFile replay = run.replay;
    replay.events.push_back({450, ReplayEventKind::ToggleComputer, 1, {}});
    replay.events.push_back({900, ReplayEventKind::EndNow, 0, {0, 1}});
    std::stable_sort(replay.events.begin(), replay.events.end(), [](const ReplayEvent& a, const ReplayEvent& b) { return a.frame < b.frame; });
    // The events come in by hand after the recording: its hashes no longer hold from frame 450 on.
    replay.checkpoints.clear();
    ReplayPlayer player(ThroughTheFile(replay));
    player.SeekTo(450);
    EXPECT_FALSE(player.Current().Board(2).isComputer) << "as the match traced frame 450";
    player.SeekTo(451);
    EXPECT_TRUE(player.Current().Board(2).isComputer);
    player.SeekTo(900);
    player.Settle();
    EXPECT_TRUE(player.Current().matchOver);
    EXPECT_FALSE(player.Current().Board(1).won);
    EXPECT_TRUE(player.Current().Board(2).won);
}

// A file as the first format wrote it: no rules version after the game version, no checkpoints
// before the checksum.
std::vector<std::uint8_t> AsFirstFormat(const ReplayFile& r) {
    std::vector<std::uint8_t> b = EncodeReplay(r);
    const std::size_t checkpointBytes = 2 + 4 + 4 * r.checkpoints.size();
    b.erase(b.end() - 4 - static_cast<std::ptrdiff_t>(checkpointBytes), b.end());
    b.erase(b.begin() + replay_layout::kRulesVersion, b.begin() + replay_layout::kDate);
    b[replay_layout::kFormat] = 1;
    std::uint32_t h = 2166136261u;
    for (std::uint8_t x : b) h = (h ^ x) * 16777619u;
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(h >> (8 * i)));
    return b;
}

// The watch keeps to the recording: where the rules play the match otherwise than they did when
// it was made (another version's rules; here, presses changed behind the recorded hashes' back),
// the player stops at the next checkpoint and says where, and the end does not claim the same
// result.
TEST(ReplayTest, APlayerStopsWhereTheMatchLeavesTheRecording) {
    test::TempDir dir;
    const Recorded match = Record(kMatches[1], dir);
    const ReplayFile recorded = ThroughTheFile(match.result.replay);
    ASSERT_EQ(recorded.checkpoints.size(), recorded.Frames() / kReplayCheckpointFrames);
    ASSERT_GE(recorded.checkpoints.size(), 3u);

    ReplayFile otherwise = recorded;
    for (std::uint32_t f = 400; f < 700; f += 7) otherwise.presses[f] ^= 0x01;   // board 1's LEFT
    ReplayPlayer player(otherwise);
    player.SeekTo(otherwise.Frames());
    EXPECT_EQ(player.LeftRecordingAt(), 2 * kReplayCheckpointFrames) << "the first checkpoint after frame 400";
    EXPECT_EQ(player.FramesPlayed(), 2 * kReplayCheckpointFrames) << "nothing is played past it";
    EXPECT_TRUE(player.AtEnd());
    EXPECT_FALSE(player.MatchesRecording());
    // Back before it, the match is the recorded one again.
    player.SeekTo(kReplayCheckpointFrames);
    EXPECT_EQ(player.LeftRecordingAt(), 0u);
    EXPECT_EQ(HashMatchState(player.Current()), match.hashes[kReplayCheckpointFrames - 1]);
}

// A file of the first format still plays, frame for frame; its rules are unknown.
TEST(ReplayTest, AFileOfTheFirstFormatStillPlays) {
    test::TempDir dir;
    const Recorded match = Record(kMatches[0], dir);
    const ReplayReadResult read = DecodeReplay(AsFirstFormat(match.result.replay));
    ASSERT_TRUE(read.replay) << read.error;
    EXPECT_EQ(read.replay->rulesVersion, kUnknownRulesVersion);
    EXPECT_TRUE(read.replay->checkpoints.empty());
    ReplayPlayer player(*read.replay);
    player.SeekTo(read.replay->Frames());
    player.Settle();
    EXPECT_TRUE(player.MatchesRecording());
    EXPECT_EQ(HashMatchState(player.Current()), match.hashes.back());
}

ReplayFile SmallReplay() {
    ReplayFile r;
    r.gameVersion = "1.0";
    r.characters = {3, 18};
    r.arena = 19;
    r.seed = 77;
    r.heads[0] = {{1, 2}, {1200, 900}};
    r.deltas = {16, 17, 17, 16, 17, 17, 16, 17, 17, 16, 17, 17, 16, 17, 17, 16, 17, 17, 33, 16, 16};
    r.presses = {0, 0, 1, 0, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0, 0};
    r.events = {{3, ReplayEventKind::ExtraPress, 0, {0}}, {9, ReplayEventKind::ComputerAim, 1, {4, 1, 2, 0xFE}}};
    r.result.winner = 2;
    return r;
}

TEST(ReplayFileTest, WritesAndReadsEveryField) {
    const ReplayFile r = SmallReplay();
    const std::vector<std::uint8_t> bytes = EncodeReplay(r);
    ReplayReadResult read = DecodeReplay(bytes);
    ASSERT_TRUE(read.replay) << read.error;
    EXPECT_EQ(EncodeReplay(*read.replay), bytes);
    EXPECT_EQ(read.replay->deltas, r.deltas);
    EXPECT_EQ(read.replay->presses, r.presses);
    EXPECT_EQ(read.replay->heads[0].durationsMs, r.heads[0].durationsMs);
    EXPECT_EQ(read.replay->LengthMs(), 365u);
}

TEST(ReplayFileTest, BadFilesGiveAClearMessageAndNoReplay) {
    const std::vector<std::uint8_t> good = EncodeReplay(SmallReplay());
    auto withChecksum = [](std::vector<std::uint8_t> b) {
        // A file damaged by hand but with a matching checksum: the values themselves are checked.
        b.resize(b.size() - 4);
        std::uint32_t h = 2166136261u;
        for (std::uint8_t x : b) h = (h ^ x) * 16777619u;
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(h >> (8 * i)));
        return b;
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "not a Zandrel3 replay"});
    cases.push_back({"other magic", {'R', 'I', 'F', 'F', 1, 0, 0, 0, 0, 0}, "not a Zandrel3 replay"});
    auto other = good;
    other[replay_layout::kFormat] = 3;
    cases.push_back({"a later format", other, "format version 3"});
    cases.push_back({"truncated", {good.begin(), good.end() - 9}, "damaged or cut short"});
    auto flipped = good;
    flipped[good.size() / 2] ^= 0x40;
    cases.push_back({"damaged", flipped, "damaged or cut short"});
    auto character = good;
    character[replay_layout::kCharacters + 1] = 19;
    cases.push_back({"character out of range", withChecksum(character), "character 19"});
    auto arena = good;
    arena[replay_layout::kArena] = 20;
    cases.push_back({"arena out of range", withChecksum(arena), "arena 20"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReplayReadResult read = DecodeReplay(c.bytes);
        EXPECT_FALSE(read.replay);
        EXPECT_NE(read.error.find(c.message), std::string::npos) << read.error;
    }
}

} // namespace
} // namespace z3

namespace z3 {
namespace {

// The newest 50 recent replays stay, every kept one stays, and the numbering goes on from what
// the folder holds, so a restart of the game (nothing but the folder is remembered) changes
// nothing of it.
TEST(ReplayFolderTest, KeepsTheNewestFiftyAndEveryKeptOneAcrossRestarts) {
    test::TempDir user;
    ReplayFile r = SmallReplay();
    std::vector<std::filesystem::path> saved;
    for (int i = 0; i < 5; ++i) saved.push_back(*SaveReplay(user.path(), r).path);
    const auto kept = KeepReplay(user.path(), saved[1]);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->filename(), "000002.z3r");
    EXPECT_EQ(KeepReplay(user.path(), *kept), kept) << "keeping a kept replay again changes nothing";
    for (int i = 0; i < 60; ++i) saved.push_back(*SaveReplay(user.path(), r).path);

    const std::vector<ReplayListEntry> list = ListReplays(user.path());
    ASSERT_EQ(list.size(), kRecentReplaysKept + 1);
    EXPECT_EQ(list.front().number, 65u);
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.number > b.number; }));
    EXPECT_EQ(std::count_if(list.begin(), list.end(), [](const auto& e) { return e.kept; }), 1);
    EXPECT_TRUE(list.back().kept);
    EXPECT_EQ(list.back().number, 2u);
    EXPECT_EQ(list[kRecentReplaysKept - 1].number, 16u) << "the oldest recent one left is the 50th newest";
    for (const ReplayListEntry& e : list) EXPECT_TRUE(e.replay) << e.error;

    // A damaged file is listed with its reason, and the numbering goes on past it.
    std::ofstream(user.path() / "Replays" / "000066.z3r") << "Z3RP garbage";
    const std::vector<ReplayListEntry> again = ListReplays(user.path());
    EXPECT_FALSE(again.front().replay);
    EXPECT_FALSE(again.front().error.empty());
    EXPECT_EQ(SaveReplay(user.path(), r).path->filename(), "000067.z3r");
}

// ---- Watching in the match scene ----

// What the scene shows after a frame: the camera (with its shakes), the intro's end and the boards'
// fade, and every object of the layers and sprite of the boards with its place, turn, frame and
// opacity.
struct SceneLook {
    std::array<float, 16> view{}, shownView{};
    bool introDone = false;
    std::array<int, 2> shown{};
    std::vector<std::int64_t> objects;
    bool operator==(const SceneLook&) const = default;
};

void AddObject(std::vector<std::int64_t>& out, const ScreenObject& o) {
    for (std::int64_t v : {std::int64_t{o.visible}, std::int64_t{o.posX.current}, std::int64_t{o.posY.current},
                           std::int64_t{o.posZ.current}, std::int64_t{o.rotZ.current}, std::int64_t{o.scale.current},
                           std::int64_t{o.opacity.current}, std::int64_t{o.image.frame}})
        out.push_back(v);
}

SceneLook LookOfScene() {
    SceneLook look;
    std::memcpy(look.view.data(), &g_sceneCamera.view[0][0], sizeof look.view);
    std::memcpy(look.shownView.data(), &g_sceneCamera.appliedView[0][0], sizeof look.shownView);
    look.introDone = g_matchIntro.done;
    for (ObjectLayer* layer : {&g_layers.main, &g_layers.overlay})
        for (std::size_t i = 0; i < layer->size(); ++i) AddObject(look.objects, *layer->GetAt(i));
    for (std::size_t b = 0; b < 2; ++b) {
        const BoardView* view = CurrentMatchScene().boards[b];
        if (!view) continue;
        look.shown[b] = view->shown;
        for (const SpritePool* pool : {&view->Back(), &view->Clipped(), &view->Choosers(), &view->Front()})
            for (std::size_t i = 0; i < pool->Used(); ++i) AddObject(look.objects, pool->At(i));
    }
    return look;
}

class WatchedMatchTest : public ::testing::Test {
protected:
    static constexpr std::uint32_t kScreenMs = 16;
    static constexpr std::uint32_t kFrames = 1300;   // past the camera's flight and "PLAY!"

    static void SetUpTestSuite() {
        MatchRunConfig config = Config(kMatches[0]);
        config.maxFrames = kFrames;
        ReplayRecorder recorder;
        config.recorder = &recorder;
        replay_ = new ReplayFile(RunMatch(config).replay);
        // The scene as the match screen showed it: one frame at a time.
        reference_ = new std::vector<SceneLook>;
        Watch watch;
        watch.hooks.framePlayed = [](const ReplayPlayer&) { reference_->push_back(LookOfScene()); };
        watch.Start();
        reference_->push_back(LookOfScene());
        while (!watch.match->Player().AtEnd()) watch.match->PlayOn(kScreenMs, 1, 1, 64);
    }
    static void TearDownTestSuite() {
        delete replay_;
        delete reference_;
    }

    // A watch of the recorded match in a scene of its own, on the null backend.
    struct Watch {
        WatchedMatch::Hooks hooks;
        std::unique_ptr<WatchedMatch> match;
        std::unique_ptr<HeadlessScene> scene;
        void Start() {
            LocalRandom.Seed(9);   // the shakes' jitter
            match = std::make_unique<WatchedMatch>(*replay_, nullptr, hooks);
            scene = std::make_unique<HeadlessScene>(match->Player().Current());
        }
    };

    static ReplayFile* replay_;
    static std::vector<SceneLook>* reference_;   // [f]: after f frames
};
ReplayFile* WatchedMatchTest::replay_ = nullptr;
std::vector<SceneLook>* WatchedMatchTest::reference_ = nullptr;

// At 4x the camera flies in over the same match frames as at 1x, and everything else the scene
// shows keeps the match's time; at 1/4x nothing runs ahead of the match; paused, nothing moves.
TEST_F(WatchedMatchTest, TheSceneRunsOnTheMatchsTimeAtEverySpeed) {
    struct SpeedCase {
        std::uint32_t num, den;
        std::uint32_t frames;
    };
    for (const SpeedCase& speed : {SpeedCase{4, 1, kFrames}, SpeedCase{8, 1, kFrames}, SpeedCase{1, 4, 400}}) {
        SCOPED_TRACE(std::to_string(speed.num) + "/" + std::to_string(speed.den));
        std::uint32_t firstDifference = 0;
        Watch watch;
        watch.hooks.framePlayed = [&](const ReplayPlayer& p) {
            if (!firstDifference && !(LookOfScene() == (*reference_)[p.FramesPlayed()])) firstDifference = p.FramesPlayed();
        };
        watch.Start();
        const ReplayPlayer& p = watch.match->Player();
        while (p.FramesPlayed() < speed.frames && !p.AtEnd()) {
            g_clock.frameDelta = kScreenMs;
            watch.match->PlayOn(kScreenMs, speed.num, speed.den, 64);
            ASSERT_EQ(g_clock.frameDelta, kScreenMs) << "the screen's own time is left as it was";
            if (p.FramesPlayed() == 700 && !watch.match->paused) {
                watch.match->paused = true;
                const SceneLook still = LookOfScene();
                for (int i = 0; i < 30; ++i) watch.match->PlayOn(kScreenMs, speed.num, speed.den, 64);
                EXPECT_EQ(p.FramesPlayed(), 700u);
                EXPECT_TRUE(LookOfScene() == still) << "something moved while paused";
                watch.match->paused = false;
            }
        }
        EXPECT_EQ(firstDifference, 0u) << "the scene left the match's at this frame";
    }
    ASSERT_TRUE(reference_->back().introDone) << "the match must last past the camera's flight";
    ASSERT_EQ(reference_->back().shown, (std::array<int, 2>{100, 100}));
}

// After a seek the scene stands where the match's stood at that frame: mid-flight exactly so,
// later with the camera settled and the boards shown, and back at the start as it began.
TEST_F(WatchedMatchTest, ASeekLeavesTheSceneWhereTheMatchsStoodAtThatFrame) {
    Watch watch;
    watch.Start();
    const std::uint32_t flying = 150, late = kFrames - 100, early = 60;
    ASSERT_FALSE((*reference_)[flying].introDone);
    watch.match->SeekTo(flying);
    EXPECT_TRUE(LookOfScene() == (*reference_)[flying]) << "seeking into the camera's flight";
    watch.match->SeekTo(late);
    const SceneLook settled = LookOfScene();
    EXPECT_EQ(settled.view, (*reference_)[late].view) << "the camera stands where the match's did";
    EXPECT_TRUE(settled.introDone);
    EXPECT_EQ(settled.shown, (std::array<int, 2>{100, 100}));
    watch.match->SeekTo(early);
    EXPECT_TRUE(LookOfScene() == (*reference_)[early]) << "seeking back into the intro plays it again";
    watch.match->SeekTo(0);
    EXPECT_TRUE(LookOfScene() == (*reference_)[0]) << "back at the start, as the scene began";
    watch.match->PlayOn(kScreenMs, 1, 1, 64);
    EXPECT_TRUE(LookOfScene() == (*reference_)[1]);
}

} // namespace
} // namespace z3
