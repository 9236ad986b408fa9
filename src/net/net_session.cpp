/*
 * Runs one two-player network game over ENet: hosting, finding and joining a session, the hello
 * exchange that admits a peer, the messages and the waits for them. A service thread, started with
 * the transport host, turns transport events into session state; callers on other threads meet it
 * through playerLock_, hostListLock, hashLock_, the game events and the queues. A connection
 * becomes the remote player once its hello is accepted, and game messages from other peers are
 * ignored. Hosting opens the transport and then the game events; joining first collects answers to
 * enumeration requests, then connects to one of the listed hosts. StopHost joins the service
 * thread before it frees the transport host that this thread uses.
 */
#include "net/net_session.h"

#include <algorithm>
#include <random>

#include "net/net_text.h"
#include "net/network_log.h"
#include "net/wire_messages.h"
#include "platform/host_address.h"
#include "platform/system_clock.h"

namespace z3 {

NetSession g_netSession(g_networkLog);

namespace {

constexpr std::uint8_t kChannel = 0;
constexpr std::size_t kMostSessionsListed = 256;
// Bounds the two turn-hash maps when one machine's hashes run ahead of the other's and wait for
// their counterpart.
constexpr std::size_t kMostHashesKept = 256;
// EnumerateTick and DropSilentNewcomer run after each Service call, so a longer wait here delays
// them as well.
constexpr std::uint32_t kServiceWaitMs = 2;
constexpr std::uint32_t kLeaveWaitMs = 300;
// Bit 32 lies above any 32-bit seed and marks that one has arrived. A received seed of 0 is stored
// as 0x100000000 and so differs from the plain 0 that means no seed.
constexpr std::uint64_t kSeedWaiting = std::uint64_t(1) << 32;

// The result names one hosted session. OnDatagram takes two answers with the same instance for the
// same host, so two sessions must not share a value.
Guid RandomGuid() {
    std::random_device device;
    Guid guid{};
    for (auto& byte : guid) byte = static_cast<std::uint8_t>(device());
    return guid;
}

// Everything the game shows of a player has a name.
std::string NameOrDefault(const std::string& name) {
    // Emptiness is tested after DrawableText, not before. UpdatePresence reads an empty remote
    // name as nobody there, so an accepted opponent must have a non-empty one.
    std::string drawable = DrawableText(name, kPlayerNameField);
    return drawable.empty() ? "PLAYER" : drawable;
}

// The lobby's buttons end their failure lines in "!...", the lobby launch in " !...".
std::string FailureLine(const char* text, bool launched) { return std::string(text) + (launched ? " !..." : "!..."); }

std::string VersionErrorLine(std::uint32_t serverVersion, std::uint32_t clientVersion = PROTOCOL_VERSION) {
    // A version read from a peer's message can be any 32-bit number; the cap keeps the shown text
    // within bounds.
    const auto shown = [](std::uint32_t v) { return VersionText(std::min(v, kLargestShownVersion)); };
    return "VERSIONS ERROR : SERVER (" + shown(serverVersion) + ") CLIENT (" + shown(clientVersion) + ")";
}

} // namespace

NetSession::NetSession(NetworkLog& log) : queues(RemoteInputEvent, InputConfirmedEvent), log_(log) {}

// Close joins the service thread. Destroying a std::thread that is still joinable would terminate
// the program.
NetSession::~NetSession() { Close(); }

// --- Starting and ending ----------------------------------------------------------------------

bool NetSession::Prepare() {
    // Close also clears ready_, so EnsureEnet is asked again at each Prepare, and no session of an
    // earlier attempt is still running when a new one starts.
    Close();
    if (!ready_) {
        if (EnsureEnet()) {
            ready_ = true;
        } else {
            log_.Append("TCP/IP NOT DETECTED!...");
            log_.Append("PLEASE CHECK YOUR OPERATING SYSTEM");
        }
    }
    return ready_;
}

bool NetSession::StartHost(const std::optional<NetEndpoint>& bind, std::size_t peers, bool broadcast) {
    EnetHostConfig hostConfig;
    hostConfig.bind = bind;
    hostConfig.peerCount = peers;
    hostConfig.channelCount = 2;   // the game's messages, and a rollback match's presses
    hostConfig.maximumPacketSize = kMaxMessageSize;
    hostConfig.broadcast = broadcast;
    hostConfig.datagramMagic = kEnumMagic;
    host_ = EnetHost::Create(hostConfig);
    if (!host_) return false;
    // The flag is cleared before the thread starts: after a StopHost it is still true, and
    // ServiceLoop would end at its first test. The thread comes last because it uses host_ without
    // checking it.
    stopService_ = false;
    service_ = std::thread([this] { ServiceLoop(); });
    return true;
}

// Must not be called on the service thread, which cannot join itself. That is why the service
// thread gets rid of a peer through DropRemote and not through Close.
void NetSession::StopHost() {
    if (!host_) return;
    EnetPeerId peer = 0;
    {
        std::lock_guard guard(playerLock_);
        // Takes the connection that got furthest: the accepted player, else our own outgoing
        // connection, else a newcomer that has not said hello. An id of 0 stands for none.
        peer = remotePeer_ ? remotePeer_ : joinPeer_ ? joinPeer_ : pendingPeer_;
    }
    if (peer) {
        // Tell the peer at once rather than leaving it to notice the silence 10 s later, after
        // what we sent last (a quit): the service thread runs the goodbye meanwhile.
        host_->Disconnect(peer, kLeaveWaitMs);
        const std::uint32_t start = SystemMillis();
        while (host_->HasPeer(peer) && SystemMillis() - start < kLeaveWaitMs) SleepMillis(5);
        // Ends the connection outright if the goodbye was not finished within kLeaveWaitMs.
        host_->DisconnectNow(peer);
    }
    // The order matters: flag, join, then reset. The service thread uses host_ without a lock, so
    // the object has to outlive it.
    stopService_ = true;
    if (service_.joinable()) service_.join();
    host_.reset();
    {
        // Cleared after the join, when no late event can put a peer or a name back.
        std::lock_guard guard(playerLock_);
        remotePeer_ = pendingPeer_ = joinPeer_ = 0;
        connecting_ = false;
        remoteName_.clear();
    }
    hosting_ = false;
    enumerating_ = false;
    // From here Send and SendRollbackPresses refuse at once. With the remote name now empty,
    // UpdatePresence resets PeerPresentEvent.
    disconnected_ = true;
    UpdatePresence();
}

// May be called repeatedly, since StopHost returns at once without a host. The game events and the
// queues are left as they are; Leave deals with those.
void NetSession::Close() {
    CancelEnumeration();
    {
        std::lock_guard guard(hostListLock);
        selectedInstance = {};
    }
    {
        std::lock_guard guard(playerLock_);
        maxPlayers_ = 1;
    }
    lobbyHostFlag_ = false;
    StopHost();
    ready_ = false;
}

void NetSession::Leave() {
    // Closed first: WaitFor and WaitWhile test eventsOpen_ in each round and then return PeerLost
    // instead of waiting on a session that is being taken down.
    CloseGameEvents();
    queues.ClearAll();
    Close();
}

void NetSession::CreateGameEvents() {
    for (Event* e : {&PeerReadyEvent, &SeedEvent, &PeerLostEvent, &SelectionDoneEvent, &PeerQuitEvent,
                     &PeerPresentEvent, &RemoteInputEvent, &InputConfirmedEvent}) {
        // The signals of an earlier session are wiped before eventsOpen_ lets the waits look at
        // them. This wipes PeerPresentEvent too, although a joining player's host has already been
        // accepted by now, so the UpdatePresence below sets it again from the names.
        e->Reset();
    }
    eventsOpen_ = true;
    UpdatePresence();
}

// The events keep their signals; the waits merely stop looking at them until CreateGameEvents
// resets and reopens them.
void NetSession::CloseGameEvents() { eventsOpen_ = false; }

// --- The lobby's actions ----------------------------------------------------------------------

std::uint16_t PortFromText(const std::string& text, std::uint16_t defaultPort) {
    // Reads digits after leading blanks and stops at the first other character: " 2300x" gives
    // 2300. Text that is empty, blank or starts with a letter leaves the value 0, which selects
    // the default port.
    std::size_t i = text.find_first_not_of(" \t");
    std::uint32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + static_cast<std::uint32_t>(text[i] - '0');
    const auto port = static_cast<std::uint16_t>(value & 0xFFFF);
    return port != 0 ? port : defaultPort;
}

bool NetSession::HostSession(const NetIdentity& identity, std::uint16_t port) {
    {
        std::lock_guard guard(playerLock_);
        // These fields are filled, and hosting_ is set, before StartHost: the service thread
        // answers enumeration requests and hellos from them as soon as it runs.
        sessionName_ = DrawableText(identity.sessionName, kSessionNameField);
        maxPlayers_ = 2;
        options_ = MakeSessionOptions(identity.options, identity.extraStage);
        instance_ = RandomGuid();
    }
    hosting_ = true;
    // Two peer slots although one opponent is admitted: the spare one lets a further connection
    // come in far enough for OnConnected to refuse it.
    const bool ok = StartHost(NetEndpoint{config.bindHost, port}, 2, false);
    if (!ok) hosting_ = false;
    disconnected_ = !ok;
    return ok;
}

bool NetSession::Host(const NetIdentity& identity) {
    if (!HostAs(identity, false)) return false;
    log_.Append("SESSION CREATED.");
    return true;
}

bool NetSession::HostAs(const NetIdentity& identity, bool launched) {
    if (!Prepare()) return false;
    // Set before the transport opens, because SendHello passes the name and the host flag on to
    // whoever connects.
    SetLocalName(identity, true);
    if (!HostSession(identity, PortOf(identity.portText))) return Fail(FailureLine("CAN'T CREATE THE SESSION", launched));
    CreateGameEvents();
    {
        std::lock_guard guard(hostListLock);
        hostList.clear();
    }
    if (!MatchOptions().InRange()) {
        CloseGameEvents();
        // Fail closes the session just opened, so a host with unusable options does not stay
        // visible to searches.
        return Fail(FailureLine("ERROR OF SESSION INFOS", launched));
    }
    return true;
}

bool NetSession::Search(const std::string& addressText, const std::string& portText) {
    CloseGameEvents();
    queues.ClearAll();
    if (!Prepare()) return false;
    // The all-zero address counts as nothing typed. The search then goes to config.broadcastHost,
    // and StartHost is asked for a broadcasting host.
    const std::string name = addressText == "000.000.000.000" ? std::string() : addressText;
    std::uint32_t target = config.broadcastHost;
    if (name.find_first_not_of(' ') != std::string::npos && !ResolveTyped(name, target)) return false;
    {
        std::lock_guard guard(hostListLock);
        hostList.clear();
    }
    // Port 0 lets the system choose our own port. The single peer slot is for Join, which connects
    // through this same transport host.
    if (!StartHost(NetEndpoint{config.bindHost, 0}, 1, name.empty())) {
        log_.Append("ERROR DURING THE ENUM OF THE SESSIONS!...");
        return false;
    }
    {
        std::lock_guard guard(hostListLock);
        enumTarget_ = {target, PortOf(portText)};
        // Zero makes EnumerateTick send its first request at once instead of waiting out the
        // interval.
        enumSent_ = 0;
        enumerating_ = true;
    }
    log_.Append("SEARCHING FOR SESSIONS...");
    return true;
}

bool NetSession::Join(const NetIdentity& identity) {
    HostListEntry entry;
    {
        std::lock_guard guard(hostListLock);
        if (!host_ || !enumerating_) {
            log_.Append("PLEASE REFRESH SESSIONS!...");
            return false;
        }
        if (hostList.empty()) {
            log_.Append("NO SESSION TO JOIN!...");
            return false;
        }
        // The selection is kept as an instance and not as a position, since new answers are
        // inserted at the front of the list and shift the rows.
        const int index = IndexOfSelected();
        if (index < 0) {
            log_.Append("YOU MUST SELECT A SESSION!...");
            return false;
        }
        // Copied while the lock is held: the service thread may insert entries during the connect,
        // and CancelEnumeration empties the list afterwards.
        entry = hostList[static_cast<std::size_t>(index)];
    }
    // This refusal leaves the search running, so another listed session can still be chosen.
    if (entry.options.version() != PROTOCOL_VERSION) {
        log_.Append(VersionErrorLine(entry.options.version()));
        return false;
    }
    SetLocalName(identity, false);
    if (!JoinEntry(entry, false)) return false;
    log_.Append("SESSION JOINED.");
    return true;
}

// The entry must not refer into hostList, which changes while this runs; both callers pass their
// own copy.
bool NetSession::JoinEntry(const HostListEntry& entry, bool launched) {
    if (!ConnectTo(entry.hostAddress)) {
        disconnected_ = true;
        log_.Append(FailureLine("CAN'T JOIN THE SESSION", launched));
        // The search goes on: the player may try again.
        if (launched) Close();
        return false;
    }
    // Send refuses while disconnected_ is set, so it is cleared once the host's hello has been
    // accepted.
    disconnected_ = false;
    CancelEnumeration();
    CreateGameEvents();
    if (!MatchOptions().InRange()) {
        CloseGameEvents();
        return Fail(FailureLine("ERROR OF SESSION INFOS", launched));
    }
    return true;
}

bool NetSession::StartFromLobby(bool host, const NetIdentity& identity, const std::string& address) {
    if (host) {
        log_.Append("HOST MANAGEMENT...");
        if (!HostAs(identity, true)) return false;
        // Set after HostAs, whose Prepare goes through Close and would clear the flag again.
        lobbyHostFlag_ = true;
        return true;
    }

    log_.Append("CLIENT MANAGEMENT...");
    if (!Prepare()) return false;
    SetLocalName(identity, false);
    const std::uint16_t port = PortOf(identity.portText);
    log_.Append("HOST ADDRESS :");
    // A default of 0 tells a port that was given from one that was not; PortOf alone would hide
    // the difference.
    const bool portGiven = PortFromText(identity.portText, 0) != 0;
    log_.Append(portGiven ? "IP PORT : " + std::to_string(port) : "DEFAULT IP PORT USED.");
    log_.Append(address.empty() ? "CAN'T FIND IP ADDRESS !" : "IP ADDRESS : " + DrawableText(address, kSessionNameLimit));

    std::uint32_t target = 0;
    if (address.empty() || !ResolveHostName(address, target)) return Fail("CAN'T ENUM SESSIONS !...");
    if (!StartHost(NetEndpoint{config.bindHost, 0}, 1, false)) return Fail("CAN'T ENUM SESSIONS !...");
    {
        std::lock_guard guard(hostListLock);
        hostList.clear();
        enumTarget_ = {target, port};
        enumSent_ = 0;
        enumerating_ = true;
    }
    // The host may still be starting: keep asking until it answers or the time is up.
    const bool found = WaitUntil([this] {
        std::lock_guard guard(hostListLock);
        return !hostList.empty();
    }, config.lobbyEnumTimeoutMs);
    if (!found) return Fail("CAN'T ENUM SESSIONS !...");
    HostListEntry entry;
    {
        std::lock_guard guard(hostListLock);
        entry = hostList.front();
    }
    // Checked before connecting: a host of another version would read us wrongly, and we it.
    if (entry.options.version() != PROTOCOL_VERSION) return Fail(VersionErrorLine(entry.options.version()));
    if (!JoinEntry(entry, true)) return false;
    lobbyHostFlag_ = false;
    return true;
}

// Logs the reason, closes the session and returns false, so that a caller can end with one return
// statement.
bool NetSession::Fail(const std::string& line) {
    log_.Append(line);
    Close();
    return false;
}

void NetSession::SetLocalName(const NetIdentity& identity, bool host) {
    {
        std::lock_guard guard(playerLock_);
        localName_ = NameOrDefault(identity.playerName);
    }
    // The flag decides which hellos OnHello accepts and whose name is shown first, so it has to be
    // right before a connection can arrive.
    isHost_ = host;
}

bool NetSession::ConnectTo(const NetEndpoint& endpoint) {
    {
        std::lock_guard guard(playerLock_);
        joinFailed_ = false;
        remotePeer_ = joinPeer_ = 0;
        // Set before Connect: OnConnected turns away a connection that arrives while nobody is
        // joining.
        connecting_ = true;
    }
    const EnetPeerId peer = host_->Connect(endpoint, kConnectMagic);
    if (peer == 0) return false;
    // A transport connection is not enough. The wait ends when OnHello has accepted the host and
    // set remotePeer_, or early through joinFailed_ when the host was refused or hung up.
    const bool answered = WaitUntil([this] {
        std::lock_guard guard(playerLock_);
        return remotePeer_ != 0 || joinFailed_;
    }, config.connectTimeoutMs);
    std::lock_guard guard(playerLock_);
    connecting_ = false;
    // remotePeer_ is read again under the lock because the host may have gone between the end of
    // the wait and this point.
    if (answered && remotePeer_ != 0) return true;
    // With joinPeer_ at 0, a hello that still comes from this connection no longer matches in
    // OnHello and cannot make its sender the remote player.
    joinPeer_ = 0;
    host_->DisconnectNow(peer);
    return false;
}

// A typed address: a dotted one at once, a name through the resolver while the lobby stays drawn
// (ESCAPE or the time-out give up on it). A failure says which it was.
bool NetSession::ResolveTyped(const std::string& text, std::uint32_t& host) {
    const HostLookup lookup(text);
    if (!lookup.Done()) WaitUntil([&lookup] { return lookup.Done(); }, config.resolveTimeoutMs);
    switch (lookup.Outcome()) {
    case LookupOutcome::Found: host = lookup.Host(); return true;
    case LookupOutcome::BadAddress: log_.Append("INVALID IP ADDRESS!..."); return false;
    case LookupOutcome::NoSuchHost: log_.Append("NO SUCH HOST!..."); return false;
    case LookupOutcome::NoAnswer: log_.Append("NO ANSWER FROM THE NAME SERVER!..."); return false;
    // Still pending means the wait above gave up, by time-out or by the player's answer to a drawn
    // frame.
    case LookupOutcome::Pending: log_.Append("NO ANSWER FROM THE NAME SERVER!..."); return false;
    }
    return false;
}

// Polls done about every 5 ms and draws a frame at most every 16 ms. False means the time ran out
// or waitFrame answered something other than Wait; callers cannot tell which. done is tested
// before the clock, so a condition that already holds succeeds even with a time-out of 0.
bool NetSession::WaitUntil(const std::function<bool()>& done, std::uint32_t timeoutMs) {
    const std::uint32_t start = SystemMillis();
    std::uint32_t lastFrame = start;
    while (!done()) {
        const std::uint32_t now = SystemMillis();
        // Unsigned subtraction stays right when the millisecond counter wraps: from 0xFFFFFFF0 to
        // 0x10 gives 0x20, which is 32 ms.
        if (now - start >= timeoutMs) return false;
        // The lobby stays drawn; its own log says what happens, so no waiting line.
        if (waitFrame && now - lastFrame >= 16) {
            lastFrame = now;
            if (waitFrame(PeerWaitView{now - start, {}}) != WaitFrameAnswer::Wait) return false;
        }
        SleepMillis(5);
    }
    return true;
}

// --- The host list ----------------------------------------------------------------------------

bool NetSession::SelectFirstHost() {
    // Takes no lock, as does IndexOfSelected: whoever calls them while a search runs must hold
    // hostListLock, as Join does.
    if (hostList.empty()) return false;
    selectedInstance = hostList.front().instance;
    return true;
}

int NetSession::IndexOfSelected() {
    for (std::size_t i = 0; i < hostList.size(); ++i) {
        if (hostList[i].instance == selectedInstance) return static_cast<int>(i);
    }
    // Nothing was selected, or the selected session is no longer listed.
    return -1;
}

void NetSession::CancelEnumeration() {
    std::lock_guard guard(hostListLock);
    enumerating_ = false;
    hostList.clear();
}

void NetSession::EnumerateTick() {
    // Held across the send, so once CancelEnumeration has returned no further request goes out.
    std::lock_guard guard(hostListLock);
    if (!enumerating_) return;
    const std::uint32_t now = SystemMillis();
    if (enumSent_ != 0 && now - lastEnumMs_ < config.enumIntervalMs) return;
    host_->SendDatagram(enumTarget_, EncodeEnumRequest());
    ++enumSent_;
    lastEnumMs_ = now;
}

// --- Players ----------------------------------------------------------------------------------

bool NetSession::RemotePresent() const {
    std::lock_guard guard(playerLock_);
    return remotePeer_ != 0;
}

SessionOptions NetSession::Options() const {
    std::lock_guard guard(playerLock_);
    return options_;
}

std::string NetSession::LocalName() const {
    std::lock_guard guard(playerLock_);
    return localName_;
}

std::string NetSession::RemoteName() const {
    std::lock_guard guard(playerLock_);
    return remoteName_;
}

std::array<std::string, 2> NetSession::DisplayedNames() const {
    std::lock_guard guard(playerLock_);
    return displayedNames_;
}

std::uint32_t NetSession::RoundTripMs() const {
    EnetPeerId peer = 0;
    {
        std::lock_guard guard(playerLock_);
        peer = remotePeer_;
    }
    // 0 also stands for no host or no opponent, not just for a very short trip.
    return host_ && peer ? host_->RoundTripMs(peer) : 0;
}

NetEndpoint NetSession::LocalEndpoint() const { return host_ ? host_->LocalEndpoint() : NetEndpoint{}; }

// Takes playerLock_ itself, so callers release it first. Both machines put the host's name first,
// which gives the same order on either screen.
void NetSession::UpdatePresence() {
    std::string other;
    {
        std::lock_guard guard(playerLock_);
        displayedNames_ = isHost_ ? std::array{localName_, remoteName_} : std::array{remoteName_, localName_};
        other = remoteName_;
    }
    // A non-empty remote name is the sign of presence; OnHello sets it and OnDisconnected and
    // StopHost clear it.
    if (!other.empty()) PeerPresentEvent.Set();
    else PeerPresentEvent.Reset();
    // On the host, a signal left by an earlier opponent must not count for the next one.
    if (isHost_) SelectionDoneEvent.Reset();
}

// Run when an opponent is accepted and when one is lost, so the counting of selections starts from
// zero with each opponent.
void NetSession::ResetSelectionCounts() {
    selectionDoneCount_ = 0;
    selectionDoneSent_ = 0;
    selectionDoneBase_ = 0;
}

// Remembered for OnHello, which sends both values to an opponent who arrives after they were
// chosen.
void NetSession::SetLocalSelection(int character, int stage) {
    localCharacter_ = character;
    localStage_ = stage;
}

// --- The service thread -----------------------------------------------------------------------

void NetSession::ServiceLoop() {
    std::vector<EnetEvent> events;
    while (!stopService_) {
        events.clear();
        host_->Service(kServiceWaitMs, events);
        for (EnetEvent& event : events) Dispatch(event);
        EnumerateTick();
        DropSilentNewcomer();
    }
}

void NetSession::DropSilentNewcomer() {
    EnetPeerId peer = 0;
    {
        std::lock_guard guard(playerLock_);
        // A connection that never says who it is would keep every real opponent out.
        if (pendingPeer_ == 0 || SystemMillis() - pendingSince_ < config.connectTimeoutMs) return;
        peer = pendingPeer_;
        // Cleared here, so the next connection can take the place without waiting for a
        // Disconnected event.
        pendingPeer_ = 0;
    }
    host_->DisconnectNow(peer);
}

void NetSession::Dispatch(EnetEvent& event) {
    switch (event.kind) {
    case EnetEventKind::Connected:
        OnConnected(event);
        break;
    case EnetEventKind::Disconnected:
        OnDisconnected(event.peer);
        break;
    case EnetEventKind::Received: {
        // Tested before the sender is checked, since a hello is what makes a peer the remote
        // player. One that does not parse falls through and is ignored as long as its sender has
        // not been accepted.
        if (!event.bytes.empty() && ParseHello(event.bytes)) {
            OnHello(event.peer, event.bytes);
            break;
        }
        bool fromRemote = false;
        {
            std::lock_guard guard(playerLock_);
            fromRemote = event.peer != 0 && event.peer == remotePeer_;
        }
        // Nothing counts before the sender said who it is, nor from a peer we refused.
        if (fromRemote) {
            // Counts a message of either channel, whether or not its contents parse later.
            ++heard_;
            if (event.channel == kRollbackChannel) rollbackInbox.Push(event.bytes);
            else OnReceive(event.bytes);
        }
        break;
    }
    case EnetEventKind::Delivered:
        queues.Confirm(event.token);
        break;
    case EnetEventKind::Datagram:
        OnDatagram(event);
        break;
    }
}

void NetSession::OnConnected(const EnetEvent& event) {
    {
        std::lock_guard guard(playerLock_);
        if (hosting_) {
            // Exactly two players: a third machine, or anything not speaking this game, is refused.
            if (event.data != kConnectMagic || remotePeer_ != 0 || pendingPeer_ != 0) {
                host_->DisconnectNow(event.peer);
                return;
            }
            pendingPeer_ = event.peer;
            // The newcomer now has config.connectTimeoutMs to send its hello before
            // DropSilentNewcomer removes it.
            pendingSince_ = SystemMillis();
        } else {
            // The connection came through after ConnectTo had given up.
            if (!connecting_) {
                host_->DisconnectNow(event.peer);
                return;
            }
            joinPeer_ = event.peer;
        }
    }
    host_->SetTimeout(event.peer, config.peerTimeoutMs);
    // Both sides send their hello as soon as they are connected, so neither waits for the other to
    // begin. This happens outside the lock because SendHello takes it too.
    SendHello(event.peer);
}

void NetSession::SendHello(EnetPeerId peer) {
    PlayerHello hello;
    {
        std::lock_guard guard(playerLock_);
        hello.host = isHost_;
        hello.name = localName_;
        hello.options = options_;
    }
    // Goes straight to the transport: Send addresses remotePeer_, which is still 0 until the other
    // side's hello is accepted.
    host_->Send(peer, kChannel, EncodeHello(hello));
}

void NetSession::OnHello(EnetPeerId peer, std::span<const std::uint8_t> bytes) {
    const std::optional<PlayerHello> hello = ParseHello(bytes);
    {
        std::lock_guard guard(playerLock_);
        // A host listens to the newcomer it is waiting for; a joining player listens to the host
        // it called, and just once. A repeated hello therefore cannot rename an accepted opponent
        // or change the options.
        const bool expected = hosting_ ? peer == pendingPeer_ : peer == joinPeer_ && remotePeer_ == 0;
        if (!expected) return;
        // The remote player is the one whose host flag differs from ours.
        // A player of another version hears it from its own side; this side says so too.
        if (hello && hello->version != PROTOCOL_VERSION) {
            // The server's version comes first in the line: our own when we host, the peer's when
            // we join.
            log_.Append(hosting_ ? VersionErrorLine(PROTOCOL_VERSION, hello->version) : VersionErrorLine(hello->version));
        }
        // Equal host flags would mean two hosts or two joining players, who cannot form a game.
        if (!hello || hello->version != PROTOCOL_VERSION || hello->host == isHost_) {
            if (hosting_) pendingPeer_ = 0;
            else joinFailed_ = true;
            host_->DisconnectNow(peer);
            return;
        }
        remotePeer_ = peer;
        remoteName_ = NameOrDefault(hello->name);
        ResetSelectionCounts();
        // The joining side adopts the host's options under the same lock that makes remotePeer_
        // visible, so they are in place when ConnectTo returns and JoinEntry checks their range.
        if (hosting_) pendingPeer_ = 0;
        else options_ = hello->options;
    }
    if (!hosting_) {
        UpdatePresence();
        return;
    }
    // A new opponent: it learns our stage and character, and the old opponent's leaving or
    // quitting no longer counts.
    newOpponent_ = true;
    UpdatePresence();
    NetMessage stage;
    stage.type = NetMessageType::Stage;
    stage.index = static_cast<std::uint8_t>(localStage_.load());
    Send(EncodeNetMessage(stage));
    NetMessage character;
    character.type = NetMessageType::Character;
    character.index = static_cast<std::uint8_t>(localCharacter_.load());
    Send(EncodeNetMessage(character));
    PeerLostEvent.Reset();
    PeerQuitEvent.Reset();
}

void NetSession::OnDisconnected(EnetPeerId peer) {
    bool wasRemote = false;
    {
        std::lock_guard guard(playerLock_);
        // 0 marks an unused peer field; without this test it would match the fields that are
        // empty.
        if (peer == 0) return;
        if (peer == pendingPeer_) pendingPeer_ = 0;
        if (peer == joinPeer_) {
            // The connection ended before the host's hello was accepted: this ends the wait in
            // ConnectTo at once instead of at its time-out.
            if (remotePeer_ != peer) joinFailed_ = true;
            joinPeer_ = 0;
        }
        if (peer == remotePeer_) {
            wasRemote = true;
            remotePeer_ = 0;
            remoteName_.clear();
        }
    }
    if (!wasRemote) return;
    // On the host disconnected_ stays false from here on: its session continues and can take
    // another opponent.
    ResetSelectionCounts();
    // On the joining side the session was the host's: it ends with him.
    if (!hosting_) disconnected_ = true;
    // Presence first: whoever wakes on the lost peer must already see nobody there.
    UpdatePresence();
    PeerLostEvent.Set();
}

// Handles the loss at once instead of waiting for a Disconnected event. Should one follow,
// OnDisconnected no longer finds the peer in its fields and does nothing more. Runs on the service
// thread when an input cannot be queued, and on the caller's thread through DropSilentPeer.
void NetSession::DropRemote(EnetPeerId peer) {
    host_->DisconnectNow(peer);
    OnDisconnected(peer);
}

void NetSession::OnDatagram(const EnetEvent& event) {
    if (hosting_ && IsEnumRequest(event.bytes)) {
        EnumAnswer answer;
        {
            std::lock_guard guard(playerLock_);
            answer.instance = instance_;
            answer.options = options_;
            // A full session still answers, with 2 players, so a search can show that it is taken.
            answer.players = remotePeer_ ? 2 : 1;
            answer.maxPlayers = maxPlayers_;
            answer.sessionName = sessionName_;
        }
        host_->SendDatagram(event.from, EncodeEnumAnswer(answer));
        return;
    }
    if (!enumerating_) return;
    const std::optional<EnumAnswer> answer = ParseEnumAnswer(event.bytes);
    if (!answer) return;
    std::lock_guard guard(hostListLock);
    // Tested again under the lock: CancelEnumeration may have emptied the list since the first
    // test, and a late answer must not fill it again.
    if (!enumerating_) return;
    for (const HostListEntry& entry : hostList) {
        // A host answers repeated requests, so the same instance comes back many times; the first
        // entry stays as it was, with the player count it had then.
        if (entry.instance == answer->instance) return;
    }
    HostListEntry entry;
    entry.instance = answer->instance;
    // The address is where the datagram came from, not something the answer states about itself.
    entry.hostAddress = event.from;
    entry.sessionName = DrawableText(answer->sessionName, kSessionNameField);
    entry.options = answer->options;
    entry.players = std::min(answer->players, kMostPlayers);
    // Newest first: past kMostSessionsListed entries, the one found longest ago drops off the end.
    hostList.insert(hostList.begin(), std::move(entry));
    if (hostList.size() > kMostSessionsListed) hostList.pop_back();
}

// --- Messages ---------------------------------------------------------------------------------

bool NetSession::Send(std::span<const std::uint8_t> bytes, std::uint64_t token) {
    if (!host_ || disconnected_) return false;
    EnetPeerId peer = 0;
    {
        std::lock_guard guard(playerLock_);
        peer = remotePeer_;
    }
    return peer != 0 && host_->Send(peer, kChannel, bytes, token);
}

bool NetSession::SendRollbackPresses(std::span<const std::uint8_t> bytes, bool reliable) {
    if (!host_ || disconnected_) return false;
    EnetPeerId peer = 0;
    {
        std::lock_guard guard(playerLock_);
        peer = remotePeer_;
    }
    if (peer == 0) return false;
    // ENet keeps order within a channel, so presses on their own channel do not wait behind a game
    // message that is being resent. Unreliable presses may get lost.
    return reliable ? host_->Send(peer, kRollbackChannel, bytes) : host_->SendUnreliable(peer, kRollbackChannel, bytes);
}

bool NetSession::SendChat(const std::string& text) {
    if (text.empty()) return false;
    // Our own copy is logged before sending, so it appears even when there is nobody to receive
    // it.
    log_.Append(DrawableText("<YOU> " + text, kChatTextLimit), LogSource::Own);
    NetMessage chat;
    chat.type = NetMessageType::Chat;
    // The prefix is written from the receiver's point of view, whose log shows the text as it
    // arrives.
    chat.text = "<HIM> " + text;
    return Send(EncodeNetMessage(chat));
}

bool NetSession::SendSystemLine(const std::string& text) {
    if (text.empty()) return false;
    NetMessage chat;
    chat.type = NetMessageType::Chat;
    chat.text = "<SYS> " + text;
    return Send(EncodeNetMessage(chat));
}

void NetSession::OnReceive(std::span<const std::uint8_t> bytes) {
    const std::optional<NetMessage> m = ParseNetMessage(bytes);
    // A message that does not parse is dropped without ending the session.
    if (!m) return;
    switch (m->type) {
    case NetMessageType::Chat:
        log_.Append(DrawableText(m->text, kChatTextLimit), LogSource::Peer);
        break;
    case NetMessageType::Input: {
        const KeySamples samples = UnpackKeyFlags(m->keyFlags);
        NetInputRecord record;
        record.remoteFirst = samples[0];
        record.remoteSecond = samples[1];
        record.turnFrames = m->latency;
        record.frameMs = m->frameMs;
        // Stamped with this machine's clock on arrival, so it can be compared with local times but
        // not with the peer's.
        record.stamp = SystemMillis();
        // A skipped input would leave a gap in the peer's turns, so the peer is dropped when one
        // cannot be queued.
        if (!queues.PushRemote(record)) {
            EnetPeerId peer = 0;
            {
                std::lock_guard guard(playerLock_);
                peer = remotePeer_;
            }
            if (peer) DropRemote(peer);
        }
        break;
    }
    case NetMessageType::Ready: {
        // Everything the peer sent before its Ready belongs to the match it left: inputs of the
        // new match only come after it.
        queues.ClearRemote();
        std::lock_guard guard(hashLock_);
        remoteHashes_.clear();
        // Set after the old inputs and hashes are gone, so the match that starts on this signal
        // does not find them.
        PeerReadyEvent.Set();
        break;
    }
    case NetMessageType::Seed:
        // MatchRandom belongs to the main thread, which takes the seed when its wait ends.
        receivedSeed_ = kSeedWaiting | m->seed;
        // The seed is stored before the event is set, so whoever wakes on it finds the value
        // there.
        SeedEvent.Set();
        break;
    case NetMessageType::Character:
        receivedCharacter_ = m->index;
        break;
    case NetMessageType::Stage:
        // The stage is the host's choice, so a host ignores this message. The index is checked
        // here because it comes from the other machine.
        if (!isHost_ && m->index < ArenaCount()) receivedStage_ = m->index;
        break;
    case NetMessageType::SelectionDone:
        ++selectionDoneCount_;
        SelectionDoneEvent.Set();
        break;
    case NetMessageType::Forfeit:
        // Stored before the event, so a waiter that wakes on the quit reads the frame belonging to
        // it.
        quitFrame_ = m->frame;
        PeerQuitEvent.Set();
        break;
    case NetMessageType::StillHere:
        break;  // counted as heard on arrival
    case NetMessageType::StateHash: {
        std::lock_guard guard(hashLock_);
        remoteHashes_[m->turn] = m->hash;
        if (remoteHashes_.size() > kMostHashesKept) remoteHashes_.erase(remoteHashes_.begin());
        // Our own hash for this turn may already be waiting, in which case the comparison happens
        // now; otherwise RecordTurnHash makes it later.
        CompareHashes(m->turn);
        break;
    }
    }
}

std::optional<int> NetSession::TakeReceivedCharacter() {
    // The exchange takes the value and leaves -1, so one arrival is reported once. If several came
    // since the last call, the latest counts.
    const int c = receivedCharacter_.exchange(-1);
    return c >= 0 ? std::optional<int>(c) : std::nullopt;
}

std::optional<int> NetSession::TakeReceivedStage() {
    const int s = receivedStage_.exchange(-1);
    return s >= 0 ? std::optional<int>(s) : std::nullopt;
}

std::optional<std::uint32_t> NetSession::TakeReceivedSeed() {
    const std::uint64_t v = receivedSeed_.exchange(0);
    // The cast cuts off the marker bit: 0x100000007 gives seed 7, and 0x100000000 gives a valid
    // seed 0.
    return v & kSeedWaiting ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(v)) : std::nullopt;
}

bool NetSession::TakeNewOpponent() { return newOpponent_.exchange(false); }

// --- Waiting ----------------------------------------------------------------------------------

NetWaitResult NetSession::WaitFor(Event& awaited, bool resetAwaited) {
    // Each round waits up to 5 ms for the events, then checks that the opponent is still there and
    // lets PeerWait take a step, which can end the wait itself. Results leave through end, so
    // Finish is told about each of them.
    PeerWait wait(*this);
    auto end = [&wait](NetWaitResult result) {
        wait.Finish(result);
        return result;
    };
    for (;;) {
        if (!eventsOpen_) return end(NetWaitResult::PeerLost);
        // A quit comes before the quitter's disconnection: when both are in, the quit counts.
        const auto which = Event::WaitAny({&awaited, &PeerQuitEvent, &PeerLostEvent}, 5);
        if (which == 0u) {
            // Without resetAwaited the signal stays up, and a later wait on the same event ends at
            // once.
            if (resetAwaited) awaited.Reset();
            return end(NetWaitResult::Done);
        }
        if (which == 1u) {
            PeerQuitEvent.Reset();
            return end(NetWaitResult::SessionEnded);
        }
        if (which == 2u) {
            PeerLostEvent.Reset();
            return end(NetWaitResult::PeerLost);
        }
        // Nobody left to answer: the wait would never end.
        if (!RemotePresent()) return end(NetWaitResult::PeerLost);
        if (const std::optional<NetWaitResult> result = wait.Step()) {
            // A silent peer was dropped: its loss is this wait's answer, not the next one's.
            if (*result == NetWaitResult::PeerLost) PeerLostEvent.Reset();
            return end(*result);
        }
    }
}

// Like WaitFor, but for a condition that has no event of its own. pending is tested first in each
// round, so when it has already cleared the result is Done even if a quit or a loss is signalled
// too; that signal then stays for the next wait.
NetWaitResult NetSession::WaitWhile(const std::function<bool()>& pending, std::uint32_t* framesDrawn) {
    PeerWait wait(*this);
    auto end = [&wait, framesDrawn](NetWaitResult result) {
        wait.Finish(result);
        if (framesDrawn) *framesDrawn = wait.framesDrawn();
        return result;
    };
    for (;;) {
        if (!eventsOpen_) return end(NetWaitResult::PeerLost);
        if (!pending()) return end(NetWaitResult::Done);
        const auto which = Event::WaitAny({&PeerQuitEvent, &PeerLostEvent}, 5);
        if (which == 0u) {
            PeerQuitEvent.Reset();
            return end(NetWaitResult::SessionEnded);
        }
        if (which == 1u) {
            PeerLostEvent.Reset();
            return end(NetWaitResult::PeerLost);
        }
        if (!RemotePresent()) return end(NetWaitResult::PeerLost);
        if (const std::optional<NetWaitResult> result = wait.Step()) {
            if (*result == NetWaitResult::PeerLost) PeerLostEvent.Reset();
            return end(*result);
        }
    }
}

void NetSession::KeepAlive() {
    const std::uint32_t now = SystemMillis();
    // Called once a frame but sends at most once a second. keptAlive_ lets the first call through,
    // when there is no earlier time to measure from.
    if (keptAlive_ && now - lastKeepAliveMs_ < 1000) return;
    keptAlive_ = true;
    lastKeepAliveMs_ = now;
    NetMessage m;
    m.type = NetMessageType::StillHere;
    Send(EncodeNetMessage(m));
}

void NetSession::DropSilentPeer() {
    EnetPeerId peer = 0;
    {
        std::lock_guard guard(playerLock_);
        peer = remotePeer_;
    }
    // The lock is released by now because OnDisconnected, called through DropRemote, takes it
    // again.
    if (peer && host_) DropRemote(peer);
}

// --- Desync detection -------------------------------------------------------------------------

void NetSession::RecordTurnHash(std::uint32_t turn, std::uint64_t hash) {
    {
        std::lock_guard guard(hashLock_);
        ownHashes_[turn] = hash;
        if (ownHashes_.size() > kMostHashesKept) ownHashes_.erase(ownHashes_.begin());
        // Covers the case where the peer's hash for this turn came first. The lock is released
        // before sending, which needs none of the hashes.
        CompareHashes(turn);
    }
    NetMessage m;
    m.type = NetMessageType::StateHash;
    m.turn = turn;
    m.hash = hash;
    Send(EncodeNetMessage(m));
}

void NetSession::ForgetTurnHashes() {
    std::lock_guard guard(hashLock_);
    ownHashes_.clear();
    remoteHashes_.clear();
    // Without this a difference found in one match would still be reported in the next.
    desync_ = false;
}

// Called with hashLock_ held, from both sides: after storing our own hash and after storing the
// peer's. Whichever comes second finds the pair. If ours for turn 40 is stored first, that call
// returns early, and the peer's message for turn 40 makes the comparison.
void NetSession::CompareHashes(std::uint32_t turn) {
    const auto own = ownHashes_.find(turn);
    const auto remote = remoteHashes_.find(turn);
    if (own == ownHashes_.end() || remote == remoteHashes_.end()) return;
    if (own->second != remote->second) desync_ = true;
    // A compared pair is removed, so the maps hold just the turns that still lack their
    // counterpart. desync_ stays set until ForgetTurnHashes, even if later turns agree.
    ownHashes_.erase(own);
    remoteHashes_.erase(remote);
}

} // namespace z3
