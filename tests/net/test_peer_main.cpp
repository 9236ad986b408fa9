// A scripted opponent for the end-to-end tests of network play: it speaks the game's own messages
// over ENet on 127.0.0.1, plays along to a match without running one (it answers every Input with
// an empty one, every SelectionDone and Ready with its own, sends the seed when it hosts), and then
// follows its script once the match has run TURNS turns:
//
//     net-test-peer host PORT SCRIPT [TURNS]    (the game joins with --lobby-join 127.0.0.1:PORT)
//     net-test-peer join PORT SCRIPT [TURNS]    (the game hosts with --lobby-host=PORT)
//
//   play         quit the match (as its exit menu does) and play on, match after match
//   silent       say nothing more, connection up
//   quit-silent  quit the match, then say nothing more
//   disconnect   leave in the middle of the turn
//   flood        10,000 Inputs at once, then play on
//   wrong-hash   answer every turn's state hash with another one; quit TURNS turns later
//   oversized    from the start: a name of 31 characters, a session name of 99 and a player count
//                of 4294967295 in the search answer, a character and a stage out of range, a chat
//                line of 300 characters that starts like the game's own; then as `play`
//
// It prints what it does, and ends when the game leaves (or after 10 minutes).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "net/enum_packets.h"
#include "net/session_options.h"
#include "net/wire_messages.h"
#include "platform/enet_host.h"

namespace z3 {
namespace {

constexpr std::uint8_t kChannel = 0;
constexpr int kFloodCount = 10000;
constexpr auto kLongestRun = std::chrono::minutes(10);

enum class Script { Play, Silent, QuitSilent, Disconnect, Flood, WrongHash, Oversized };

bool ScriptFromName(const std::string& name, Script& script) {
    const std::pair<const char*, Script> names[] = {
        {"play", Script::Play},           {"silent", Script::Silent}, {"quit-silent", Script::QuitSilent},
        {"disconnect", Script::Disconnect}, {"flood", Script::Flood}, {"wrong-hash", Script::WrongHash},
        {"oversized", Script::Oversized},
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
    TestPeer(bool host, Script script, int turns) : host_(host), script_(script), turns_(turns) {}

    bool Start(std::uint16_t port) {
        if (!EnsureEnet()) return false;
        EnetHostConfig config;
        config.peerCount = 1;
        config.channelCount = 1;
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
            enet_->Service(5, events);
            for (EnetEvent& e : events) Handle(e);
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
            if (ParseHello(e.bytes)) OnHello();
            else if (const auto m = ParseNetMessage(e.bytes)) OnMessage(*m);
            break;
        case EnetEventKind::Delivered: break;
        }
    }

    // The peer plays the lockstep: as a host it offers DELAY.
    static NetMatchOptions LockstepOptions() {
        NetMatchOptions o;
        o.netcode = Netcode::Delay;
        return o;
    }

    std::string Name() const { return script_ == Script::Oversized ? std::string(31, 'W') : "KORVA"; }

    void AnswerSearch(const NetEndpoint& from) {
        EnumAnswer answer;
        answer.instance = Guid{1, 2, 3, 4};
        answer.options = MakeSessionOptions(LockstepOptions(), false);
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
        hello.options = MakeSessionOptions(LockstepOptions(), false);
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
                seedAnswerDue_ = true;
            }
            break;
        case NetMessageType::Seed: Send(NetMessageType::Ready); break;
        case NetMessageType::Ready:
            if (seedAnswerDue_) {
                seedAnswerDue_ = false;
                break;
            }
            // The match starts: both say so, and the turns count from here.
            turns_in_match_ = 0;
            ++matches_;
            Send(NetMessageType::Ready);
            Say("match " + std::to_string(matches_) + " starts");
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
        Send(NetMessageType::Forfeit);
        Say("quits the match at turn " + std::to_string(turns_in_match_));
    }

    void OnInput() {
        ++turns_in_match_;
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
                return;
            }
            case Script::WrongHash:
                Say("answers the hashes wrongly from turn " + std::to_string(turns_in_match_));
                wrongHashes_ = true;
                break;
            }
        }
        if (script_ == Script::WrongHash && turns_in_match_ == 2 * turns_) {
            Quit();
            return;
        }
        NetMessage input;
        input.type = NetMessageType::Input;
        input.frameMs = 1;
        input.latency = 1;
        SendRaw(EncodeNetMessage(input));
    }

    bool host_;
    Script script_;
    int turns_;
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
        std::fprintf(stderr, "usage: net-test-peer host|join PORT play|silent|quit-silent|disconnect|flood|wrong-hash|oversized [TURNS]\n");
        return 2;
    }
    const auto port = static_cast<std::uint16_t>(std::atoi(argv[2]));
    const int turns = argc > 4 ? std::max(1, std::atoi(argv[4])) : 100;
    z3::TestPeer peer(role == "host", script, turns);
    if (!peer.Start(port)) {
        std::fprintf(stderr, "net-test-peer: cannot open 127.0.0.1:%u\n", static_cast<unsigned>(port));
        return 1;
    }
    peer.Run();
    return 0;
}
