// The match on screen: its build, its frames with the test keys and the exit menu, the scoring of
// a finished match, and the way out.
#include "app/cycle_steps.h"
#include "app/game_trace.h"
#include "app/match_in_game.h"
#include "app/match_pads.h"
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
#include "frontend/pad_notice.h"
#include "gfx/filter_table.h"
#include "gfx/screen_layers.h"
#include "gfx/text_mesh.h"
#include "gfx/text_object.h"
#include "input/board_keys.h"
#include "input/input_devices.h"
#include "input/input_reset.h"
#include "input/input_system.h"
#include "input/key_code.h"
#include "match/computer/cpu_step.h"
#include "match/rollback/rollback_play.h"
#include "match/rules/final_score.h"
#include "match/rules/match.h"
#include "match/rules/rule_snapshot.h"
#include "match/rules/source_keys.h"
#include "match/rules/state_hash.h"
#include "match/scene/match_scene.h"
#include "match/scene/match_wiring.h"
#include "net/net_flow.h"
#include "net/rollback_flow.h"
#include "platform/system_clock.h"
#include "sound/sound_system.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>

namespace z3 {

namespace {

bool matchFirst = false;
bool matchPausedFirst = false;
// What the pad notice shows: whose pad it waits for, and whether a pad is back so a key goes on.
struct PadNoticeShown {
    int player = 0;
    bool padBack = false;
};
PadNoticeShown padNoticeShown;

// The match steers the second player's board with the mouse: a box of 60 pixels around the centre.
constexpr std::int32_t kSteeringThreshold = 60;
constexpr std::int32_t kSteeringHalfSize = 200;
constexpr int kExitMenuSound = 7;
constexpr int kExitMenuSlot = 4;

std::unique_ptr<Match> g_match;
std::uint64_t tracedMatchFrames = 0;
// The presses the boards took in this frame's input update, for the replay.
std::array<ActionPresses, 2> framePresses{};

// A network match with the ROLLBACK netcode: the match runs ahead on our own presses and is
// corrected when the peer's arrive. Its frames are always this long, on both machines.
constexpr std::uint32_t kRollbackFrameMs = 16;
std::unique_ptr<RollbackPlay> g_rollback;
ActionPresses g_rollbackLocal;   // the local presses of this displayed frame (and of frames waited)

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
    if (g_rollback) {
        // Only the local board has keys here; its presses go to the rollback, which plays them.
        MapMatchKeys(g_input, InputOf(g_match->Board(1)), InputOf(g_match->Board(2)), g_clock.frameDelta);
        const ActionKeys& k = g_match->Board(g_game.NetHost ? 1 : 2).actionKeys;
        const KeyCode codes[4] = {k.left, k.right, k.permute, k.down};
        for (int a = 0; a < 4; ++a) {
            if (!g_input.IsPressed(codes[a])) continue;
            AddFramePress(g_rollbackLocal, static_cast<Action>(a));
            g_input.Take(codes[a]);
        }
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
    if (g_rollback) {
        const RollbackFigures& f = g_rollback->Figures();
        char mean[32];
        std::snprintf(mean, sizeof mean, "%.2f", f.MeanDepth());
        g_trace.Line(g_framesRun, "net rollback frames " + std::to_string(f.frames) + " rollbacks " + std::to_string(f.rollbacks) +
                                      " mean-depth " + mean + " max-depth " + std::to_string(f.maxDepth) + " local-delay " +
                                      std::to_string(g_rollback->LocalDelay()) + " stalls " + std::to_string(f.stalls) +
                                      " dropped " + std::to_string(NetRollbackDropped()));
        // The match gets its own hooks back before it goes.
        g_rollback.reset();
    } else if (g_game.NetGame && g_match) {
        g_trace.Line(g_framesRun, "net match frames " + std::to_string(g_match->frames) + " " + NetMatchFigures());
        NetClearMatchFigures();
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

// A network match ends early, both machines naming the same winner: the side that stays (the peer
// quit or was lost) wins, the side that quits loses. After a quit by ESCAPE during a wait the
// results are scored and the network game is left for the title menu.
bool leaveNetworkGameAfterResult = false;

void LocalBoardWins(bool wins) {
    const bool board1 = NetLocalBoard() == 1;
    EndMatchNow(board1 == wins, board1 != wins);
}

void TakeRemotePresses() {
    for (const RemoteFramePresses& r : NetRollbackReceive(g_rollback->Current()))
        g_rollback->AddRemote(r.frame, UnpackedFramePresses(r.packed));   // outside the window: dropped
}

// Until `missing` says the peer's presses are in, as every wait for the peer: the line, ESCAPE,
// the 10 s silence rule. Our own presses keep going out meanwhile, since the peer may be waiting
// for ours just the same.
NetWaitResult WaitForRemotePresses(const std::function<bool()>& missing) {
    std::uint32_t lastSent = SystemMillis();
    std::uint32_t frames = 0;
    const NetWaitResult result = NetRollbackWait([&] {
        TakeRemotePresses();
        const std::uint32_t now = SystemMillis();
        if (now - lastSent >= kRollbackFrameMs) {
            lastSent = now;
            NetRollbackSend(g_rollback->RemoteKnown(), g_rollback->Current());
        }
        return missing();
    }, frames);
    g_rollback->NoteStalledFrames(frames);
    return result;
}

// A rollback match ended early is scored where both machines can put it. The quitter scores at
// its last confirmed frame, sends every press of its own the peer may lack (reliably), and names
// that frame in its quit; the side that stays waits for those presses and scores at the same
// frame. A lost peer leaves the last frame both had confirmed, as far as this machine heard.
void SettleRollbackAt(std::uint64_t frame) {
    if (!g_rollback->SettleAt(frame)) {
        g_trace.Line(g_framesRun, "net settle at " + std::to_string(frame) + " failed, at " +
                                      std::to_string(g_rollback->Confirmed()));
        g_rollback->SettleAt(g_rollback->Confirmed());
    }
    g_trace.Line(g_framesRun, "net settled at " + std::to_string(g_rollback->Current()));
}

// The quit message names the frame this machine scores the match at: its last confirmed frame
// under ROLLBACK (after its presses, so the peer can get there too), its turn end under DELAY.
void SendNetworkQuit() {
    if (!g_rollback) {
        NetSendQuit(static_cast<std::uint32_t>(g_match->frames));
        return;
    }
    const std::uint64_t at = g_rollback->Confirmed();
    NetRollbackSendFinal(g_rollback->RemoteKnown(), g_rollback->Current());
    NetSendQuit(static_cast<std::uint32_t>(at));
    SettleRollbackAt(at);
}

// The peer quit or was lost: this machine's board wins, scored at the frame the two agree on.
void PeerGoneFromRollback(bool quit) {
    const std::uint64_t named = quit ? NetPeerQuitFrame() : 0;
    std::uint64_t at = std::min(g_rollback->Confirmed(), NetRollbackPeerConfirmed());
    // A quit can only name a frame whose presses of ours the quitter had: anything later is a lie.
    if (named != 0 && named <= g_rollback->LocalKnown()) {
        // Its last presses may still be on their way (they travel on their own channel).
        if (g_rollback->RemoteKnown() < named)
            WaitForRemotePresses([named] { return g_rollback->RemoteKnown() < named; });
        TakeRemotePresses();
        at = named;
    }
    SettleRollbackAt(at);
    LocalBoardWins(true);
}

void QuitNetworkGame(FlowController& flow) {
    SendNetworkQuit();
    LocalBoardWins(false);
    leaveNetworkGameAfterResult = true;
    ReleaseMouse();
    Leave(flow, &MatchEndState);
}

// The keys for whoever tests the game; they do nothing without a marker file.
bool TestKeys(FlowController& flow) {
    if (!g_settings.DeveloperMarker && !g_settings.TesterMarker) return false;
    auto taken = [](KeyCode key) {
        if (!g_input.IsPressed(key)) return false;
        g_input.Take(key);
        return true;
    };
    // A rollback match changes only through the presses both machines exchange; these keys would
    // act on this machine alone, so they are taken and do nothing there.
    const bool acts = !g_rollback;
    if (taken(keys::F1 + 3) && acts) ToggleComputerControl(*g_match, 1);
    if (taken(keys::F8) && acts) ToggleComputerControl(*g_match, 2);
    if (taken(keys::F5) && acts) EndMatchNow(true, false);
    if (taken(keys::F1 + 5) && acts) EndMatchNow(true, true);
    if (taken(keys::F7) && acts) EndMatchNow(false, true);
    if (taken(keys::F10)) {
        matchFirst = false;
        flow.current = &MatchToQuitStep;
        return true;
    }
    return false;
}

// The word over the boards once the two machines disagree; it stays until the match ends.
void HoldBanner(ScreenObject&) {}

void ShowDesyncBanner() {
    constexpr const char* kFont = "FONT-1";
    auto* shadow = g_layers.overlay.Make<TextObject>();
    auto* word = g_layers.overlay.Make<TextObject>();
    int number = 0;
    for (TextObject* text : {shadow, word}) {
        text->screenSpace = true;
        text->SetFont(kFont);
        text->SetMeshName("NET-DESYNC-BANNER" + std::to_string(number++));
        CreateTextMesh(text->meshName, kFont);
        text->centreX = text->centreY = true;
        text->colourMode = 3;
        text->behaviour = &HoldBanner;
        text->SetText("DESYNC");
    }
    shadow->colour = 0xFF000000u;
    shadow->Place(323, 203);
    word->colour = 0xFFFF4040u;
    word->Place(320, 200);
}

void WriteDesyncTrace() {
    // The user directory is made on demand: before the first save of a run it may not exist yet.
    std::error_code ignored;
    std::filesystem::create_directories(g_run.userDir, ignored);
    const std::filesystem::path path = g_run.userDir / "Desync.trace";
    if (g_trace.WriteKeptFrames(path)) std::fprintf(stderr, "The two machines no longer agree; match written to %s\n", path.c_str());
}

// A machine that finds its hashes differ from the peer's says so on screen and writes its match
// down once. The match goes on.
void ReportDesync() {
    if (!NetTakeDesync()) return;
    g_trace.Line(g_framesRun, "net desync");
    ShowDesyncBanner();
    WriteDesyncTrace();
}

// The hashes of a match's last frames may come after it ended: a desync they show is still told
// (before the next match starts over), with the frames of the match that parted.
void ReportLateDesync() {
    if (!g_game.NetGame || !NetTakeDesync()) return;
    g_trace.Line(g_framesRun, "net desync after the match");
    WriteDesyncTrace();
}

// The lockstep's turn ends, kept for a quit: the quitter stopped at a turn end of its own, which
// this machine may have played past by a turn.
std::unique_ptr<RuleSnapshotRing> g_turnEnds;

// The peer quit a lockstep match at its frame `frame`: the match is scored there, as the quitter
// scores it, when this machine went past it and still holds that turn end.
void SettleLockstepAt(std::uint32_t frame) {
    if (frame == 0 || !g_turnEnds || frame >= g_match->frames) return;
    if (!g_turnEnds->Restore(frame, *g_match)) {
        g_trace.Line(g_framesRun, "net settle at " + std::to_string(frame) + " failed, at " + std::to_string(g_match->frames));
        return;
    }
    g_trace.Line(g_framesRun, "net settled at " + std::to_string(frame));
}

// At a turn end both machines hold the same rule state, or they have parted ways: the hashes are
// compared as they come.
void CheckTurnEnd() {
    if (!g_game.MatchStepFlag) return;
    if (g_turnEnds) g_turnEnds->Save(*g_match);
    NetTurnEndHash(HashMatchState(*g_match));
    ReportDesync();
}

// A frame both machines played with both boards' real presses: it goes into the trace and its
// hash to the peer. (A replay recorder takes the confirmed presses here too.)
void RollbackFrameConfirmed(void*, const ConfirmedFrame& frame) {
    // The replay holds what both machines agreed, never a guess a correction took back.
    ReplayMatchFrame(kRollbackFrameMs, frame.presses);
    ReplayFrameHash(frame.stateHash);
    g_trace.MatchFrame(frame.frame, frame.stateHash);
    NetRollbackConfirmedHash(frame.frame, frame.stateHash);
}

void StartRollback() {
    const std::uint32_t localDelay = NetRollbackStart(NetMatchIdentity());
    g_rollback = std::make_unique<RollbackPlay>(*g_match, g_game.NetHost ? 1 : 2, localDelay, kRollbackFrameMs);
    g_rollback->SetSink({nullptr, &RollbackFrameConfirmed});
    g_rollbackLocal = {};
    // The frames of the local delay carry no presses; the peer hears of them like of any other.
    for (std::uint64_t f = 1; f <= g_rollback->LocalKnown(); ++f) NetRollbackQueueLocal(static_cast<std::uint32_t>(f), 0);
}

// One displayed frame of a rollback match: the peer's presses, any correction, the next frame
// unless the time sync or the window holds it, and our presses on their way. With the exit menu
// open the local board plays on without presses.
void RollbackFrame(bool menuOpen) {
    TakeRemotePresses();
    if (!NetRollbackShouldWait()) {
        const std::uint64_t given = g_rollback->LocalKnown();
        // Step keeps the presses of a stalled frame for the next one itself.
        g_rollback->Step(menuOpen ? ActionPresses{} : g_rollbackLocal);
        g_rollbackLocal = {};
        for (std::uint64_t f = given + 1; f <= g_rollback->LocalKnown(); ++f)
            NetRollbackQueueLocal(static_cast<std::uint32_t>(f), PackedFramePresses(g_rollback->LocalPresses(f)));
    }
    NetRollbackSend(g_rollback->RemoteKnown(), g_rollback->Current());
    ReportDesync();
    NetRollbackPace();
}

// After a displayed frame of a rollback match, in play or under the exit menu: the side that
// stays wins when the peer quit or was lost; the match ends where both machines confirmed its
// end, which the live match may have passed on predictions; a match at the window waits for the
// peer. False once the match is left (or the window closed).
bool RollbackGoesOn(FlowController& flow) {
    const RollbackPeer peer = NetRollbackPeerState();
    if (peer != RollbackPeer::Present) {
        PeerGoneFromRollback(peer == RollbackPeer::Quit);
        ReleaseMouse();
        Leave(flow, &MatchEndState);
        return false;
    }
    if (g_rollback->EndedAt()) {
        NetRollbackSendFinal(g_rollback->RemoteKnown(), g_rollback->Current());
        g_rollback->SettleAtEnd();
        ReplayAfterFrame(*g_match);
        RumbleLoser(*g_match);
        ReleaseMouse();
        Leave(flow, &MatchEndState);
        return false;
    }
    TakeRemotePresses();
    if (g_rollback->CanAdvance()) return true;
    const NetWaitResult waited = WaitForRemotePresses([] { return !g_rollback->CanAdvance(); });
    switch (waited) {
    case NetWaitResult::Done: return true;
    case NetWaitResult::SessionEnded:
    case NetWaitResult::PeerLost:
        PeerGoneFromRollback(waited == NetWaitResult::SessionEnded);
        ReleaseMouse();
        Leave(flow, &MatchEndState);
        return false;
    case NetWaitResult::Left: QuitNetworkGame(flow); return false;
    case NetWaitResult::Closed: return false;  // the flow quits
    }
    return false;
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

// Builds the notice again when whom it waits for or whether his pad is back has changed, or when
// the exit menu took its place.
void ShowPadNotice(bool rebuild) {
    const int player = PadPausePlayer(*g_match);
    const PadNoticeShown now{player, PlayerHasPad(*g_match, player)};
    if (!rebuild && now.player == padNoticeShown.player && now.padBack == padNoticeShown.padBack) return;
    padNoticeShown = now;
    OpenPadNotice(now.player, now.padBack);
}

// Only a key pressed while the pad pause can end counts: a latched key (a board's, PAUSE) would hold
// a press made before, in the match, in the exit menu or while no pad was in, and play on at once.
void DropPresses() {
    while (const KeyCode key = g_input.AnyKey(true)) g_input.Take(key);
}

// A pad unplugged mid-match pauses a local match until a pad is back and a key is pressed; a
// network match cannot wait for one side, and the demo has no pads. The exit menu opened over the
// pause comes back to it, so only the pause's own key press plays on.
bool PadGone(FlowController& flow) {
    if (g_game.NetGame || g_settings.DemoMode) return false;
    if (!PadPausePlayer(*g_match)) return false;
    ShowPadNotice(true);
    DropPresses();
    g_sound.playEffect(kExitMenuSound, kExitMenuSlot);
    matchFirst = false;
    matchPausedFirst = false;
    flow.current = &MatchPadGoneState;
    return true;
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
    InstallRumbleHooks(*g_match, g_match->hooks);
    InstallComputerPlayer(*g_match, g_input);
    CreateMatchScene(*g_match);
    tracedMatchFrames = 0;
    ReportLateDesync();
    g_trace.BeginMatch(g_game.NetGame);
    g_game.matchOver = false;
    CreateScreenLayers(true);
    RandomScreenFadeIn(flow);
    ArmMatchKeys();
    ArmPadWatch(*g_match);
    if (g_settings.DemoMode) CreateDemoController(false);
    PlayMusicTrack(ArenaMusic[static_cast<std::size_t>(g_game.arena)]);
    if (g_game.NetGame) {
        switch (NetMatchStartHandshake()) {
        case NetWaitResult::Done:
            if (NetRollbackChosen()) {
                StartRollback();
            } else {
                if (!g_turnEnds) g_turnEnds = std::make_unique<RuleSnapshotRing>();
                g_turnEnds->Clear();
                g_turnEnds->Save(*g_match);
            }
            break;
        case NetWaitResult::SessionEnded:
            LocalBoardWins(true);
            Leave(flow, &MatchEndState);
            break;
        case NetWaitResult::Left: QuitNetworkGame(flow); break;
        case NetWaitResult::PeerLost: Leave(flow, g_game.NetHost ? &MatchToSetupStep : &MatchToMenuStep); break;
        case NetWaitResult::Closed: break;  // the flow quits
        }
    }
}

void MatchState(FlowController& flow) {
    if (!matchFirst) {
        ArmMatchKeys();
        if (g_game.NetGame && !g_game.exitMenuJustClosed) NetFlushInputQueues();
        g_game.exitMenuJustClosed = false;
        g_game.MatchStepFlag = true;
    }
    BeginMatchFrame(matchFirst, &MatchInputUpdate);
    if (g_game.NetGame && !g_rollback) NetSendLocalInput();
    if (g_layers.camera) g_layers.camera->Update();
    InfoPanelStep();
    // Every frame advances the match, in a network match by the lockstep's fixed frame length;
    // the step flag only marks a turn boundary, where the exit menu and the test keys may act.
    // A rollback match records and traces its confirmed frames as they are confirmed.
    if (g_rollback) {
        RollbackFrame(false);
    } else {
        ReplayMatchFrame(g_clock.frameDelta, framePresses);
        g_match->Update(g_clock.frameDelta);
        ReplayAfterFrame(*g_match);
    }
    framePresses = {};
    if (!g_rollback && g_match->frames != tracedMatchFrames) {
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
    if (g_rollback) {
        // Every displayed frame may open the exit menu.
        g_game.MatchStepFlag = true;
        if (!RollbackGoesOn(flow)) return;
    } else if (g_game.NetGame) {
        switch (NetLockstepStep()) {
        case LockstepOutcome::Continue: CheckTurnEnd(); break;
        case LockstepOutcome::PeerQuit:
            SettleLockstepAt(NetPeerQuitFrame());
            LocalBoardWins(true);
            ReleaseMouse();
            Leave(flow, &MatchEndState);
            return;
        case LockstepOutcome::PeerLost:
            LocalBoardWins(true);
            ReleaseMouse();
            Leave(flow, &MatchEndState);
            return;
        case LockstepOutcome::Left: QuitNetworkGame(flow); return;
        case LockstepOutcome::Closed: return;  // the flow quits
        }
    }
    if (g_game.MatchStepFlag) {
        if (g_input.IsPressed(keys::Escape)) {
            g_input.Take(keys::Escape);
            OpenMatchExitMenu(flow);
            return;
        }
        if (TestKeys(flow)) return;
        if (PadGone(flow)) return;
    }
    if (g_match->matchOver && !g_rollback) {
        RumbleLoser(*g_match);
        ReleaseMouse();
        Leave(flow, &MatchEndState);
    }
}

void MatchPausedState(FlowController& flow) {
    std::uint32_t code = 0;
    // A rollback match cannot pause for one side: the menu opens over it, the local board plays
    // on without presses and the other side plays on as before.
    if (g_rollback && matchPausedFirst) {
        RollbackFrame(true);
        if (g_layers.camera) g_layers.camera->Update();
        g_layers.main.Update();
        g_layers.overlay.Update();
        g_layers.overlay.PurgeFinished();
    }
    if (!PausedFrame(flow, &MatchPausedState, matchPausedFirst, DrawList::D5, code)) return;
    if (g_rollback && !RollbackGoesOn(flow)) return;
    if (code == 3) {
        // Whoever quits loses.
        if (g_game.NetGame) {
            SendNetworkQuit();
            LocalBoardWins(false);
        } else if (g_game.GameMode <= kOnePlayerPractice) {
            EndMatchNow(false, true);
        } else {
            EndMatchNow(true, true);
        }
        Leave(flow, &MatchEndState);
    } else if (code == 2) {
        g_layers.pauseMenu.reset();
        ResetMouseArea();
        CaptureMouse();
        g_game.exitMenuJustClosed = true;
        matchPausedFirst = false;
        // Opened over the pad pause, or a pad went while the menu was open: the pause again.
        if (PadGone(flow)) return;
        flow.current = &MatchState;
    }
}

void MatchPadGoneState(FlowController& flow) {
    std::uint32_t code = 0;
    if (!PausedFrame(flow, &MatchPadGoneState, matchPausedFirst, DrawList::D5, code)) return;
    if (code == 2) {
        // ESCAPE: the exit menu, so a match can be left without a pad.
        OpenMatchExitMenu(flow);
        return;
    }
    ShowPadNotice(false);
    if (!padNoticeShown.padBack) {
        DropPresses();
        return;
    }
    const KeyCode key = g_input.AnyKey(true);
    if (key == keys::None) return;
    g_input.Take(key);
    EndPadPause();
    g_layers.pauseMenu.reset();
    matchPausedFirst = false;
    flow.current = &MatchState;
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
    if (leaveNetworkGameAfterResult) {
        leaveNetworkGameAfterResult = false;
        MatchToMenuStep(flow);
        return;
    }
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
