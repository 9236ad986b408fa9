// The versus and results screen between player selection and a match, and after each match.
#include "app/cycle_steps.h"
#include "app/game_trace.h"
#include "app/replay_states.h"
#include "app/screen_steps.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/random_generator.h"
#include "data/settings_file.h"
#include "frontend/exit_menu.h"
#include "gfx/screen_layers.h"
#include "input/input_system.h"
#include "input/key_code.h"
#include "net/net_flow.h"
#include "net/net_screens.h"
#include "presentation/versus_screen.h"

#include <cstdio>

namespace z3 {

namespace {

bool versusFirst = false;
bool versusPausedFirst = false;

void LeaveTo(FlowController& flow, FlowState step, bool& firstFlag) {
    firstFlag = false;
    flow.current = &ScreenFadeOutState;
    flow.afterTransition = step;
}

// Without the peer the network game goes on only for the host, who waits for a new opponent at
// player selection; the joining side goes back to the title.
FlowState StepWithoutPeer() { return g_game.NetClient ? &VersusToMenuStep : &VersusToSetupStep; }

// The results screen stays this long after the peer has gone, so the player sees how it ended.
constexpr std::uint32_t kResultHoldMs = 3000;
std::uint32_t resultShownMs = 0;

// The peer has gone: the joining side goes back to the title, the host waits for a new opponent
// at player selection.
bool LeaveOnLostPeer(FlowController& flow, bool& firstFlag) {
    if (!g_game.NetGame || NetPeerConnected()) return false;
    if (g_game.ResultPending && resultShownMs < kResultHoldMs) return false;
    LeaveTo(flow, StepWithoutPeer(), firstFlag);
    return true;
}

// Both machines must draw the same match from MatchRandom: the host picks the seed and the
// joining side takes it, while the versus screen stands. False when the flow was sent elsewhere:
// the peer is gone or quit, or the local player left the network game with ESCAPE.
bool AgreeSeed(FlowController& flow) {
    NetWaitResult result = NetWaitResult::Done;
    if (g_game.NetHost) {
        MatchRandom.Seed(SeedSeconds());
        result = NetPeerConnected() ? NetHostSendSeed(MatchRandom.seed) : NetWaitResult::PeerLost;
    } else {
        result = NetJoinWaitSeed();
    }
    switch (result) {
    case NetWaitResult::Done: return true;
    case NetWaitResult::Left:
        NetSendQuit();
        LeaveTo(flow, &VersusToMenuStep, versusFirst);
        return false;
    case NetWaitResult::Closed: return false;  // the flow quits
    case NetWaitResult::PeerLost:
    case NetWaitResult::SessionEnded: break;
    }
    LeaveTo(flow, g_game.NetHost ? &VersusToSetupStep : &VersusToMenuStep, versusFirst);
    return false;
}

void VersusTeardown() { TearDownScreen({.stopMusic = true}); }

} // namespace

void VersusEnterState(FlowController& flow) {
    flow.current = &VersusState;
    if (g_game.NetGame) NetResetForVersus();
    const bool afterMatch = g_game.ResultPending;
    resultShownMs = 0;
    if (!afterMatch && !g_game.NetGame) MatchRandom.Seed(SeedSeconds());
    const int music = VersusMusicTrack(g_game.lastWinner, afterMatch);
    if (g_settings.DemoMode) CreateDemoController(true);
    ArmMenuKeys();
    ResetMouseArea();
    ResetScreenResult();
    LoadScreenFonts();
    BuildVersusScreen(afterMatch ? g_game.lastWinner : 0, afterMatch, afterMatch && LastMatchReplayed(),
                      afterMatch ? LastReplaySaveError() : std::string());
    CreateScreenLayers(true);
    RandomScreenFadeIn(flow);
    PlayMusicTrack(music);
    if (g_game.NetGame) {
        const auto names = NetDisplayedNames();
        g_trace.Line(g_framesRun, "net players " + names[0] + " / " + names[1]);
    }
    // The screen is built first, so the wait for the peer has it to show.
    if (g_game.NetGame && !afterMatch) AgreeSeed(flow);
}

void VersusState(FlowController& flow) {
    if (!SelectionFrame(flow, &VersusState, versusFirst)) return;
    resultShownMs += g_clock.frameDelta;
    DemoRequestsToResult();
    const std::uint32_t code = ScreenResult;
    ScreenResult = 0;
    if (code == 0 && g_input.IsPressed(keys::Escape)) {
        g_input.Take(keys::Escape);
        OpenExitMenu(ExitMenuKind::Versus);
        versusFirst = false;
        flow.current = &VersusPausedState;
    } else if (code == 1) {
        const bool alone = g_game.NetGame && !NetPeerConnected();
        LeaveTo(flow, alone ? StepWithoutPeer() : &NextMatchState, versusFirst);
    } else if (code == 3) {
        LeaveTo(flow, &VersusToMenuStep, versusFirst);
    } else if (code == 4 && WatchLastMatch()) {
        LeaveTo(flow, &VersusToWatchStep, versusFirst);
    } else {
        LeaveOnLostPeer(flow, versusFirst);
    }
}

void VersusPausedState(FlowController& flow) {
    std::uint32_t code = 0;
    if (!PausedFrame(flow, &VersusPausedState, versusPausedFirst, DrawList::D2, code)) return;
    if (code == 3) {
        if (g_game.NetGame) {
            char line[300];
            std::snprintf(line, sizeof line, "%s IS DISCONNECTED.", NetLocalPlayerName().c_str());
            NetSendSystemLine(line);
        }
        LeaveTo(flow, &VersusToMenuStep, versusPausedFirst);
    } else if (code == 2) {
        g_layers.pauseMenu.reset();
        versusPausedFirst = false;
        flow.current = &VersusState;
    } else {
        LeaveOnLostPeer(flow, versusPausedFirst);
    }
}

void ScreenFadeOutState(FlowController& flow) { StartFadeOut(flow, 9, &ScreenFadeState); }

void ScreenFadeState(FlowController& flow) { FadeFrame(flow, DrawList::D8, true, true); }

void VersusToMenuStep(FlowController& flow) {
    VersusTeardown();
    HighScoreCheck();
    flow.current = &MenuEnterState;
}

void VersusToWatchStep(FlowController& flow) {
    VersusTeardown();
    flow.current = &WatchEnterState;
}

void VersusToSetupStep(FlowController& flow) {
    VersusTeardown();
    flow.current = &SetupEnterState;
}

void NextMatchState(FlowController& flow) {
    VersusTeardown();
    if (!g_game.ResultPending) {
        CaptureSnapshot(flow);
        flow.current = &MatchEnterState;
        return;
    }
    const int winner = g_game.lastWinner;
    auto markBeaten = [](int player) {
        const int c = g_game.character[static_cast<std::size_t>(player)];
        if (c >= 0 && c < static_cast<int>(kCharacterCount)) g_game.beaten[static_cast<std::size_t>(player)][static_cast<std::size_t>(c)] = true;
    };
    auto allBeaten = [](int player) {
        for (bool b : g_game.beaten[static_cast<std::size_t>(player)])
            if (!b) return false;
        return true;
    };
    flow.current = &SetupEnterState;
    if (g_game.GameMode == kOnePlayerTournament) {
        if (winner == 1) {
            ++g_game.TournamentStage;
            flow.current = g_game.TournamentStage >= kTournamentStageCount ? &CreditsEnterState : &StageStoryEnterState;
        } else if (winner == 2) {
            markBeaten(0);
            if (allBeaten(0)) {
                g_game.finalStoryKind = 0;
                flow.current = &FinalStoryEnterState;
            }
        }
    } else if (g_game.GameMode == kTwoPlayerTournament && winner != 0) {
        markBeaten(winner == 1 ? 1 : 0);
        if (allBeaten(0)) {
            g_game.finalStoryKind = 2;
            flow.current = &FinalStoryEnterState;
        } else if (allBeaten(1)) {
            g_game.finalStoryKind = 1;
            flow.current = &FinalStoryEnterState;
        }
    }
}

} // namespace z3
