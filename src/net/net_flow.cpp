#include "net/net_flow.h"

#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/random_generator.h"
#include "data/settings_file.h"
#include "input/input_system.h"
#include "net/lockstep.h"
#include "net/net_screens.h"
#include "net/net_session.h"
#include "net/rollback_flow.h"
#include "net/rollback_wire.h"
#include "net/wire_messages.h"
#include "platform/system_clock.h"

namespace z3 {

NetWaitFrameHook g_netWaitFrame = nullptr;

namespace {

Lockstep g_lockstep(g_netSession);

struct LobbyLaunch {
    bool configured = false;
    bool host = false;
    std::uint16_t port = 0;
    std::string address;
};
LobbyLaunch g_launch;

bool g_desyncReported = false;
std::uint32_t g_agreedSeed = 0;
std::uint32_t g_matchesSinceSeed = 0;

void SeedAgreed(std::uint32_t seed) {
    g_agreedSeed = seed;
    g_matchesSinceSeed = 0;
}

// The session's blocking waits keep the window alive through the shell's frames.
NetSession& Session() {
    if (!g_netSession.waitFrame) {
        g_netSession.waitFrame = [](const PeerWaitView& view) {
            return g_netWaitFrame ? g_netWaitFrame(view) : WaitFrameAnswer::Wait;
        };
    }
    return g_netSession;
}

void SendSimple(NetMessageType type, std::uint8_t index = 0) {
    NetMessage m;
    m.type = type;
    m.index = index;
    Session().Send(EncodeNetMessage(m));
}

} // namespace

std::optional<NetTarget> ParseNetTarget(std::string_view text) {
    NetTarget target;
    const std::size_t colon = text.rfind(':');
    std::string_view address = text.substr(0, colon);
    if (colon != std::string_view::npos) {
        const std::string_view port = text.substr(colon + 1);
        std::uint32_t value = 0;
        if (port.empty() || port.size() > 5) return std::nullopt;
        for (char c : port) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + static_cast<std::uint32_t>(c - '0');
        }
        if (value == 0 || value > 65535) return std::nullopt;
        target.port = static_cast<std::uint16_t>(value);
    }
    if (address.empty() || address.size() > 255) return std::nullopt;
    target.address = std::string(address);
    return target;
}

bool NetConfigureLobbyLaunch(bool host, std::uint16_t hostPort, const std::string& joinTarget) {
    g_launch = LobbyLaunch{};
    if (host) {
        g_launch = {true, true, hostPort, {}};
        return true;
    }
    const std::optional<NetTarget> target = ParseNetTarget(joinTarget);
    if (!target) return false;
    g_launch = {true, false, target->port, target->address};
    return true;
}

bool NetLobbyLaunched() { return g_launch.configured; }
bool NetLobbyConnectionReady() { return g_launch.configured && EnsureEnet(); }
bool NetLobbyLaunchHosts() { return g_launch.host; }

NetIdentity NetIdentityFromSettings() {
    NetIdentity identity;
    identity.playerName = g_settings.playerName;
    identity.sessionName = g_settings.sessionName;
    identity.portText = g_settings.ipPort;
    identity.options.tournament = g_settings.netMatchKind != 0;
    identity.options.levelLimit = g_settings.netLevelLimit != 0;
    identity.options.allBonus = g_settings.netAllBonus != 0;
    identity.options.startSpeed = g_settings.netStartSpeed;
    identity.options.gameLevel = g_settings.netGameLevel;
    identity.options.netcode = g_settings.netcode == 1 ? Netcode::Delay : Netcode::Rollback;
    identity.extraStage = g_settings.ExtraArenaUnlocked != 0;
    return identity;
}

bool NetRunLobbyLaunch() {
    NetIdentity identity = NetIdentityFromSettings();
    identity.portText = g_launch.port ? std::to_string(g_launch.port) : std::string();
    return Session().StartFromLobby(g_launch.host, identity, g_launch.address);
}

void NetCloseSession() {
    Session().Leave();
    g_lockstep.StartMatch();
    NetRollbackClearFigures();
}

bool NetPeerConnected() { return Session().RemotePresent(); }

void NetResetEvents() {
    NetSession& s = Session();
    for (Event* e : {&s.PeerReadyEvent, &s.SeedEvent, &s.PeerLostEvent, &s.SelectionDoneEvent, &s.PeerQuitEvent}) {
        e->Reset();
    }
    s.BeginConfirmationScreen();
    // A match may have ended here (a host whose peer was lost): its figures end with it.
    NetClearMatchFigures();
}

void NetResetForVersus() {
    NetSession& s = Session();
    s.SelectionDoneEvent.Reset();
    // A quit that came during player selection ended nothing there; it must not end the waits ahead.
    s.PeerQuitEvent.Reset();
    s.BeginConfirmationScreen();
    s.queues.ClearAll();
    // The results of a match show no figures of it: a rollback match's end clears them here.
    NetClearMatchFigures();
}

void NetPrepareMatch() {
    NetSession& s = Session();
    const NetMatchOptions options = s.MatchOptions();
    g_game.options.gameLevel = options.gameLevel;
    g_game.options.startSpeed = options.startSpeed;
    g_game.options.allBonus = options.allBonus;
    g_game.options.levelLimit = options.levelLimit;
    g_game.arenaCount = s.ArenaCount();
    s.SetLocalSelection(g_game.character[s.IsHost() ? 0 : 1], g_game.arena);
}

void NetAnnounceCharacter(int character) { NetSendCharacter(character); }

bool NetTournamentGame() { return Session().MatchOptions().tournament; }

void NetScreenFrame() {
    NetSession& s = Session();
    const bool host = s.IsHost();
    if (const auto character = s.TakeReceivedCharacter()) g_game.character[host ? 1 : 0] = *character;
    if (const auto stage = s.TakeReceivedStage(); stage && !host) g_game.arena = *stage;
    // A new opponent starts with nothing beaten.
    if (s.TakeNewOpponent()) g_game.beaten = {};
}

NetWaitResult NetHostSendSeed(std::uint32_t seed) {
    NetMessage m;
    m.type = NetMessageType::Seed;
    m.seed = seed;
    SeedAgreed(seed);
    if (!Session().Send(EncodeNetMessage(m))) return NetWaitResult::PeerLost;
    return Session().WaitFor(Session().PeerReadyEvent);
}

NetWaitResult NetJoinWaitSeed() {
    NetSession& s = Session();
    const NetWaitResult result = s.WaitFor(s.SeedEvent);
    if (result != NetWaitResult::Done) return result;
    if (const auto seed = s.TakeReceivedSeed()) {
        MatchRandom.Seed(*seed);
        SeedAgreed(*seed);
    }
    SendSimple(NetMessageType::Ready);
    return NetWaitResult::Done;
}

NetWaitResult NetMatchStartHandshake() {
    NetSession& s = Session();
    if (!s.RemotePresent()) return NetWaitResult::PeerLost;
    // Our inputs and hashes of an earlier match are forgotten before the peer may send new ones;
    // its own earlier inputs go when its Ready arrives.
    s.queues.ClearLocal();
    s.ForgetTurnHashes();
    g_desyncReported = false;
    ++g_matchesSinceSeed;
    SendSimple(NetMessageType::Ready);
    return s.WaitFor(s.PeerReadyEvent);
}

void NetMapMatchKeys(InputSystem& input, const SourceKeys& localKeys, const ActionKeys& board1,
                     const ActionKeys& board2) {
    g_clock.frameDelta = g_lockstep.BeginFrame(input, localKeys, board1, board2);
}

void NetSendLocalInput() { g_lockstep.SendTurnInput(); }

LockstepOutcome NetLockstepStep() {
    bool step = false;
    const TurnOutcome outcome = g_lockstep.EndFrame(step);
    g_game.MatchStepFlag = step;
    switch (outcome) {
    case TurnOutcome::Continue: return LockstepOutcome::Continue;
    case TurnOutcome::PeerQuit: return LockstepOutcome::PeerQuit;
    case TurnOutcome::PeerLost: return LockstepOutcome::PeerLost;
    case TurnOutcome::Left: return LockstepOutcome::Left;
    case TurnOutcome::Closed: break;
    }
    return LockstepOutcome::Closed;
}

namespace {

// Under --fixed-step the screens run as fast as the machine lets them, hundreds of frames a
// second on the null backend, while a network game's progress is the peer's, in real time. Its
// frames are spaced by the fixed step in real time, so that a count of frames (a run's --frames, a
// replay's frame numbers) stands for the same time whichever process the machine runs first.
constexpr std::uint32_t kMostBehindMs = 100;
std::uint32_t g_lastPacedMs = 0;
bool g_paced = false;

void PaceFixedStep() {
    const std::uint32_t now = SystemMillis();
    // A slow stretch is not made up for by frames in a rush.
    if (!g_paced || now - g_lastPacedMs > g_clock.fixedStep + kMostBehindMs) {
        g_paced = true;
        g_lastPacedMs = now;
        return;
    }
    const std::uint32_t due = g_lastPacedMs + g_clock.fixedStep;
    if (static_cast<std::int32_t>(due - now) > 0) {
        SleepMillis(due - now);
        g_lastPacedMs = due;
    } else {
        g_lastPacedMs = now;
    }
}

} // namespace

void NetKeepAlive() {
    if (!g_game.NetGame) {
        g_paced = false;
        return;
    }
    Session().KeepAlive();
    if (g_clock.fixedStep) PaceFixedStep();
}

int NetLocalBoard() { return Session().IsHost() ? 1 : 2; }

void NetClearMatchFigures() {
    g_lockstep.ClearFigures();
    NetRollbackClearFigures();
}

void NetFlushInputQueues() { g_lockstep.StartMatch(); }

void NetTurnEndHash(std::uint64_t hash) {
    // The turn that just ended: both machines count turns from the match's first frame.
    Session().RecordTurnHash(g_lockstep.turnsCompleted(), hash);
}

bool NetTakeDesync() {
    if (g_desyncReported || !Session().Desynced()) return false;
    g_desyncReported = true;
    return true;
}

std::string NetMatchFigures() {
    const NetPanelFigures f = g_lockstep.figures();
    return "turns " + std::to_string(g_lockstep.turnsCompleted()) + " ping " + std::to_string(f.pingMs) + " latency " +
           std::to_string(f.latencyMs) + " input-delay " + std::to_string(f.inputDelayMs);
}

std::uint32_t NetMatchIdentity() { return RollbackMatchIdentity(g_agreedSeed, g_matchesSinceSeed); }

void NetSendQuit(std::uint32_t frame) {
    NetMessage m;
    m.type = NetMessageType::Forfeit;
    m.frame = frame;
    Session().Send(EncodeNetMessage(m));
}

std::uint32_t NetPeerQuitFrame() { return Session().QuitFrame(); }

void NetSendSystemLine(const std::string& text) { Session().SendSystemLine(text); }

std::string NetLocalPlayerName() {
    const std::string name = Session().LocalName();
    return name.empty() ? g_settings.playerName : name;
}

// --- The screens ------------------------------------------------------------------------------

NetSession& NetSessionForScreens() { return Session(); }

bool NetPeerPresent() { return Session().PeerPresentEvent.IsSet(); }

std::array<std::string, 2> NetDisplayedNames() { return Session().DisplayedNames(); }

void NetSendCharacter(int character) {
    NetSession& s = Session();
    s.SetLocalSelection(character, g_game.arena);
    if (character >= 0 && character < static_cast<int>(kCharacterCount)) SendSimple(NetMessageType::Character, static_cast<std::uint8_t>(character));
}

void NetSendStage(int stage) {
    NetSession& s = Session();
    if (!s.IsHost()) return;
    s.SetLocalSelection(g_game.character[0], stage);
    if (stage >= 0 && stage < s.ArenaCount()) SendSimple(NetMessageType::Stage, static_cast<std::uint8_t>(stage));
}

void NetSendSelectionDone() {
    Session().NoteSelectionDoneSent();
    SendSimple(NetMessageType::SelectionDone);
}

bool NetSelectionDoneArrived() { return Session().SelectionDoneArrived(); }

void NetResetSelectionDone() { Session().ForgetSelectionDone(); }

NetInfoFigures NetInfoPanelFigures() {
    NetInfoFigures info;
    info.networkMatch = g_game.NetGame;
    // Each netcode has its own figures; the other's stay empty through the match.
    info.figures = NetRollbackChosen() ? NetRollbackPanelFigures() : g_lockstep.figures();
    info.desync = Session().Desynced();
    return info;
}

} // namespace z3
