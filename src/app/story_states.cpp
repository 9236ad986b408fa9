// The stories of the one-player tournament and the final stories, and the credits.
#include "app/cycle_steps.h"
#include "app/screen_steps.h"
#include <algorithm>

#include "core/frame_clock.h"
#include "core/game_state.h"
#include "data/settings_file.h"
#include "frontend/credits.h"
#include "frontend/info_panel.h"
#include "gfx/screen_layers.h"
#include "input/input_system.h"
#include "presentation/story_screen.h"
#include "sound/sound_system.h"

namespace z3 {

namespace {

// Both story states share this flag. Only one of them runs at a time, and StoryFrame clears it on
// leaving.
bool storyFirst = false;
bool creditsFirst = false;
bool creditsNextFirst = false;
constexpr std::uint32_t kStoryMinimumMs = 2000;
constexpr int kStoryMusic = 26;
constexpr int kCreditsMusic = 17;

// Keeps the index inside the per-stage arrays: a negative stage gives the first one, and a stage
// equal to kTournamentStageCount gives the last.
std::size_t CurrentStage() {
    return static_cast<std::size_t>(std::clamp(g_game.TournamentStage, 0, kTournamentStageCount - 1));
}

// Stories and credits pages are built alike: no cursor, the page between camera and info panel.
void BuildPageScreen(void (*buildPage)()) {
    ArmMenuKeys();
    ResetMouseArea();
    SeedBothGenerators();
    ResetScreenResult();
    LoadScreenFonts();
    CreateCameraLayer();
    buildPage();
    BuildInfoPanel();
}

// buildText is a plain function pointer, so the callers' lambdas capture nothing and read the
// stage or story kind from g_game when they run.
void EnterStory(FlowController& flow, void (*buildText)(), FlowState next) {
    BuildPageScreen(buildText);
    RandomScreenFadeIn(flow);
    PlayMusicTrack(kStoryMusic);
    flow.current = next;
}

// Both story states: the text flies in, then waits; a key after two seconds leaves.
void StoryFrame(FlowController& flow, FlowState self, FlowState fadeOut, FlowState after) {
    BeginScreenFrame(storyFirst, true);
    if (g_layers.camera) g_layers.camera->Update();
    InfoPanelStep();
    g_layers.main.Update();
    g_layers.overlay.Update();
    if (g_layers.overlay.AllFinished()) g_layers.overlay.SwitchToExit();
    TransitionStep();
    EndScreenFrame(DrawList::D4);
    if (flow.current != self) return;

    const KeyCode key = g_input.AnyKey(true);
    if (!key) return;
    // The key is taken before the time is checked, so an early press is lost: one at 1500 ms does
    // not leave the story at 2000 ms, and the player must press again.
    g_input.Take(key);
    if (ClockNow() - g_game.stateTimer < kStoryMinimumMs) return;
    storyFirst = false;
    flow.current = fadeOut;
    flow.afterTransition = after;
}

void BuildCreditsScreen() {
    BuildPageScreen([] { BuildCreditsPage(g_game.creditsPage); });
}

// A credits frame; false when the flow moved on during it.
bool CreditsFrame(FlowController& flow, FlowState self, bool& firstFrameDone, DrawList list) {
    // Untimed, so the first frame of a page leaves the state timer alone.
    BeginScreenFrame(firstFrameDone);
    if (g_layers.camera) g_layers.camera->Update();
    InfoPanelStep();
    g_layers.main.Update();
    g_layers.overlay.Update();
    TransitionStep();
    EndScreenFrame(list);
    return flow.current == self;
}

} // namespace

void StageStoryEnterState(FlowController& flow) {
    g_game.stageSeen[CurrentStage()] = true;
    // The story is chosen by the same stageOpponent table from which SetupEnterState then takes
    // the opponent.
    EnterStory(flow, [] { BuildStageStory(g_game.stageOpponent[CurrentStage()]); }, &StageStoryState);
}

void StageStoryState(FlowController& flow) {
    StoryFrame(flow, &StageStoryState, &StoryFadeOutState, &StoryToSetupStep);
}

// Stage stories and the credits both leave through here. Whoever sends the flow here sets
// afterTransition, which decides between player selection and the title menu.
void StoryFadeOutState(FlowController& flow) { StartFadeOut(flow, 11, &FadeState); }

// The music module is not stopped here, since SetupEnterState starts its own track.
void StoryToSetupStep(FlowController& flow) {
    TearDownScreen({.overlay = true});
    flow.current = &SetupEnterState;
}

void FinalStoryEnterState(FlowController& flow) {
    // NextMatchState sets the kind before coming here: 0 in the one-player tournament, 1 or 2 in
    // the two-player one.
    EnterStory(flow, [] { BuildFinalStory(g_game.finalStoryKind); }, &FinalStoryState);
}

void FinalStoryState(FlowController& flow) {
    StoryFrame(flow, &FinalStoryState, &FinalStoryFadeOutState, &FinalStoryToMenuStep);
}

void FinalStoryFadeOutState(FlowController& flow) { StartFadeOut(flow, 10, &FadeState); }

void FinalStoryToMenuStep(FlowController& flow) {
    TearDownScreen({.overlay = true, .musicModule = true});
    HighScoreCheck();
    flow.current = &MenuEnterState;
}

void CreditsEnterState(FlowController& flow) {
    // Read once on entry, because CreditsToMenuStep sets TournamentCompleted at the end. A first
    // viewing therefore keeps false through all its pages.
    g_game.creditsAllSeen = g_settings.TournamentCompleted != 0;
    g_game.creditsPage = 0;
    BuildCreditsScreen();
    RandomScreenFadeIn(flow);
    PlayMusicTrack(kCreditsMusic);
    g_game.stateTimer = ClockNow();
    flow.current = &CreditsState;
}

void CreditsState(FlowController& flow) {
    if (!CreditsFrame(flow, &CreditsState, creditsFirst, DrawList::D4)) return;
    // Taken and cleared together, so an answer acts once: 4 leaves the credits, 5 turns the page.
    const std::uint32_t code = ScreenResult;
    ScreenResult = 0;
    if (code == 4) {
        creditsFirst = false;
        flow.current = &StoryFadeOutState;
        flow.afterTransition = &CreditsToMenuStep;
    } else if (code == 5) {
        // Only starts the objects leaving. CreditsNextPageState keeps drawing them until both
        // layers have finished, and then changes the page.
        g_layers.main.SwitchToExit();
        g_layers.overlay.SwitchToExit();
        creditsFirst = false;
        flow.current = &CreditsNextPageState;
    }
}

void CreditsNextPageState(FlowController& flow) {
    if (!CreditsFrame(flow, &CreditsNextPageState, creditsNextFirst, DrawList::D9)) return;
    if (!g_layers.main.AllFinished() || !g_layers.overlay.AllFinished()) return;

    // The snapshot has to come before the teardown, while the old page's layers still exist.
    CaptureSnapshot(flow);
    TearDownScreen({.overlay = true});
    // The page number must change before the build, which reads it from g_game.
    g_game.creditsPage = CreditsPageAfter(g_game.creditsPage, g_game.creditsAllSeen);
    BuildCreditsScreen();
    RandomScreenFadeIn(flow);
    creditsNextFirst = false;
    flow.current = &CreditsState;
}

void CreditsToMenuStep(FlowController& flow) {
    TearDownScreen({.overlay = true});
    g_sound.stopMusic();
    // From level 2 up the extra arena is unlocked, and SetupEnterState then counts 20 arenas
    // instead of 19 outside network games.
    if (g_game.options.gameLevel >= 2) g_settings.ExtraArenaUnlocked = 1;
    g_settings.TournamentCompleted = 1;
    HighScoreCheck();
    flow.current = &MenuEnterState;
}

} // namespace z3
