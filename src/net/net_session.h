#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "net/enum_packets.h"
#include "net/input_queues.h"
#include "net/rollback_link.h"
#include "net/net_wait.h"
#include "net/peer_wait.h"
#include "net/session_options.h"
#include "platform/enet_host.h"
#include "platform/event.h"

namespace z3 {

class NetworkLog;

// Where the session listens and searches. The defaults are the game's; tests point every address
// at the loopback interface.
struct NetSessionConfig {
    std::uint16_t defaultPort = 2302;
    std::uint32_t bindHost = 0;             // network order; 0: every interface
    std::uint32_t broadcastHost = 0xFFFFFFFF;  // where an empty address searches
    std::uint32_t peerTimeoutMs = 10000;    // a silent peer is dropped after this
    std::uint32_t enumIntervalMs = 1000;    // a search asks again this often
    std::uint32_t connectTimeoutMs = 5000;  // joining gives up after this
    std::uint32_t lobbyEnumTimeoutMs = 10000;  // a lobby launch waits this long for its host
    std::uint32_t resolveTimeoutMs = 4000;  // a typed host name's lookup is given up after this
};

// The port a text names: the usual decimal conversion (leading blanks, then digits as far as they
// go), its low 16 bits; 0 (empty, not a number, a multiple of 65536) gives the default port.
std::uint16_t PortFromText(const std::string& text, std::uint16_t defaultPort);

// One session found by a search.
struct HostListEntry {
    Guid instance{};
    NetEndpoint hostAddress;
    std::string sessionName;
    SessionOptions options;
    std::uint32_t players = 1;
};

// Who the local player is and, when hosting, the session it offers.
struct NetIdentity {
    std::string playerName = "PLAYER";
    std::string sessionName = "TEST";
    std::string portText;  // empty, not a number or a multiple of 65536: the default port
    NetMatchOptions options;
    bool extraStage = false;
};

// The two-player session over ENet: hosting, searching, joining, the peer's arrival and
// departure, and every message of a network game. One service thread plays DirectPlay's threads:
// it receives, reports acknowledgements and connections, and only pushes records under the queue
// locks and sets events. Everything else runs on the caller's (the main) thread.
class NetSession {
public:
    explicit NetSession(NetworkLog& log);
    ~NetSession();
    NetSession(const NetSession&) = delete;
    NetSession& operator=(const NetSession&) = delete;

    NetSessionConfig config;

    // The lobby's buttons. Each writes its status lines to the log and reports success.
    bool Prepare();
    bool Host(const NetIdentity& identity);
    bool Search(const std::string& addressText, const std::string& portText);
    bool Join(const NetIdentity& identity);
    // The lobby launch: host at once, or find the host at `address` and join it.
    bool StartFromLobby(bool host, const NetIdentity& identity, const std::string& address);
    // Ends the session (the peer hears of it) and every ENet object.
    void Close();
    // Leaving network play: closes the events, empties the queues, then Close.
    void Leave();

    // Blocking waits (joining, the lobby launch, the match's waits) draw their frames through
    // this (see PeerWait); Close or Leave ends the wait. Unset: waits draw nothing.
    PeerWaitFrame waitFrame;

    // Host list, under hostListLock.
    std::mutex hostListLock;
    std::vector<HostListEntry> hostList;  // newest first
    Guid selectedInstance{};
    bool SelectFirstHost();  // caller holds hostListLock
    int IndexOfSelected();   // caller holds hostListLock
    bool Enumerating() const { return enumerating_; }

    bool ready() const { return ready_; }
    bool IsHost() const { return isHost_; }
    bool Connected() const { return host_ && !disconnected_; }
    bool RemotePresent() const;
    bool LobbyHosted() const { return lobbyHostFlag_; }
    SessionOptions Options() const;
    NetMatchOptions MatchOptions() const { return Options().matchOptions(); }
    int ArenaCount() const { return Options().extraStage() ? 20 : 19; }
    std::string LocalName() const;
    std::string RemoteName() const;
    // The names as both machines show them: the host's first.
    std::array<std::string, 2> DisplayedNames() const;
    std::uint32_t RoundTripMs() const;
    NetEndpoint LocalEndpoint() const;

    // The events of a network game (manual reset).
    Event PeerReadyEvent, SeedEvent, PeerLostEvent, SelectionDoneEvent, PeerQuitEvent,
        PeerPresentEvent, RemoteInputEvent, InputConfirmedEvent;
    void CreateGameEvents();
    void CloseGameEvents();
    // Waits for `awaited`, the peer's loss or its quitting, whichever comes first, and resets the
    // one that came; the wait keeps the program alive and may end by ESCAPE, the window or the
    // peer's silence (PeerWait). No peer or closed events count as a lost peer.
    // The queue events are reset by whoever empties the queue, not by the waiter.
    NetWaitResult WaitFor(Event& awaited, bool resetAwaited = true);
    // The same wait for whatever `pending` (asked every few milliseconds, on the caller's thread)
    // says is still missing: Done once it returns false. `framesDrawn`: the waiting frames shown.
    NetWaitResult WaitWhile(const std::function<bool()>& pending, std::uint32_t* framesDrawn = nullptr);

    // The frame the peer's last quit named (0: none); read once PeerQuitEvent is set.
    std::uint32_t QuitFrame() const { return quitFrame_; }

    // Messages that came from the remote player so far (any kind): a wait watches it for silence.
    std::uint32_t HeardCount() const { return heard_; }
    // StillHere to the peer, at most once a second; every frame of a network game calls it.
    void KeepAlive();
    // The remote player said nothing for too long: dropped as if its connection had.
    void DropSilentPeer();

    InputQueues queues;
    // The presses of a rollback match, off their unreliable channel.
    RollbackInbox rollbackInbox;
    // Unreliable as a rule; reliable for the last presses of a match, which nothing repeats.
    bool SendRollbackPresses(std::span<const std::uint8_t> bytes, bool reliable = false);

    // Sending to the remote player; false when there is none or the session is down.
    bool Send(std::span<const std::uint8_t> bytes, std::uint64_t token = 0);
    bool SendChat(const std::string& text);        // "<YOU> %s" here, "<HIM> %s" there
    bool SendSystemLine(const std::string& text);  // "<SYS> %s" there only

    // What the peer sent that belongs to the main thread, taken there.
    std::optional<int> TakeReceivedCharacter();
    std::optional<int> TakeReceivedStage();
    std::optional<std::uint32_t> TakeReceivedSeed();
    bool TakeNewOpponent();
    // Our own character and stage as the host announces them to an arriving opponent.
    void SetLocalSelection(int character, int stage);
    // The GO buttons' agreement. Each confirmation screen (player selection, versus) takes one
    // SelectionDone from each side. Counting them, instead of resetting an event when a screen
    // starts, keeps the one a faster peer sent before this machine reached the screen.
    void BeginConfirmationScreen() { selectionDoneBase_ = selectionDoneSent_.load(); }
    void NoteSelectionDoneSent() { ++selectionDoneSent_; }
    bool SelectionDoneArrived() const { return selectionDoneCount_ > selectionDoneBase_; }
    void ForgetSelectionDone() { selectionDoneBase_ = selectionDoneCount_.load(); }
    std::uint32_t SelectionDoneCount() const { return selectionDoneCount_; }

    // Desync detection: the hash of both boards at the end of a turn, ours and the peer's.
    void RecordTurnHash(std::uint32_t turn, std::uint64_t hash);
    void ForgetTurnHashes();
    bool Desynced() const { return desync_; }

    // The test hooks of a misbehaving peer: raw bytes, as they would come off the wire.
    void ReceiveForTest(std::span<const std::uint8_t> bytes) { OnReceive(bytes); }

private:
    bool StartHost(const std::optional<NetEndpoint>& bind, std::size_t peers, bool broadcast);
    void StopHost();
    void ServiceLoop();
    void Dispatch(EnetEvent& event);
    void OnConnected(const EnetEvent& event);
    void OnDisconnected(EnetPeerId peer);
    void OnHello(EnetPeerId peer, std::span<const std::uint8_t> bytes);
    void OnReceive(std::span<const std::uint8_t> bytes);
    void OnDatagram(const EnetEvent& event);
    void UpdatePresence();
    // A new opponent, or none: both sides count their screens from nothing.
    void ResetSelectionCounts();
    void SendHello(EnetPeerId peer);
    void DropRemote(EnetPeerId peer);
    void EnumerateTick();
    void DropSilentNewcomer();
    void CancelEnumeration();
    bool ConnectTo(const NetEndpoint& endpoint);
    bool HostSession(const NetIdentity& identity, std::uint16_t port);
    bool HostAs(const NetIdentity& identity, bool launched);
    bool JoinEntry(const HostListEntry& entry, bool launched);
    void SetLocalName(const NetIdentity& identity, bool host);
    // Writes the line, closes the session, reports failure.
    bool Fail(const std::string& line);
    bool ResolveTyped(const std::string& text, std::uint32_t& host);
    bool WaitUntil(const std::function<bool()>& done, std::uint32_t timeoutMs);
    std::uint16_t PortOf(const std::string& text) const { return PortFromText(text, config.defaultPort); }
    void CompareHashes(std::uint32_t turn);

    NetworkLog& log_;
    std::unique_ptr<EnetHost> host_;
    std::thread service_;
    std::atomic<bool> stopService_{false};
    bool ready_ = false;
    std::atomic<bool> isHost_{true};
    std::atomic<bool> disconnected_{true};
    std::atomic<bool> eventsOpen_{false};
    std::atomic<bool> hosting_{false};     // a session of ours is up and answers searches
    bool lobbyHostFlag_ = false;

    // Player information, under playerLock_.
    mutable std::mutex playerLock_;
    EnetPeerId remotePeer_ = 0;    // the other player, once his hello arrived
    EnetPeerId pendingPeer_ = 0;   // connected, hello not yet here
    std::uint32_t pendingSince_ = 0;
    EnetPeerId joinPeer_ = 0;      // the host we connect to
    bool connecting_ = false;      // a join waits for its connection
    bool joinFailed_ = false;
    std::string localName_;
    std::string remoteName_;
    std::array<std::string, 2> displayedNames_;
    SessionOptions options_;
    std::string sessionName_;
    std::uint32_t maxPlayers_ = 1;
    Guid instance_{};

    // The search, under hostListLock.
    std::atomic<bool> enumerating_{false};
    NetEndpoint enumTarget_;
    std::uint32_t enumSent_ = 0;
    std::uint32_t lastEnumMs_ = 0;

    // Received for the main thread.
    std::atomic<int> receivedCharacter_{-1};
    std::atomic<int> receivedStage_{-1};
    std::atomic<std::uint64_t> receivedSeed_{0};  // bit 32 set: a seed is waiting
    std::atomic<bool> newOpponent_{false};
    std::atomic<int> localCharacter_{0};
    std::atomic<int> localStage_{0};
    std::atomic<std::uint32_t> selectionDoneCount_{0};  // received
    std::atomic<std::uint32_t> selectionDoneSent_{0};
    std::atomic<std::uint32_t> selectionDoneBase_{0};   // sent before the current screen
    std::atomic<std::uint32_t> heard_{0};
    std::atomic<std::uint32_t> quitFrame_{0};
    std::uint32_t lastKeepAliveMs_ = 0;
    bool keptAlive_ = false;

    std::mutex hashLock_;
    std::map<std::uint32_t, std::uint64_t> ownHashes_, remoteHashes_;
    std::atomic<bool> desync_{false};
};

// The program's session.
extern NetSession g_netSession;

} // namespace z3
