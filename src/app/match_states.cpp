// The match on screen: its build, its frames with the test keys and the exit menu, the scoring of
// a finished match, and the way out.
#include "app/cycle_steps.h"
#include "app/game_trace.h"
#include "app/match_in_game.h"
#include "app/replay_states.h"
#include "app/run_options.h"
#include "app/screen_steps.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/random_generator.h"
#include "data/game_tables.h"
#include "data/settings_file.h"
#include "frontend/exit_menu.h"
#include "frontend/info_panel.h"
#include "gfx/filter_table.h"
#include "gfx/screen_layers.h"
#include "input/board_keys.h"
#include "input/input_devices.h"
#include "input/input_reset.h"
#include "input/input_system.h"
#include "input/key_code.h"
#include "match/computer/cpu_step.h"
#include "match/rules/final_score.h"
#include "match/rules/match.h"
#include "match/rules/source_keys.h"
#include "match/rules/state_hash.h"
#include "match/scene/match_scene.h"
#include "match/scene/match_wiring.h"
#include "net/net_flow.h"
#include "sound/sound_system.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>

namespace z3 {

namespace {

bool matchFirst = false;
bool matchPausedFirst = false;

// The match steers the second player's board with the mouse: a box of 60 pixels around the centre.
constexpr std::int32_t kSteeringThreshold = 60;
constexpr std::int32_t kSteeringHalfSize = 200;
constexpr int kExitMenuSound = 7;
constexpr int kExitMenuSlot = 4;

std::unique_ptr<Match> g_match;
std::uint64_t tracedMatchFrames = 0;
// The presses the boards took in this frame's input update, for the replay.
std::array<BoardPresses, 2> framePresses{};

void CaptureMouse() {
    std::lock_guard lock(inputLock);
    g_devices.mouse.EnterMouseSteering(kSteeringThreshold, kSteeringHalfSize);
}
void ReleaseMouse() {
    std::lock_guard lock(inputLock);
    g_devices.mouse.LeaveMouseSteering();
}

BoardInput InputOf(const PlayerBoard& board) { return {board.sourceKeys, board.actionKeys}; }

// The match input update: the source keys become each board's action presses, which the boards
// keep until they can act on them.
void MatchInputUpdate() {
    if (!g_match) {
        g_input.UpdateMatch(g_clock.frameDelta);
        return;
    }
    if (g_game.NetGame) {
        // Both machines play the presses of the turn the lockstep agreed on, never the keys of now.
        const PlayerBoard& local = g_match->Board(g_game.NetHost ? 1 : 2);
        NetMapMatchKeys(g_input, local.sourceKeys, g_match->Board(1).actionKeys, g_match->Board(2).actionKeys);
    } else {
        MapMatchKeys(g_input, InputOf(g_match->Board(1)), InputOf(g_match->Board(2)), g_clock.frameDelta);
    }
    for (std::size_t i = 0; i < 2; ++i) {
        PlayerBoard& board = g_match->boards[i];
        const ActionPresses before = board.presses;
        PullActionPresses(g_input, board);
        framePresses[i] = PressesTaken(before, board.presses);
    }
}

void ArmMatchKeys() {
    std::lock_guard lock(inputLock);
    ResetInputForMatch(g_input, BindingsFromSettings(g_settings), InputOf(g_match->Board(1)), InputOf(g_match->Board(2)));
}

std::string FilterTablePath(int arena) {
    std::string name = g_tables.filterTableName[static_cast<std::size_t>(arena)];
    if (name.empty()) return {};
    return "TEXTE/" + name;
}

MatchSetup SetupFromGame() {
    MatchSetup setup;
    setup.settings.gameLevel = static_cast<int>(g_game.options.gameLevel);
    setup.settings.startSpeed = static_cast<int>(g_game.options.startSpeed);
    setup.settings.allBonusAtStart = g_game.options.allBonus;
    setup.settings.levelLimit = g_game.options.levelLimit;
    setup.arena = g_game.arena;
    setup.characters = {std::max(g_game.character[0], 0), std::max(g_game.character[1], 0)};
    setup.network = g_game.NetGame;
    const NetRole role = !g_game.NetGame ? NetRole::None : g_game.NetHost ? NetRole::Host : NetRole::Client;
    const KeyBindings bindings = BindingsFromSettings(g_settings);
    const BoardSources sources = ChooseSourceKeys(role, g_game.playerHuman, bindings.players[0], bindings.players[1]);
    setup.sourceKeys = sources.keys;
    setup.computer = sources.computer;
    setup.carriedScores = g_game.playerScore;
    for (std::size_t i = 0; i < 2; ++i) setup.heads[i] = HeadAnimationsFromTables(setup.characters[i]);
    return setup;
}

void MatchTeardown() {
    if (g_game.NetGame && g_match) {
        g_trace.Line(g_framesRun, "net match frames " + std::to_string(g_match->frames) + " " + NetMatchFigures());
    }
    DestroyMatchScene();
    TearDownScreen({.overlay = true, .stopMusic = true});
    g_match.reset();
}

void Leave(FlowController& flow, FlowState after) {
    matchFirst = false;
    matchPausedFirst = false;
    flow.current = &MatchFadeOutState;
    flow.afterTransition = after;
}

void EndMatchNow(bool player1Wins, bool player2Wins) {
    g_match->Board(1).won = player1Wins;
    g_match->Board(2).won = player2Wins;
    g_match->matchOver = 1;
}

// The keys for whoever tests the game; they do nothing without a marker file.
bool TestKeys(FlowController& flow) {
    if (!g_settings.DeveloperMarker && !g_settings.TesterMarker) return false;
    auto taken = [](KeyCode key) {
        if (!g_input.IsPressed(key)) return false;
        g_input.Take(key);
        return true;
    };
    if (taken(keys::F1 + 3)) ToggleComputerControl(*g_match, 1);
    if (taken(keys::F8)) ToggleComputerControl(*g_match, 2);
    if (taken(keys::F5)) EndMatchNow(true, false);
    if (taken(keys::F1 + 5)) EndMatchNow(true, true);
    if (taken(keys::F7)) EndMatchNow(false, true);
    if (taken(keys::F10)) {
        matchFirst = false;
        flow.current = &MatchToQuitStep;
        return true;
    }
    return false;
}

// At a turn end both machines hold the same rule state, or they have parted ways: the hashes are
// compared as they come, and a machine that finds a difference writes its match down once.
void CheckTurnEnd() {
    if (!g_game.MatchStepFlag) return;
    NetTurnEndHash(HashMatchState(*g_match));
    if (!NetTakeDesync()) return;
    const std::filesystem::path path = g_run.userDir / "Desync.trace";
    if (g_trace.WriteKeptFrames(path)) std::fprintf(stderr, "The two machines no longer agree; match written to %s\n", path.c_str());
}

void OpenMatchExitMenu(FlowController& flow) {
    OpenExitMenu(ExitMenuKind::Match);
    g_game.exitMenuJustClosed = false;
    ReleaseMouse();
    ResetMouseArea();
    ScreenResult = 0;
    g_sound.playEffect(kExitMenuSound, kExitMenuSlot);
    matchFirst = false;
    flow.current = &MatchPausedState;
}

} // namespace

Match* CurrentMatch() { return g_match.get(); }

void ToggleComputerControl(Match& match, int playerNumber) {
    PlayerBoard& board = match.Board(playerNumber);
    board.isComputer = !board.isComputer;
    PlanAnew(board);
    ReplayComputerToggled(playerNumber, static_cast<std::uint32_t>(match.frames));
}

void MatchEnterState(FlowController& flow) {
    flow.current = &MatchState;
    ArmMenuKeys();
    ResetMouseArea();
    CaptureMouse();
    ResetScreenResult();
    LoadScreenFonts();
    g_match = std::make_unique<Match>();
    LoadFilterTable(g_arenaFilter, FilterTablePath(g_game.arena));
    // Both machines of a network game start from the agreed seed; looks need no agreement.
    MatchRandom.Init();
    LocalRandom.Seed(SeedSeconds());
    g_trace.Line(g_framesRun, "match seed " + std::to_string(MatchRandom.seed) + " arena " + std::to_string(g_game.arena) +
                                  " characters " + std::to_string(g_game.character[0]) + " " +
                                  std::to_string(g_game.character[1]));
    const MatchSetup setup = SetupFromGame();
    g_match->SetUp(setup, MatchRandom);
    ReplayMatchBegins(setup, MatchRandom.seed);
    InstallSoundHooks(g_match->hooks);
    InstallComputerPlayer(*g_match, g_input);
    CreateMatchScene(*g_match);
    tracedMatchFrames = 0;
    g_trace.BeginMatch(g_game.NetGame);
    g_game.matchOver = false;
    CreateScreenLayers(true);
    RandomScreenFadeIn(flow);
    ArmMatchKeys();
    if (g_settings.DemoMode) CreateDemoController(false);
    if (g_game.NetGame) {
        const NetWaitResult result = NetMatchStartHandshake();
        if (result != NetWaitResult::Done) {
            flow.current = &MatchFadeOutState;
            flow.afterTransition = result == NetWaitResult::SessionEnded ? &MatchEndState
                                   : g_game.NetHost                       ? &MatchToSetupStep
                                                                          : &MatchToMenuStep;
        }
    }
    PlayMusicTrack(ArenaMusic[static_cast<std::size_t>(g_game.arena)]);
}

void MatchState(FlowController& flow) {
    if (!matchFirst) {
        ArmMatchKeys();
        if (g_game.NetGame && !g_game.exitMenuJustClosed) NetFlushInputQueues();
        g_game.exitMenuJustClosed = false;
        g_game.MatchStepFlag = true;
    }
    BeginMatchFrame(matchFirst, &MatchInputUpdate);
    if (g_game.NetGame) NetSendLocalInput();
    if (g_layers.camera) g_layers.camera->Update();
    InfoPanelStep();
    // Every frame advances the match, in a network match by the lockstep's fixed frame length;
    // the step flag only marks a turn boundary, where the exit menu and the test keys may act.
    ReplayMatchFrame(g_clock.frameDelta, framePresses);
    framePresses = {};
    g_match->Update(g_clock.frameDelta);
    ReplayAfterFrame(*g_match);
    if (g_match->frames != tracedMatchFrames) {
        tracedMatchFrames = g_match->frames;
        g_trace.MatchFrame(g_match->frames, HashMatchState(*g_match));
    }
    g_layers.main.Update();
    g_layers.overlay.Update();
    g_layers.overlay.PurgeFinished();
    TransitionStep();
    EndScreenFrame(DrawList::D4);
    if (flow.current != &MatchState) return;
    g_game.matchOver = g_match->matchOver != 0;

    if (g_settings.DemoStopRequest) {
        g_settings.DemoMode = g_settings.DemoContinueRequest = g_settings.DemoStopRequest = false;
        Leave(flow, &MatchToMenuStep);
        return;
    }
    if (g_game.NetGame) {
        switch (NetLockstepStep()) {
        case LockstepOutcome::Continue: CheckTurnEnd(); break;
        case LockstepOutcome::MatchEnd: Leave(flow, &MatchEndState); return;
        case LockstepOutcome::BackToSetup: Leave(flow, &MatchToSetupStep); return;
        case LockstepOutcome::BackToMenu: Leave(flow, &MatchToMenuStep); return;
        }
    }
    if (g_game.MatchStepFlag) {
        if (g_input.IsPressed(keys::Escape)) {
            g_input.Take(keys::Escape);
            OpenMatchExitMenu(flow);
            return;
        }
        if (TestKeys(flow)) return;
    }
    if (g_match->matchOver) {
        ReleaseMouse();
        Leave(flow, &MatchEndState);
    }
}

void MatchPausedState(FlowController& flow) {
    std::uint32_t code = 0;
    if (!PausedFrame(flow, &MatchPausedState, matchPausedFirst, DrawList::D5, code)) return;
    if (code == 3) {
        // Whoever quits loses.
        if (g_game.NetGame) NetSendQuit();
        if (g_game.NetGame) EndMatchNow(g_game.NetClient, g_game.NetHost);
        else if (g_game.GameMode <= kOnePlayerPractice) EndMatchNow(false, true);
        else EndMatchNow(true, true);
        Leave(flow, &MatchEndState);
    } else if (code == 2) {
        g_layers.pauseMenu.reset();
        ResetMouseArea();
        CaptureMouse();
        g_game.exitMenuJustClosed = true;
        matchPausedFirst = false;
        flow.current = &MatchState;
    }
}

void MatchFadeOutState(FlowController& flow) { StartFadeOut(flow, 9, &FadeState); }

void FadeState(FlowController& flow) { FadeFrame(flow, DrawList::D9, true, true); }

void MatchEndState(FlowController& flow) {
    const PlayerBoard& b1 = g_match->Board(1);
    const PlayerBoard& b2 = g_match->Board(2);
    const bool p1 = b1.won && !b2.won;
    const bool p2 = b2.won && !b1.won;
    g_game.playerWon = {p1, p2};
    g_game.lastWinner = p1 ? 1 : p2 ? 2 : 0;
    // The one-player tournament keeps player 1's score only through the matches he wins.
    if (g_game.GameMode != kOnePlayerTournament || p1) g_game.playerScore[0] = b1.score;
    g_game.playerScore[1] = b2.score;
    const int gameLevel = static_cast<int>(g_game.options.gameLevel);
    if (p1) {
        g_game.playerScore[0] = FinalScore(g_game.playerScore[0], b1.level, gameLevel);
        ++g_game.winCount[0];
    }
    if (p2) {
        g_game.playerScore[1] = FinalScore(g_game.playerScore[1], b2.level, gameLevel);
        ++g_game.winCount[1];
    }
    g_trace.Line(g_framesRun, "result winner " + std::to_string(g_game.lastWinner) + " scores " +
                                  std::to_string(g_game.playerScore[0]) + " " + std::to_string(g_game.playerScore[1]));
    g_game.matchOver = false;
    if (g_settings.DemoMode) g_settings.DemoContinueRequest = g_settings.DemoStopRequest = false;
    ReplayMatchEnds(*g_match);
    MatchTeardown();
    g_game.ResultPending = true;
    flow.current = &VersusEnterState;
}

void MatchToMenuStep(FlowController& flow) {
    MatchTeardown();
    HighScoreCheck();
    flow.current = &MenuEnterState;
}

void MatchToSetupStep(FlowController& flow) {
    MatchTeardown();
    flow.current = &SetupEnterState;
}

void MatchToQuitStep(FlowController& flow) {
    MatchTeardown();
    flow.current = &QuitState;
}

} // namespace z3
