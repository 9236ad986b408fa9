// Player selection: its build, its frames, the exit menu over it, and where it leads.
#include "app/cycle_steps.h"
#include "app/screen_steps.h"
#include "core/game_state.h"
#include "data/settings_file.h"
#include "frontend/exit_menu.h"
#include "frontend/player_selection.h"
#include "gfx/screen_layers.h"
#include "input/input_system.h"
#include "input/key_code.h"
#include "net/net_flow.h"

namespace z3 {

namespace {

bool setupFirst = false;
bool setupPausedFirst = false;
constexpr int kSelectionMusic = 13;

bool JoiningSideLostPeer() { return g_game.NetClient && !NetPeerConnected(); }

void LeaveTo(FlowController& flow, FlowState step, bool& firstFlag) {
    firstFlag = false;
    flow.current = &ScreenFadeOutState;
    flow.afterTransition = step;
}

// LMENU and RMENU: not latched, so their current event is whether they are held.
constexpr KeyCode kLeftAlt = 56;
constexpr KeyCode kRightAlt = 90;
bool AltHeld() { return g_input.IsPressed(kLeftAlt) || g_input.IsPressed(kRightAlt); }

void SetupTeardown() { TearDownScreen({.musicModule = true}); }

} // namespace

void SetupEnterState(FlowController& flow) {
    if (g_game.GameMode == kOnePlayerTournament) {
        const int opponent = g_game.stageOpponent[static_cast<std::size_t>(g_game.TournamentStage)];
        g_game.character[1] = opponent;
        g_game.arena = opponent;
    }
    // The extra arena is the host's to offer in a network game: the session set the count when
    // the game started.
    if (!g_game.NetGame) g_game.arenaCount = g_settings.ExtraArenaUnlocked ? 20 : 19;
    if (g_game.NetGame) NetResetEvents();
    ArmMenuKeys();
    if (g_settings.DemoMode) CreateDemoController(true);
    ResetMouseArea();
    SeedBothGenerators();
    ResetScreenResult();
    LoadScreenFonts();
    BuildPlayerSelection();
    CreateScreenLayers(true);
    RandomScreenFadeIn(flow);
    PlayMusicTrack(kSelectionMusic);
    flow.current = &SetupState;
}

void SetupState(FlowController& flow) {
    if (!SelectionFrame(flow, &SetupState, setupFirst)) return;
    DemoRequestsToResult();
    const std::uint32_t code = ScreenResult;
    ScreenResult = 0;
    if (code == 0 && g_input.IsPressed(keys::Escape)) {
        g_input.Take(keys::Escape);
        OpenExitMenu(ExitMenuKind::Setup);
        setupFirst = false;
        flow.current = &SetupPausedState;
    } else if (code == 1) {
        LeaveTo(flow, &SetupToVersusStep, setupFirst);
    } else if (code == 3 || JoiningSideLostPeer()) {
        LeaveTo(flow, &SetupToMenuStep, setupFirst);
    }
}

void SetupPausedState(FlowController& flow) {
    std::uint32_t code = 0;
    if (!PausedFrame(flow, &SetupPausedState, setupPausedFirst, DrawList::D2, code)) return;
    if (code == 3) {
        if (g_game.NetGame) NetSendQuit();
        LeaveTo(flow, &SetupToMenuStep, setupPausedFirst);
    } else if (code == 2) {
        g_layers.pauseMenu.reset();
        setupPausedFirst = false;
        flow.current = &SetupState;
    } else if (JoiningSideLostPeer()) {
        LeaveTo(flow, &SetupToMenuStep, setupPausedFirst);
    }
}

void SetupToVersusStep(FlowController& flow) {
    SetupTeardown();
    g_game.ResultPending = false;
    // A quick way to the credits for whoever tests the game.
    const bool marker = g_settings.DeveloperMarker || g_settings.TesterMarker;
    flow.current = marker && AltHeld() ? &CreditsEnterState : &VersusEnterState;
}

void SetupToMenuStep(FlowController& flow) {
    SetupTeardown();
    HighScoreCheck();
    flow.current = &MenuEnterState;
}

} // namespace z3
