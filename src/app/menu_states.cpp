// The title menu: its build, its frame, the main menu codes and the demo key.
#include "app/cycle_steps.h"
#include "app/game_trace.h"
#include "app/replay_states.h"
#include "app/run_options.h"
#include "app/screen_steps.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "data/settings_file.h"
#include "frontend/high_scores.h"
#include "frontend/info_panel.h"
#include "frontend/lobby_page.h"
#include "frontend/menu_pages.h"
#include "frontend/options_pages.h"
#include "frontend/replays_page.h"
#include "gfx/screen_layers.h"
#include "input/input_system.h"
#include "net/net_flow.h"
#include "presentation/title_scene.h"
#include "sound/sound_system.h"

namespace z3 {

namespace {

// False marks the next MenuState frame as the first one of a visit. MenuState hands the flag to
// BeginScreenFrame and puts it back to false when a handled code moves the flow to another state.
bool menuFirst = false;

// The codes the title menu's pages write.
enum MenuCode : std::uint32_t {
    // Zero must stay unused here, because MenuState reads a ScreenResult of 0 as no answer.
    // Several codes can lead to one page: 3, 19, 20 and 23 all show the options, and 7, 11 and 18
    // all return to the title page.
    kCodeOnePlayerPage = 1, kCodeTwoPlayerPage = 2, kCodeOptionsPage = 3, kCodeExit = 4,
    kCodeOnePlayerTournament = 5, kCodeOnePlayerPractice = 6, kCodeReturnA = 7,
    kCodeTwoPlayerPractice = 8, kCodeTwoPlayerTournament = 9, kCodeNetworkPage = 10, kCodeReturnB = 11,
    kCodeNetworkCreated = 12, kCodeNetworkJoined = 13, kCodeLobbyClosed = 14, kCodeGamePage = 15,
    kCodeSoundPage = 16, kCodeHighsPage = 17, kCodeReturnC = 18, kCodeOptionsFromGame = 19,
    kCodeOptionsFromSound = 20, kCodeHighsClosed = 21, kCodeKeysPage = 22, kCodeOptionsFromKeys = 23,
    kCodeDemoContinue = 26, kCodeDemoStop = 27, kCodeLobbyCreate = 28, kCodeLobbyJoin = 29,
    kCodeTwoPlayerFromNetwork = 30, kCodeReplaysPage = 31,
};

constexpr int kDemoStartSound = 17;
constexpr int kNewHighScoreSound = 13; // the fanfare

// Takes a plain function pointer, so a page that needs an argument is passed as a lambda without
// captures, as the high score and lobby pages are. The layer is emptied first so that the old
// page's items don't stay beside the new ones.
void ShowPage(void (*build)()) {
    g_layers.menu.Clear();
    build();
}
void ShowMenuPage(MenuPage page) {
    g_layers.menu.Clear();
    BuildMenuPage(page);
}

// Copies the stored settings into the options of the coming game, turning the numeric switches
// into bools, so any nonzero value counts as on. Network games skip this and read the separate net
// settings instead.
void CopyPendingOptions() {
    g_game.options.gameLevel = g_settings.gameLevel;
    g_game.options.startSpeed = g_settings.startSpeed;
    g_game.options.allBonus = g_settings.allBonus != 0;
    g_game.options.levelLimit = g_settings.levelLimit != 0;
}

void NetworkFlagsOff() { g_game.NetGame = g_game.NetHost = g_game.NetClient = false; }

// Codes 5, 6, 8, 9 and 26: a local game starts with a fresh pairing.
void StartLocalGame(FlowController& flow, int mode, bool human1, bool human2, FlowState next) {
    CopyPendingOptions();
    g_game.playerHuman = {human1, human2};
    g_game.GameMode = mode;
    // Only the one-player tournament resets its progress here; the other modes go straight to the
    // pairing.
    if (mode == kOnePlayerTournament) ResetTournament();
    ResetPairing();
    NetworkFlagsOff();
    // The fade runs first and the real destination waits in afterTransition, which the fade states
    // also read to tell quitting from other exits.
    flow.current = &MenuFadeOutState;
    flow.afterTransition = next;
}

// Codes 12 and 13: the session is up and both players go to player selection.
void StartNetworkGame(FlowController& flow, bool host) {
    g_game.playerHuman = {true, true};
    ResetPairing();
    // The two sides differ only in the second slot: the host leaves it at kNoCharacter, while the
    // joining side starts it at 0 and announces that value once the match is prepared.
    g_game.character = {0, host ? kNoCharacter : 0};
    g_game.NetGame = true;
    g_game.NetHost = host;
    g_game.NetClient = !host;
    g_game.options.gameLevel = g_settings.netGameLevel;
    g_game.options.startSpeed = g_settings.netStartSpeed;
    g_game.options.allBonus = g_settings.netAllBonus != 0;
    g_game.options.levelLimit = g_settings.netLevelLimit != 0;
    NetPrepareMatch();
    if (!host) NetAnnounceCharacter(g_game.character[1]);
    g_game.GameMode = g_settings.netMatchKind ? kTwoPlayerTournament : kTwoPlayerPractice;
    flow.current = &MenuFadeOutState;
    flow.afterTransition = &MenuToSetupStep;
}

void ShowReplaysPage(std::size_t first) {
    g_layers.menu.Clear();
    // The return code given to the page is an ordinary menu code, so leaving the list goes through
    // HandleMenuCode to the title page.
    BuildReplaysPage(g_run.userDir, first, kCodeReturnA);
    g_trace.Line(g_framesRun, "replays page " + std::to_string(ReplaysListed()) + " listed");
}

// A code of the REPLAYS pages; WATCH plays the chosen file, and one that cannot be read after all
// (removed or damaged since the page was built) shows the page again, now saying why.
void AnswerReplays(FlowController& flow, std::uint32_t code) {
    g_layers.menu.Clear();
    ReplaysPageAnswer answer = AnswerReplaysPage(g_run.userDir, code, kCodeReturnA);
    g_trace.Line(g_framesRun, answer.trace);
    std::string error;
    // WatchFile is tried only when the answer names a file, and the flow moves only if it
    // succeeds. On failure the flow stays on the menu, and the chosen code is sent through
    // AnswerReplaysPage a second time to rebuild the page.
    if (answer.watch && WatchFile(*answer.watch, WatchReturn::ReplaysPage, error)) {
        flow.current = &MenuFadeOutState;
        flow.afterTransition = &MenuToWatchStep;
    } else if (answer.watch) {
        g_layers.menu.Clear();
        g_trace.Line(g_framesRun, AnswerReplaysPage(g_run.userDir, kReplayChosenCode, kCodeReturnA).trace);
    }
}

// Returns false for a code the menu does not know.
bool HandleMenuCode(FlowController& flow, std::uint32_t code) {
    // Replay page codes are picked out before the switch, so a value claimed here never reaches
    // the cases below; new menu codes must not overlap that range.
    if (IsReplaysPageCode(code)) {
        AnswerReplays(flow, code);
        return true;
    }
    switch (code) {
    case kCodeReplaysPage: ShowReplaysPage(0); break;
    case kCodeOnePlayerPage: ShowMenuPage(MenuPage::OnePlayer); break;
    case kCodeTwoPlayerPage: case kCodeTwoPlayerFromNetwork: ShowMenuPage(MenuPage::TwoPlayers); break;
    case kCodeOptionsPage: case kCodeOptionsFromGame: case kCodeOptionsFromSound: case kCodeOptionsFromKeys:
        ShowMenuPage(MenuPage::Options);
        break;
    case kCodeExit:
        flow.current = &MenuFadeOutState;
        flow.afterTransition = &MenuToQuitStep;
        break;
    case kCodeOnePlayerTournament: StartLocalGame(flow, kOnePlayerTournament, true, false, &MenuToStoryStep); break;
    case kCodeOnePlayerPractice: StartLocalGame(flow, kOnePlayerPractice, true, false, &MenuToSetupStep); break;
    case kCodeTwoPlayerPractice: StartLocalGame(flow, kTwoPlayerPractice, true, true, &MenuToSetupStep); break;
    case kCodeTwoPlayerTournament: StartLocalGame(flow, kTwoPlayerTournament, true, true, &MenuToSetupStep); break;
    case kCodeReturnA: case kCodeReturnB: case kCodeReturnC: ShowMenuPage(MenuPage::Title); break;
    case kCodeNetworkPage: ShowMenuPage(MenuPage::Network); break;
    case kCodeLobbyClosed:
        // State 1 means the game was launched into a session, so closing the lobby quits the
        // program. Otherwise the player goes back to the network page. The session is closed on
        // both paths.
        if (g_settings.LobbySessionState == 1) {
            flow.current = &MenuFadeOutState;
            flow.afterTransition = &MenuToQuitStep;
        } else {
            ShowMenuPage(MenuPage::Network);
        }
        NetCloseSession();
        break;
    case kCodeGamePage: ShowPage(&BuildGameOptionsPage); break;
    case kCodeSoundPage: ShowPage(&BuildSoundOptionsPage); break;
    case kCodeKeysPage: ShowPage(&BuildKeysOptionsPage); break;
    case kCodeHighsPage: ShowPage([] { BuildHighScorePage(-1); }); break;
    case kCodeHighsClosed:
        // The score page has two origins. After a new high score the pending flag is still set, so
        // closing clears it and shows the title page; opened from the menu, it returns to the
        // options.
        if (g_game.highScorePending) {
            g_game.highScorePending = false;
            ShowMenuPage(MenuPage::Title);
        } else {
            ShowMenuPage(MenuPage::Options);
        }
        break;
    case kCodeLobbyCreate: ShowPage([] { BuildLobbyPage(LobbyLayout::Creator); }); break;
    case kCodeLobbyJoin: ShowPage([] { BuildLobbyPage(LobbyLayout::Joiner); }); break;
    case kCodeNetworkCreated: StartNetworkGame(flow, true); break;
    case kCodeNetworkJoined: StartNetworkGame(flow, false); break;
    // Neither player is human here, which makes both sides computer-controlled in an ordinary
    // two-player practice game.
    case kCodeDemoContinue: StartLocalGame(flow, kTwoPlayerPractice, false, false, &MenuToSetupStep); break;
    case kCodeDemoStop:
        flow.current = &MenuFadeOutState;
        flow.afterTransition = &MenuToMenuStep;
        break;
    default: return false;
    }
    return true;
}

// F2 on the title menu starts the computer-against-computer demonstration.
void DemoKeyCheck() {
    // The key is ignored while a demonstration is already on or the cursor is hidden.
    if (g_settings.DemoMode || !CursorShown() || !g_input.IsPressed(g_settings.demoKey)) return;
    g_input.Take(g_settings.demoKey);
    g_sound.playEffectCentred(kDemoStartSound);
    g_settings.DemoMode = true;
    // The request is only noted here. As this check ends the menu frame, the next MenuState frame
    // turns it into code 26, and StartLocalGame then begins the match.
    g_settings.DemoContinueRequest = true;
    g_settings.DemoStopRequest = false;
}

// Leaving the title menu: F2 does nothing on the screens that follow, so the info panel dims it.
void MenuTeardown() {
    g_game.menuActive = false;
    TearDownScreen({.menu = true, .musicModule = true});
}

// The lobby check, once per run: a game launched into a session opens the lobby page.
void LobbyCheck() {
    // LobbySessionState is 0 before the check, 2 once it is done without a usable lobby
    // connection, and 1 when that connection is ready. Writing 2 first makes every later call
    // return at once.
    if (g_settings.LobbySessionState != 0) return;
    g_settings.LobbySessionState = 2;
    if (!NetLobbyLaunched()) return;
    if (NetLobbyConnectionReady()) g_settings.LobbySessionState = 1;
    else NetCloseSession();
}

} // namespace

// Builds the whole title screen and picks its opening page by priority: lobby launch, new high
// score, return to the replays list, then the plain title page. A leftover network game is closed
// first, before LobbyCheck can find a new session.
void BuildTitleMenuScreen() {
    if (g_game.NetGame) {
        NetworkFlagsOff();
        NetCloseSession();
    }
    // The title screen always starts with music and effects on.
    g_sound.musicEnabled = g_sound.effectsEnabled = true;
    if (g_settings.DemoMode) CreateDemoController(true);
    ArmMenuKeys();
    ResetScreenResult();
    LoadScreenFonts();
    BuildTitleScene();
    CreateScreenLayers(true);
    LobbyCheck();
    g_layers.menu.Clear();
    if (g_settings.LobbySessionState == 1) BuildLobbyPage(LobbyLayout::LobbyLaunch);
    else if (g_game.highScorePending) {
        // The pending flag is left set here, because the fanfare below and the code that closes
        // the page both still need it.
        g_trace.Line(g_framesRun, "highscore rank " + std::to_string(g_game.highScoreRank));
        BuildHighScorePage(g_game.highScoreRank);
    }
    else if (ReturnToReplaysPage()) BuildReplaysPage(g_run.userDir, ReplaysPageStart(), kCodeReturnA);
    else BuildMenuPage(MenuPage::Title);
    PlayMusicTrack(0);
    if (g_game.highScorePending) g_sound.playEffectCentred(kNewHighScoreSound);
}

void MenuEnterState(FlowController& flow) {
    // LobbyCheck sets state 1 during the first build of the menu, so finding it on entry means the
    // menu was already shown once. A game launched from a lobby therefore quits instead of
    // returning to the title.
    if (g_settings.LobbySessionState == 1) {
        flow.current = &QuitState;
        return;
    }
    BuildTitleMenuScreen();
    RandomScreenFadeIn(flow);
    // Set after the fade-in call, which also receives the flow, so MenuState is what runs next.
    flow.current = &MenuState;
}

// Runs one menu frame: update and draw, then turn demo requests and page answers into codes. The
// pages update before ScreenResult is read, so a choice is acted on in the same frame.
void MenuState(FlowController& flow) {
    if (!menuFirst) g_game.menuActive = false;
    // Read before BeginScreenFrame gets the flag, so the test below still refers to the state at
    // the start of the frame.
    const bool first = !menuFirst;
    BeginScreenFrame(menuFirst);
    if (first) g_game.menuActive = true;
    if (g_layers.cursor && CursorShown()) g_layers.cursor->Update();
    if (g_layers.camera) g_layers.camera->Update();
    InfoPanelStep();
    g_layers.main.Update();
    g_layers.menu.Update();
    TransitionStep();
    EndScreenFrame(DrawList::D6);
    // If the flow moved elsewhere during the frame, codes and the demo key are left alone.
    if (flow.current != &MenuState) return;

    if (g_settings.DemoMode) {
        // A demo request replaces whatever a page wrote. With both requests set, 26 is overwritten
        // by 27, so stopping wins.
        if (g_settings.DemoContinueRequest) ScreenResult = kCodeDemoContinue;
        if (g_settings.DemoStopRequest) {
            ScreenResult = kCodeDemoStop;
            g_settings.DemoMode = false;
        }
        g_settings.DemoContinueRequest = g_settings.DemoStopRequest = false;
    }
    if (ScreenResult != 0) {
        const std::uint32_t code = ScreenResult;
        // Cleared before handling, so a code is acted on once and an unknown one is simply
        // dropped.
        ScreenResult = 0;
        if (HandleMenuCode(flow, code)) {
            ResetClock();
            if (flow.current != &MenuState) menuFirst = false;
        }
    }
    DemoKeyCheck();
}

void MenuFadeOutState(FlowController& flow) {
    // The destination must already be in afterTransition when this state runs, since it chooses
    // the fade number: 10 for quitting, 9 for everything else.
    StartFadeOut(flow, flow.afterTransition == &MenuToQuitStep ? 10 : 9, &MenuFadeState);
}

void MenuFadeState(FlowController& flow) {
    FadeFrame(flow, DrawList::D7, true, flow.afterTransition != &MenuToQuitStep);
}

// This and the steps below serve as afterTransition targets. Each tears the menu down before
// naming the next state, so the following screen doesn't start with menu parts still present.
void MenuToQuitStep(FlowController& flow) {
    MenuTeardown();
    flow.current = &QuitState;
}
void MenuToStoryStep(FlowController& flow) {
    MenuTeardown();
    flow.current = &StageStoryEnterState;
}
void MenuToSetupStep(FlowController& flow) {
    MenuTeardown();
    flow.current = &SetupEnterState;
}
void MenuToWatchStep(FlowController& flow) {
    MenuTeardown();
    flow.current = &WatchEnterState;
}
// Leaves and re-enters the menu, so the screen is built anew. After a stopped demonstration
// DemoMode is already false, and the rebuild skips the demo controller.
void MenuToMenuStep(FlowController& flow) {
    MenuTeardown();
    flow.current = &MenuEnterState;
}

} // namespace z3
