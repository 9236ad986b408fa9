// The watch screen: a kept match played again in the match scene, with the bar of its time, its
// speed and its keys; and the keeping of every match played in Replays/.
#include "app/replay_states.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>

#include "app/command_line.h"
#include "app/flow_controller.h"
#include "app/game_trace.h"
#include "app/run_options.h"
#include "app/screen_steps.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "data/game_tables.h"
#include "data/settings_file.h"
#include "frontend/info_panel.h"
#include "gfx/filter_table.h"
#include "gfx/mesh.h"
#include "gfx/screen_layers.h"
#include "gfx/text_mesh.h"
#include "gfx/text_object.h"
#include "gfx/texture_bank.h"
#include "input/input_system.h"
#include "input/pad_menu.h"
#include "input/key_code.h"
#include "match/replay/replay_folder.h"
#include "match/replay/replay_player.h"
#include "match/replay/watched_match.h"
#include "match/rules/final_score.h"
#include "match/rules/state_hash.h"
#include "match/scene/match_scene.h"
#include "match/scene/match_wiring.h"
#include "sound/sound_system.h"

namespace z3 {

namespace {

// ---- Keeping every match ----

ReplayRecorder g_recorder;
std::optional<std::filesystem::path> g_lastReplay;   // the file of the match just played
std::string g_lastSaveError;                         // why it could not be kept, for the results

std::string GameVersion() {
    std::string v = VersionText();
    v.erase(std::remove(v.begin(), v.end(), '\n'), v.end());
    const std::size_t space = v.rfind(' ');
    return space == std::string::npos ? v : v.substr(space + 1);
}

// ---- Watching ----

// The speeds UP and DOWN step through, as a fraction of real time.
struct Speed {
    std::uint32_t num, den;
    const char* label;
};
constexpr std::array<Speed, 6> kSpeeds{{{1, 4, "1/4x"}, {1, 2, "1/2x"}, {1, 1, "1x"}, {2, 1, "2x"}, {4, 1, "4x"}, {8, 1, "8x"}}};
constexpr std::size_t kNormalSpeed = 2;
constexpr std::uint64_t kSeekMs = 10'000;
// At 8x a display frame plays about eight match frames; a long display frame never plays more
// than this at once, so the screen keeps up.
constexpr int kMostFramesAtOnce = 64;
// The bar lies on a strip of its own along the screen's bottom edge, below the boards' frames and
// over the corner decoration. Its letters are narrowed, never flattened much: "FONT-3" squeezed
// in height loses the middle strokes of E and F at a 640 x 480 window.
constexpr int kBarY = 471;
constexpr int kStripTop = 462;
constexpr std::uint32_t kStripColour = 0xE0050814u;
constexpr const char* kStrip = "REPLAY-BAR-STRIP";
constexpr std::int32_t kStatusX = 8, kKeysX = 628;
constexpr std::int32_t kStatusScaleX = 52, kKeysScaleX = 52, kBarScaleY = 72;
constexpr std::uint32_t kBarColour = 0xFFE8E8FFu;
constexpr std::uint32_t kKeptColour = 0xFFFFD860u;
constexpr std::uint32_t kKeptStripColour = 0xE0261C04u;   // a kept match's strip is gold-brown
// After the last frame a watch that returns by itself holds the end for this long.
constexpr std::uint32_t kEndHoldMs = 2500;
// Long enough to read why the watch ended early.
constexpr std::uint32_t kPartedHoldMs = 6000;
constexpr KeyCode kKeepKey = 37;   // "K"

struct Watch {
    std::unique_ptr<WatchedMatch> match;
    std::filesystem::path file;
    bool kept = false;
    WatchReturn after = WatchReturn::TitleMenu;
    std::size_t speed = kNormalSpeed;
    std::uint32_t endHeldMs = 0;
    bool endChecked = false;   // the end was reached by playing and compared with the recording
    std::array<TextObject*, 2> status{};   // shadow, text
    std::array<TextObject*, 2> keys{};
    ScreenObject* strip = nullptr;          // the bar's backing
    std::uint32_t meshNumber = 0;
};

std::optional<ReplayFile> g_pendingWatch;
std::filesystem::path g_pendingFile;
bool g_pendingKept = false;
WatchReturn g_pendingReturn = WatchReturn::TitleMenu;
bool g_returnToPage = false;
Watch g_watch;
bool watchFirst = false;

std::string Clock(std::uint64_t ms) {
    char text[16];
    const std::uint64_t s = ms / 1000;
    std::snprintf(text, sizeof text, "%u:%02u", static_cast<unsigned>(s / 60), static_cast<unsigned>(s % 60));
    return text;
}

// The bar: where the match stands and how fast it plays on the left, the keys on the right.
std::string StatusText() {
    const ReplayPlayer& p = g_watch.match->Player();
    std::string text = Clock(p.ElapsedMs()) + " / " + Clock(p.Replay().LengthMs()) + "  ";
    text += p.AtEnd() ? "END" : g_watch.match->paused ? "PAUSED" : kSpeeds[g_watch.speed].label;
    return text;
}
std::string KeysText() {
    // A match the rules play otherwise than recorded is not the match that was played: the watch
    // stops where it parts from the recording and says so in place of the keys.
    const ReplayPlayer& p = g_watch.match->Player();
    if (p.LeftRecordingAt() != 0) return "From here this version plays another match: watch ended";
    if (p.AtEnd() && g_watch.endChecked && !p.MatchesRecording()) return "This version ends the match otherwise than recorded";
    return std::string("SPACE pause  <> 10s  UP DN speed  K ") + (g_watch.kept ? "KEPT" : "keep") + "  ESC back";
}

void BarStays(ScreenObject&) {}

// "FONT-3" letters are 16 pixels apart before scaling; a right-aligned text ends at x.
TextObject* AddBarText(const std::string& text, std::int32_t x, std::int32_t y, std::int32_t scale, bool right,
                       std::uint32_t colour) {
    if (right) x -= static_cast<std::int32_t>(text.size()) * 16 * scale / 100;
    auto* t = g_layers.overlay.Make<TextObject>();
    t->screenSpace = true;
    t->SetFont("FONT-3");
    t->SetMeshName("REPLAY-BAR" + std::to_string(g_watch.meshNumber++));
    CreateTextMesh(t->meshName, "FONT-3");
    t->centreY = true;
    t->Place(x, y);
    t->separateScale = true;
    t->scale.Set(scale);
    t->scaleY.Set(kBarScaleY);
    t->colour = colour;
    t->colourMode = 3;
    t->SetText(text);
    // The overlay lets go of objects without a behaviour; the bar stays while the screen lasts.
    t->behaviour = &BarStays;
    return t;
}

void RefreshBar();

void BuildBar() {
    if (!FindSpriteGroup(kStrip) && CreateQuadMesh(kStrip, 680.0f, static_cast<float>(480 - kStripTop), 0xFFFFFFFFu))
        RegisterSpriteGroup(kStrip, kStrip, 1, 0);
    ScreenObject* strip = g_layers.overlay.Make();
    strip->screenSpace = true;
    strip->SetImage(kStrip);
    strip->Place(-20, kStripTop);
    strip->colourMode = 3;
    strip->behaviour = &BarStays;
    g_watch.strip = strip;
    const std::uint32_t colour = g_watch.kept ? kKeptColour : kBarColour;
    g_watch.status = {AddBarText(StatusText(), kStatusX + 1, kBarY + 1, kStatusScaleX, false, 0xFF000000u),
                      AddBarText(StatusText(), kStatusX, kBarY, kStatusScaleX, false, colour)};
    g_watch.keys = {AddBarText(KeysText(), kKeysX + 1, kBarY + 1, kKeysScaleX, true, 0xFF000000u),
                    AddBarText(KeysText(), kKeysX, kBarY, kKeysScaleX, true, colour)};
    RefreshBar();
}

void RefreshBar() {
    for (TextObject* t : g_watch.status) t->SetText(StatusText());
    for (TextObject* t : g_watch.keys) t->SetText(KeysText());
    const std::uint32_t colour = g_watch.kept ? kKeptColour : kBarColour;
    g_watch.status[1]->colour = g_watch.keys[1]->colour = colour;
    if (g_watch.strip) g_watch.strip->colour = g_watch.kept ? kKeptStripColour : kStripColour;
}

void Seek(std::int64_t byMs) {
    const ReplayPlayer& p = g_watch.match->Player();
    const std::int64_t now = static_cast<std::int64_t>(p.ElapsedMs());
    const std::uint64_t target = static_cast<std::uint64_t>(std::max<std::int64_t>(0, now + byMs));
    g_watch.match->SeekTo(p.FrameAtMs(target));
    g_trace.Line(g_framesRun, "watch seek frame " + std::to_string(p.FramesPlayed()) + " hash " +
                                  std::to_string(HashMatchState(p.Current())));
}

void KeepWatched() {
    if (g_watch.kept || g_watch.file.empty()) return;
    if (auto kept = KeepReplay(g_run.userDir, g_watch.file)) {
        if (g_lastReplay && *g_lastReplay == g_watch.file) g_lastReplay = *kept;
        g_watch.file = *kept;
        g_watch.kept = true;
        g_sound.playEffectCentred(13);
        g_trace.Line(g_framesRun, "watch kept " + kept->filename().string());
    }
}

bool Taken(KeyCode key) {
    if (!g_input.IsPressed(key)) return false;
    g_input.Take(key);
    return true;
}

void PlayOn(std::uint32_t displayMs) {
    const ReplayPlayer& p = g_watch.match->Player();
    if (p.AtEnd()) return;
    const Speed& s = kSpeeds[g_watch.speed];
    g_watch.match->PlayOn(displayMs, s.num, s.den, kMostFramesAtOnce);
    if (!p.AtEnd()) return;
    g_watch.endChecked = true;
    if (p.LeftRecordingAt() != 0) g_trace.Line(g_framesRun, "watch left the recording at frame " + std::to_string(p.LeftRecordingAt()));
    g_trace.Line(g_framesRun, std::string("watch end ") + (p.MatchesRecording() ? "same" : "differs"));
}

void LeaveWatch(FlowController& flow) {
    watchFirst = false;
    flow.current = &MatchFadeOutState;
    flow.afterTransition = g_watch.after == WatchReturn::Results ? &WatchToResultsStep : &WatchToMenuStep;
}

void WatchTeardown() {
    DestroyMatchScene();
    TearDownScreen({.overlay = true, .stopMusic = true});
    g_watch.match.reset();
    g_watch.status = {};
    g_watch.keys = {};
    g_watch.strip = nullptr;
}

bool StartWatching(ReplayFile replay, const std::filesystem::path& file, bool kept, WatchReturn after) {
    g_pendingWatch = std::move(replay);
    g_pendingFile = file;
    g_pendingKept = kept;
    g_pendingReturn = after;
    return true;
}

} // namespace

void ReplayMatchBegins(const MatchSetup& setup, std::uint32_t seed) {
    g_lastReplay.reset();
    g_lastSaveError.clear();
    // A demo match is kept only when the player asked for it.
    if (g_settings.DemoMode && !g_settings.replayDemos) {
        g_recorder.Cancel();
        return;
    }
    ReplayFile header = ReplayHeaderFor(setup, seed);
    header.gameVersion = GameVersion();
    header.date = static_cast<std::uint64_t>(std::time(nullptr));
    header.gameType = static_cast<std::uint8_t>(std::clamp(g_game.GameMode, 0, 3));
    header.demo = g_settings.DemoMode;
    g_recorder.Begin(std::move(header));
}

void ReplayMatchFrame(std::uint32_t delta, const std::array<ActionPresses, 2>& presses) { g_recorder.Frame(delta, presses); }

void ReplayAfterFrame(const Match& match) { g_recorder.AfterFrame(match); }

void ReplayFrameHash(std::uint64_t hash) { g_recorder.FrameHash(hash); }

void ReplayComputerToggled(int playerNumber, std::uint32_t afterFrame) { g_recorder.ToggleComputer(playerNumber, afterFrame); }

void ReplayMatchEnds(const Match& match) {
    if (!g_recorder.Recording()) return;
    const ReplayFile replay = g_recorder.Finish(match);
    const ReplaySaveResult saved = SaveReplay(g_run.userDir, replay);
    g_lastReplay = saved.path;
    if (g_lastReplay) {
        g_trace.Line(g_framesRun, "replay saved " + g_lastReplay->filename().string());
    } else {
        g_lastSaveError = saved.error;
        g_trace.Line(g_framesRun, "replay not saved " + saved.error);
        std::fprintf(stderr, "zandrel3: could not write the replay of this match: %s\n", saved.detail.c_str());
    }
}

bool LastMatchReplayed() { return g_lastReplay.has_value(); }

std::string LastReplaySaveError() { return g_lastSaveError; }

bool WatchLastMatch() {
    if (!g_lastReplay) return false;
    std::string error;
    return WatchFile(*g_lastReplay, WatchReturn::Results, error);
}

bool WatchFile(const std::filesystem::path& path, WatchReturn after, std::string& error) {
    ReplayReadResult read = ReadReplayFile(path);
    if (!read.replay) {
        error = read.error;
        return false;
    }
    const bool kept = path.parent_path().filename() == "Kept";
    return StartWatching(std::move(*read.replay), path, kept, after);
}

bool ReturnToReplaysPage() {
    const bool page = g_returnToPage;
    g_returnToPage = false;
    return page;
}

bool WatchPending() { return g_pendingWatch.has_value(); }

void WatchEnterState(FlowController& flow) {
    flow.current = &WatchState;
    if (!g_pendingWatch) {
        flow.current = &MenuEnterState;
        return;
    }
    ArmMenuKeys();
    ResetMouseArea();
    ResetScreenResult();
    LoadScreenFonts();
    g_watch = Watch{};
    g_watch.file = g_pendingFile;
    g_watch.kept = g_pendingKept;
    g_watch.after = g_pendingReturn;
    WatchedMatch::Hooks hooks;
    hooks.sceneRebuilt = &BuildBar;
    hooks.framePlayed = [](const ReplayPlayer& p) { g_trace.MatchFrame(p.FramesPlayed(), HashMatchState(p.Current())); };
    g_watch.match = std::make_unique<WatchedMatch>(std::move(*g_pendingWatch), &InstallSoundHooks, std::move(hooks));
    g_pendingWatch.reset();
    const ReplayFile& r = g_watch.match->Player().Replay();
    const std::string filter = g_tables.filterTableName[r.arena];
    LoadFilterTable(g_arenaFilter, filter.empty() ? std::string() : "TEXTE/" + filter);
    g_trace.Line(g_framesRun, "watch seed " + std::to_string(r.seed) + " arena " + std::to_string(r.arena) + " characters " +
                                  std::to_string(r.characters[0]) + " " + std::to_string(r.characters[1]) + " frames " +
                                  std::to_string(r.Frames()));
    CreateMatchScene(g_watch.match->Player().Current());
    BuildBar();
    CreateScreenLayers(false);
    RandomScreenFadeIn(flow);
    PlayMusicTrack(ArenaMusic[r.arena]);
}

// The scene plays with the watched match's frames (WatchedMatch): only the bar and the screen's
// fades run on the screen's time.
void WatchState(FlowController& flow) {
    BeginScreenFrame(watchFirst);
    // F1 shows and hides the information bar here as on every screen.
    InfoPanelStep();
    if (Taken(keys::Escape)) {
        LeaveWatch(flow);
    } else {
        // A pad: A pauses, LB and RB (or left and right) seek, up and down change the speed, Y
        // keeps; B is ESCAPE (input/pad_menu.h).
        const auto pad = [](PadControl c) { return g_padMenu.Pressed(c); };
        if (Taken(keys::Space) || pad(PadControl::A)) g_watch.match->paused = !g_watch.match->paused;
        if ((Taken(keys::Up) || pad(PadControl::Up)) && g_watch.speed + 1 < kSpeeds.size()) ++g_watch.speed;
        if ((Taken(keys::Down) || pad(PadControl::Down)) && g_watch.speed > 0) --g_watch.speed;
        if (Taken(keys::Left) || pad(PadControl::Left) || pad(PadControl::LB)) Seek(-static_cast<std::int64_t>(kSeekMs));
        if (Taken(keys::Right) || pad(PadControl::Right) || pad(PadControl::RB)) Seek(static_cast<std::int64_t>(kSeekMs));
        if (Taken(kKeepKey) || pad(PadControl::Y)) KeepWatched();
        PlayOn(g_clock.frameDelta);
    }
    RefreshBar();
    TransitionStep();
    EndScreenFrame(DrawList::D4);
    if (flow.current != &WatchState) return;
    // Watching from the results waits on the last frame for ESCAPE; otherwise the end returns.
    if (g_watch.match->Player().AtEnd() && g_watch.after != WatchReturn::Results) {
        g_watch.endHeldMs += g_clock.frameDelta;
        const bool parted = !g_watch.match->Player().MatchesRecording();
        if (g_watch.endHeldMs >= (parted ? kPartedHoldMs : kEndHoldMs)) LeaveWatch(flow);
    }
}

void WatchToResultsStep(FlowController& flow) {
    WatchTeardown();
    g_game.ResultPending = true;
    flow.current = &VersusEnterState;
}

void WatchToMenuStep(FlowController& flow) {
    g_returnToPage = g_watch.after == WatchReturn::ReplaysPage;
    WatchTeardown();
    flow.current = &MenuEnterState;
}

} // namespace z3
