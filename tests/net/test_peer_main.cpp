// A scripted opponent for the end-to-end tests of network play: it speaks the game's own messages
// over ENet on 127.0.0.1, plays along to a match without running one, and then follows its script
// once the match has gone far enough:
//
//     net-test-peer host PORT SCRIPT [TURNS [NETCODE]]  (the game joins with --lobby-join 127.0.0.1:PORT)
//     net-test-peer join PORT SCRIPT [TURNS]            (the game hosts with --lobby-host=PORT)
//
// It answers every SelectionDone and Ready with its own and sends the seed when it hosts. Hosting,
// it offers NETCODE (delay, the default, or rollback); joining, it plays the host's. Under DELAY it
// answers every Input with an empty one, and the script starts at turn TURNS; under ROLLBACK it
// sends its (empty) presses a frame every 16 ms on the presses channel, never more than the
// window ahead of the game's, and the script starts once the game's frame TURNS * 10 arrived.
//
//   play         quit the match (as its exit menu does) and play on, match after match
//   silent       say nothing more, connection up
//   quit-silent  quit the match, then say nothing more
//   disconnect   leave in the middle of the match
//   flood        10,000 Inputs at once (and as many presses datagrams), then play on
//   wrong-hash   answer every state hash with another one; quit as far on again
//   oversized    from the start: a name of 31 characters, a session name of 99 and a player count
//                of 4294967295 in the search answer, a character and a stage out of range, a chat
//                line of 300 characters that starts like the game's own; then as `play`
//   menu         its exit menu held open for 20 s: under DELAY nothing but "still here" for as
//                long, under ROLLBACK its board plays on without presses; then it quits
//   stale-ack    from then on every fifth presses datagram acknowledges a million frames; it quits
//                as far on again
//   other-match  from then on each presses datagram goes twice, once more naming the match
//                before, with every action pressed; it quits as far on again
//
// It prints what it does, and ends when the game leaves (or after 10 minutes).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "net/enum_packets.h"
#include "net/rollback_link.h"
#include "net/rollback_wire.h"
#include "net/session_options.h"
#include "net/wire_messages.h"
#include "platform/enet_host.h"

namespace z3 {
namespace {

constexpr std::uint8_t kChannel = 0;
constexpr int kFloodCount = 10000;
constexpr auto kLongestRun = std::chrono::minutes(10);

constexpr std::uint32_t kFramesPerTurn = 10;   // a rollback match's frames that count as a turn
constexpr std::uint64_t kWindow = 15;
constexpr auto kFrame = std::chrono::milliseconds(16);
constexpr auto kMenuOpen = std::chrono::seconds(20);

enum class Script { Play, Silent, QuitSilent, Disconnect, Flood, WrongHash, Oversized, Menu, StaleAck, OtherMatch };

bool ScriptFromName(const std::string& name, Script& script) {
    const std::pair<const char*, Script> names[] = {
        {"play", Script::Play},           {"silent", Script::Silent}, {"quit-silent", Script::QuitSilent},
        {"disconnect", Script::Disconnect}, {"flood", Script::Flood}, {"wrong-hash", Script::WrongHash},
        {"oversized", Script::Oversized}, {"menu", Script::Menu}, {"stale-ack", Script::StaleAck},
        {"other-match", Script::OtherMatch},
    };
    for (const auto& [n, s] : names) {
        if (name == n) {
            script = s;
            return true;
        }
    }
    return false;
}

class TestPeer {
public:
    TestPeer(bool host, Script script, int turns, Netcode netcode)
        : host_(host), script_(script), turns_(turns), netcode_(netcode) {}

    bool Start(std::uint16_t port) {
        if (!EnsureEnet()) return false;
        EnetHostConfig config;
        config.peerCount = 1;
        config.channelCount = 2;
        config.maximumPacketSize = kMaxMessageSize;
        config.datagramMagic = kEnumMagic;
        if (host_) config.bind = LoopbackEndpoint(port);
        else config.bind = LoopbackEndpoint(0);
        enet_ = EnetHost::Create(config);
        if (!enet_) return false;
        port_ = port;
        return host_ || enet_->Connect(LoopbackEndpoint(port), kConnectMagic) != 0;
    }

    // Until the game has come and gone.
    void Run() {
        const auto end = std::chrono::steady_clock::now() + kLongestRun;
        std::vector<EnetEvent> events;
        while (!over_ && std::chrono::steady_clock::now() < end) {
            events.clear();
            enet_->Service(2, events);
            for (EnetEvent& e : events) Handle(e);
            const auto now = std::chrono::steady_clock::now();
            if (menuUntil_ && now >= *menuUntil_) CloseMenu();
            if (menuUntil_ && netcode_ == Netcode::Delay && now >= nextStillHere_) {
                nextStillHere_ = now + std::chrono::seconds(1);
                Send(NetMessageType::StillHere);
            }
            if (inRollback_ && now >= nextFrame_) {
                nextFrame_ = now + kFrame;
                RollbackFrame();
            }
        }
        Say(over_ ? "the game left" : "time is up");
    }

private:
    void Say(const std::string& what) {
        std::printf("peer: %s\n", what.c_str());
        std::fflush(stdout);
    }

    void SendRaw(const std::vector<std::uint8_t>& bytes) {
        if (!silent_ && game_) enet_->Send(game_, kChannel, bytes);
    }
    void Send(NetMessageType type, std::uint8_t index = 0) {
        NetMessage m;
        m.type = type;
        m.index = index;
        SendRaw(EncodeNetMessage(m));
    }

    void Handle(EnetEvent& e) {
        switch (e.kind) {
        case EnetEventKind::Connected:
            game_ = e.peer;
            SendHello();
            break;
        case EnetEventKind::Disconnected:
            if (!host_ && !met_) {
                // The game is not up yet: knock again.
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                enet_->Connect(LoopbackEndpoint(port_), kConnectMagic);
            } else if (e.peer == game_) {
                over_ = true;
            }
            break;
        case EnetEventKind::Datagram:
            if (host_ && IsEnumRequest(e.bytes)) AnswerSearch(e.from);
            break;
        case EnetEventKind::Received:
            if (const auto hello = ParseHello(e.bytes)) {
                if (!host_) netcode_ = hello->options.matchOptions().netcode;
                OnHello();
            } else if (e.channel == kRollbackChannel) {
                if (const auto m = ParseRollbackPresses(e.bytes)) OnPresses(*m);
            } else if (const auto m = ParseNetMessage(e.bytes)) {
                OnMessage(*m);
            }
            break;
        case EnetEventKind::Delivered: break;
        }
    }

    NetMatchOptions HostOptions() const {
        NetMatchOptions o;
        o.netcode = netcode_;
        return o;
    }

    std::string Name() const { return script_ == Script::Oversized ? std::string(31, 'W') : "KORVA"; }

    void AnswerSearch(const NetEndpoint& from) {
        EnumAnswer answer;
        answer.instance = Guid{1, 2, 3, 4};
        answer.options = MakeSessionOptions(HostOptions(), false);
        answer.sessionName = "TEST PEER";
        if (script_ == Script::Oversized) {
            answer.sessionName = std::string(99, 'S');
            answer.players = 0xFFFFFFFF;
            answer.options.words[3] = 0xFFFFFFFF;
        }
        enet_->SendDatagram(from, EncodeEnumAnswer(answer));
    }

    void SendHello() {
        PlayerHello hello;
        hello.host = host_;
        hello.name = Name();
        hello.options = MakeSessionOptions(HostOptions(), false);
        enet_->Send(game_, kChannel, EncodeHello(hello));
    }

    void OnHello() {
        met_ = true;
        Say("the game said hello");
        if (script_ == Script::Oversized) {
            SendRaw({6, 200});  // no character 200
            SendRaw({7, 99});   // no stage 99
            NetMessage chat;
            chat.type = NetMessageType::Chat;
            chat.text = "<YOU> " + std::string(294, 'X');
            SendRaw(EncodeNetMessage(chat));
            chat.text = "<SYS> NOT THE SYSTEM";
            SendRaw(EncodeNetMessage(chat));
        }
        if (!host_) {
            Send(NetMessageType::Character, 3);
            Send(NetMessageType::SelectionDone);
        }
    }

    void OnMessage(const NetMessage& m) {
        switch (m.type) {
        case NetMessageType::SelectionDone:
            ++confirmations_;
            Send(NetMessageType::SelectionDone);
            // The host seeds each sequence after player selection (every third confirmation:
            // selection, versus, results).
            if (host_ && confirmations_ % 3 == 1) {
                NetMessage seed;
                seed.type = NetMessageType::Seed;
                seed.seed = 12345u + static_cast<std::uint32_t>(confirmations_);
                SendRaw(EncodeNetMessage(seed));
                SeedAgreed(seed.seed);
                seedAnswerDue_ = true;
            }
            break;
        case NetMessageType::Seed:
            SeedAgreed(m.seed);
            Send(NetMessageType::Ready);
            break;
        case NetMessageType::Ready:
            if (seedAnswerDue_) {
                seedAnswerDue_ = false;
                break;
            }
            // The match starts: both say so, and the turns count from here.
            turns_in_match_ = 0;
            matchOn_ = true;
            ++matches_;
            ++matchesSinceSeed_;
            Send(NetMessageType::Ready);
            Say("match " + std::to_string(matches_) + " starts");
            if (netcode_ == Netcode::Rollback) StartRollback();
            break;
        case NetMessageType::Input: OnInput(); break;
        case NetMessageType::StateHash:
            if (wrongHashes_) {
                NetMessage hash;
                hash.type = NetMessageType::StateHash;
                hash.turn = m.turn;
                hash.hash = m.hash ^ 1;
                SendRaw(EncodeNetMessage(hash));
            }
            break;
        default: break;
        }
    }

    void Quit() {
        NetMessage quit;
        quit.type = NetMessageType::Forfeit;
        if (inRollback_) {
            // Scored where both have every press: its presses go first, reliably.
            quit.frame = static_cast<std::uint32_t>(std::min(frame_, gameKnown_));
            SendPresses(true);
            inRollback_ = false;
        }
        SendRaw(EncodeNetMessage(quit));
        // A player who quit plays no more of that match.
        matchOn_ = false;
        Say("quits the match at turn " + std::to_string(turns_in_match_) + (quit.frame ? " frame " + std::to_string(quit.frame) : ""));
    }

    void SeedAgreed(std::uint32_t seed) {
        seed_ = seed;
        matchesSinceSeed_ = 0;
    }

    // --- The rollback presses ----------------------------------------------------------------

    void StartRollback() {
        inRollback_ = true;
        previousMatch_ = match_;
        match_ = RollbackMatchIdentity(seed_, matchesSinceSeed_);
        outbox_.Clear();
        frame_ = gameKnown_ = 0;
        nextFrame_ = std::chrono::steady_clock::now();
    }

    void OnPresses(const RollbackPresses& m) {
        if (!inRollback_ || m.match != match_) return;
        outbox_.Acknowledged(m.ack);
        const std::uint64_t last = m.firstFrame + m.presses.size() - 1;
        if (!m.presses.empty() && m.firstFrame <= gameKnown_ + 1 && last > gameKnown_) {
            gameKnown_ = last;
            // Its frames count as turns: the script starts where the lockstep's would.
            while (gameKnown_ >= static_cast<std::uint64_t>(turns_in_match_ + 1) * kFramesPerTurn && inRollback_) OnTurn();
        }
    }

    void SendPresses(bool reliable) {
        if (silent_ || !game_) return;
        // Every fifth datagram of a stale-ack peer lies; trusting it once loses presses for good.
        const bool lie = staleAcks_ && !reliable && ++sent_ % 5 == 0;
        const std::uint32_t ack = lie ? 1000000u : static_cast<std::uint32_t>(gameKnown_);
        const auto bytes = EncodeRollbackPresses(outbox_.Datagram(match_, ack, static_cast<std::uint32_t>(frame_), 0));
        if (reliable) enet_->Send(game_, kRollbackChannel, bytes);
        else enet_->SendUnreliable(game_, kRollbackChannel, bytes);
        if (otherMatch_) {
            RollbackPresses stale = outbox_.Datagram(previousMatch_ ^ 0x5A5A5A5Au, static_cast<std::uint32_t>(gameKnown_),
                                                     static_cast<std::uint32_t>(frame_), 0);
            for (std::uint8_t& p : stale.presses) p = 0xFF;
            enet_->SendUnreliable(game_, kRollbackChannel, EncodeRollbackPresses(stale));
        }
    }

    // Its board plays (on, without presses, under its exit menu too) while it is no further
    // ahead of the game than the window lets the game be ahead of it.
    void RollbackFrame() {
        if (frame_ < gameKnown_ + kWindow) {
            ++frame_;
            outbox_.Add(static_cast<std::uint32_t>(frame_), 0);
        }
        SendPresses(false);
    }

    void OpenMenu() {
        Say("opens its exit menu at turn " + std::to_string(turns_in_match_));
        menuUntil_ = std::chrono::steady_clock::now() + kMenuOpen;
        nextStillHere_ = std::chrono::steady_clock::now();
    }

    void CloseMenu() {
        menuUntil_.reset();
        Say("closes its exit menu and quits");
        if (netcode_ == Netcode::Delay) {
            // The turn it kept the game waiting for, then the quit.
            SendEmptyInput();
        }
        Quit();
    }

    void SendEmptyInput() {
        NetMessage input;
        input.type = NetMessageType::Input;
        input.frameMs = 1;
        input.latency = 1;
        SendRaw(EncodeNetMessage(input));
    }

    void OnInput() {
        if (netcode_ == Netcode::Rollback || !matchOn_) return;   // a rollback match has no turns to answer
        if (menuUntil_) return;   // the menu holds its turn
        OnTurn();
    }

    // A turn of the match went by: under DELAY an Input came, under ROLLBACK ten more frames of
    // the game's. The script acts at turn TURNS.
    void OnTurn() {
        const bool lockstep = netcode_ == Netcode::Delay;
        ++turns_in_match_;
        if (turns_in_match_ == 2 * turns_ && (script_ == Script::StaleAck || script_ == Script::OtherMatch)) {
            Quit();
            return;
        }
        if (turns_in_match_ == turns_) {
            switch (script_) {
            case Script::Play:
            case Script::Oversized: Quit(); return;
            case Script::Silent:
                Say("goes silent at turn " + std::to_string(turns_in_match_));
                silent_ = true;
                return;
            case Script::QuitSilent:
                Quit();
                Say("goes silent");
                silent_ = true;
                return;
            case Script::Disconnect:
                Say("disconnects at turn " + std::to_string(turns_in_match_));
                inRollback_ = false;
                enet_->Disconnect(game_);
                return;
            case Script::Flood: {
                Say("floods at turn " + std::to_string(turns_in_match_));
                NetMessage input;
                input.type = NetMessageType::Input;
                input.frameMs = 1;
                input.latency = 1;
                const auto bytes = EncodeNetMessage(input);
                for (int i = 0; i < kFloodCount; ++i) SendRaw(bytes);
                if (!lockstep) {
                    for (int i = 0; i < kFloodCount; ++i) SendPresses(false);
                }
                return;
            }
            case Script::WrongHash:
                Say("answers the hashes wrongly from turn " + std::to_string(turns_in_match_));
                wrongHashes_ = true;
                break;
            case Script::Menu:
                OpenMenu();
                return;
            case Script::StaleAck:
                Say("acknowledges a million frames from turn " + std::to_string(turns_in_match_));
                staleAcks_ = true;
                break;
            case Script::OtherMatch:
                Say("sends presses of another match from turn " + std::to_string(turns_in_match_));
                otherMatch_ = true;
                break;
            }
        }
        if (script_ == Script::WrongHash && turns_in_match_ == 2 * turns_) {
            Quit();
            return;
        }
        if (lockstep) SendEmptyInput();
    }

    bool host_;
    Script script_;
    int turns_;
    Netcode netcode_;
    // The rollback exchange of the match on.
    bool inRollback_ = false;
    std::uint32_t seed_ = 0;
    std::uint32_t matchesSinceSeed_ = 0;
    std::uint32_t match_ = 0, previousMatch_ = 0;
    RollbackOutbox outbox_;
    std::uint64_t frame_ = 0;       // its own frames given
    std::uint64_t gameKnown_ = 0;   // every frame of the game's up to this one arrived
    std::chrono::steady_clock::time_point nextFrame_;
    std::optional<std::chrono::steady_clock::time_point> menuUntil_;
    std::chrono::steady_clock::time_point nextStillHere_;
    bool staleAcks_ = false;
    std::uint32_t sent_ = 0;
    bool matchOn_ = false;
    bool otherMatch_ = false;
    std::unique_ptr<EnetHost> enet_;
    std::uint16_t port_ = 0;
    EnetPeerId game_ = 0;
    bool met_ = false;
    bool over_ = false;
    bool silent_ = false;
    bool seedAnswerDue_ = false;
    bool wrongHashes_ = false;
    int confirmations_ = 0;
    int turns_in_match_ = 0;
    int matches_ = 0;
};

} // namespace
} // namespace z3

int main(int argc, char** argv) {
    z3::Script script{};
    const std::string role = argc > 1 ? argv[1] : "";
    if (argc < 4 || (role != "host" && role != "join") || !z3::ScriptFromName(argv[3], script)) {
        std::fprintf(stderr, "usage: net-test-peer host|join PORT play|silent|quit-silent|disconnect|flood|wrong-hash|oversized|"
                             "menu|stale-ack|other-match [TURNS [delay|rollback]]\n");
        return 2;
    }
    const auto port = static_cast<std::uint16_t>(std::atoi(argv[2]));
    const int turns = argc > 4 ? std::max(1, std::atoi(argv[4])) : 100;
    const std::string netcode = argc > 5 ? argv[5] : "delay";
    if (netcode != "delay" && netcode != "rollback") {
        std::fprintf(stderr, "net-test-peer: the netcode is delay or rollback, not %s\n", netcode.c_str());
        return 2;
    }
    z3::TestPeer peer(role == "host", script, turns, netcode == "delay" ? z3::Netcode::Delay : z3::Netcode::Rollback);
    if (!peer.Start(port)) {
        std::fprintf(stderr, "net-test-peer: cannot open 127.0.0.1:%u\n", static_cast<unsigned>(port));
        return 1;
    }
    peer.Run();
    return 0;
}
