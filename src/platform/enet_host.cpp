/*
 * Carries reliable messages, unreliable messages and raw datagrams over one ENet socket and
 * reports what happens as events. Callers name a peer by id; under the lock, PeerFor turns the id
 * into ENet's slot, so an id from an earlier connection finds nothing. ENet's callbacks and the
 * loop in Service both add to pending_, and Service moves that list to the caller. The sending
 * calls only flush outgoing traffic, so Service has to be called regularly for anything to arrive,
 * time out or be acknowledged.
 */
#include "platform/enet_host.h"

#include <enet/enet.h>

#include <algorithm>
#include <cstring>

namespace z3 {

bool EnsureEnet() {
    // A function-local static is initialised once even when several threads arrive together. A
    // failure is remembered too: later calls return false without another try.
    static const bool ready = [] {
        if (enet_initialize() != 0) return false;
        std::atexit(enet_deinitialize);
        return true;
    }();
    return ready;
}

bool ResolveHostName(const std::string& name, std::uint32_t& host) {
    if (name.empty() || !EnsureEnet()) return false;
    ENetAddress address{};
    // The numeric form is tried first because it needs no lookup; only a real name reaches the
    // blocking call. On failure the caller's host is left as it was.
    if (enet_address_set_host_ip(&address, name.c_str()) != 0 &&
        enet_address_set_host(&address, name.c_str()) != 0) {
        return false;
    }
    host = address.host;
    return true;
}

NetEndpoint LoopbackEndpoint(std::uint16_t port) {
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    return {address.host, port};
}

std::string HostText(std::uint32_t host) {
    ENetAddress address{};
    address.host = host;
    char text[64] = {};
    if (enet_address_get_host_ip(&address, text, sizeof text) != 0) return "?";
    return text;
}

namespace {

ENetAddress ToAddress(const NetEndpoint& endpoint) {
    ENetAddress address{};
    address.host = endpoint.host;
    address.port = endpoint.port;
    return address;
}

// The Service call in progress on this thread: ENet's intercept callback carries no user pointer.
thread_local EnetHost* t_servicing = nullptr;

// What a reliable message carries so that its acknowledgement can be reported.
struct SendTag {
    // ENet's free callback receives only the packet, so the tag has to carry the host, the slot
    // and the connection number from the time of sending.
    EnetHost* owner;
    std::size_t slot;
    std::uint32_t connectId;
    std::uint64_t token;
};

} // namespace

// ENet's C callbacks, allowed into the host's private state.
struct EnetCallbacks {
    // A reliable packet is freed once every peer it went to acknowledged it, and also when its
    // peer is reset; only the first counts as delivered (a reset peer no longer has its number).
    static void PacketFreed(ENetPacket* packet) {
        // Takes the tag over, so it is freed on every way out of this callback.
        std::unique_ptr<SendTag> tag(static_cast<SendTag*>(packet->userData));
        packet->userData = nullptr;
        // This test must come before host_ is used: while the host is being destroyed, host_ is
        // already null.
        if (!tag || tag->owner->destroying_) return;
        const ENetPeer& peer = tag->owner->host_->peers[tag->slot];
        if (peer.connectID != tag->connectId) return;
        // A peer in its graceful goodbye still acknowledges messages, and those are reported as
        // well.
        if (peer.state != ENET_PEER_STATE_CONNECTED && peer.state != ENET_PEER_STATE_DISCONNECT_LATER) return;
        EnetEvent event;
        event.kind = EnetEventKind::Delivered;
        event.peer = tag->owner->slotIds_[tag->slot];
        event.token = tag->token;
        // No lock is taken here: ENet runs this inside calls made with lock_ held, and locking
        // that mutex again would deadlock.
        tag->owner->pending_.push_back(std::move(event));
    }

    static int Intercept(ENetHost* host, ENetEvent*) {
        EnetHost* self = t_servicing;
        // With the default magic of four zero bytes interception is off, and ENet reads every
        // datagram itself.
        if (!self || self->magic_ == std::array<std::uint8_t, 4>{}) return 0;
        if (host->receivedDataLength < self->magic_.size()) return 0;
        if (std::memcmp(host->receivedData, self->magic_.data(), self->magic_.size()) != 0) return 0;
        EnetEvent event;
        event.kind = EnetEventKind::Datagram;
        // ENet reuses its receive buffer, so the bytes are copied. The magic stays at their front.
        event.bytes.assign(host->receivedData, host->receivedData + host->receivedDataLength);
        event.from = {host->receivedAddress.host, host->receivedAddress.port};
        self->pending_.push_back(std::move(event));
        // 1 tells ENet the datagram has been dealt with; 0 above lets ENet parse it as its own
        // traffic.
        return 1;
    }
};

void EnetHost::Deleter::operator()(_ENetHost* host) const { enet_host_destroy(host); }

std::unique_ptr<EnetHost> EnetHost::Create(const EnetHostConfig& config) {
    if (!EnsureEnet()) return nullptr;
    ENetAddress bind{};
    if (config.bind) bind = ToAddress(*config.bind);
    else bind.host = ENET_HOST_ANY;
    // The two zeros set no bandwidth limit in either direction. Creation also fails when the
    // address cannot be bound, for example because the port is taken.
    ENetHost* raw = enet_host_create(&bind, config.peerCount, config.channelCount, 0, 0);
    if (!raw) return nullptr;
    std::unique_ptr<EnetHost> host(new EnetHost());
    host->host_.reset(raw);
    host->magic_ = config.datagramMagic;
    host->slotIds_.assign(config.peerCount, 0);
    host->goodbyes_.assign(config.peerCount, {});
    raw->maximumPacketSize = config.maximumPacketSize;
    // Limits what one peer may keep waiting for delivery: with the default of 1024 bytes a
    // message, 1024 * 64 = 65536 bytes.
    raw->maximumWaitingData = config.maximumPacketSize * 64;
    raw->intercept = &EnetCallbacks::Intercept;
    if (config.broadcast) enet_socket_set_option(raw->socket, ENET_SOCKOPT_BROADCAST, 1);
    return host;
}

EnetHost::~EnetHost() {
    std::lock_guard guard(lock_);
    // Destroying the host frees packets still queued, which runs PacketFreed. The flag must be up
    // by then, because reset() clears host_ before it calls the deleter.
    destroying_ = true;
    host_.reset();
}

NetEndpoint EnetHost::LocalEndpoint() const {
    std::lock_guard guard(lock_);
    ENetAddress address{};
    // Asks the socket, not the configuration, so a host bound to port 0 reports the port the
    // system chose.
    enet_socket_get_address(host_->socket, &address);
    return {address.host, address.port};
}

// The low 16 bits hold the slot plus one, the bits above them ENet's connection number; both must
// match. Call it with lock_ held and use the pointer only while the lock lasts, since Service may
// reset the peer afterwards.
void* EnetHost::PeerFor(EnetPeerId id) const {
    const std::size_t slot = static_cast<std::size_t>(id & 0xFFFF);
    if (slot == 0 || slot > host_->peerCount) return nullptr;
    ENetPeer* peer = &host_->peers[slot - 1];
    if (peer->connectID != static_cast<std::uint32_t>(id >> 16) || peer->state == ENET_PEER_STATE_DISCONNECTED) {
        return nullptr;
    }
    return peer;
}

EnetPeerId EnetHost::IdOf(void* p) {
    auto* peer = static_cast<ENetPeer*>(p);
    const std::size_t slot = static_cast<std::size_t>(peer - host_->peers);
    // Connection number 0x1234ABCD in slot 2 gives 0x1234ABCD0003. The plus one keeps the low part
    // of a real id from being 0.
    const EnetPeerId id = (EnetPeerId(peer->connectID) << 16) | (slot + 1);
    // Remembered because ENet clears the connection number before it reports a disconnect, when
    // the id can no longer be computed.
    slotIds_[slot] = id;
    return id;
}

EnetPeerId EnetHost::Connect(const NetEndpoint& to, std::uint32_t data) {
    std::lock_guard guard(lock_);
    const ENetAddress address = ToAddress(to);
    ENetPeer* peer = enet_host_connect(host_.get(), &address, host_->channelLimit, data);
    if (!peer) return 0;
    // Recorded before any answer, so a refused attempt can report Disconnected under the id
    // returned here. Send returns false for this id until the connection is up.
    const EnetPeerId id = IdOf(peer);
    enet_host_flush(host_.get());
    return id;
}

bool EnetHost::Send(EnetPeerId id, std::uint8_t channel, std::span<const std::uint8_t> bytes,
                    std::uint64_t token) {
    std::lock_guard guard(lock_);
    auto* peer = static_cast<ENetPeer*>(PeerFor(id));
    if (!peer || peer->state != ENET_PEER_STATE_CONNECTED) return false;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    if (!packet) return false;
    if (token != 0) {
        // The packet carries the tag from here on, and PacketFreed deletes it.
        packet->userData = new SendTag{this, static_cast<std::size_t>(peer - host_->peers), peer->connectID, token};
        packet->freeCallback = &EnetCallbacks::PacketFreed;
    }
    if (enet_peer_send(peer, channel, packet) != 0) {
        // Refused: no acknowledgement will ever come, so none may be reported.
        delete static_cast<SendTag*>(packet->userData);
        // Both fields are cleared before the destroy, or PacketFreed would run on a tag already
        // deleted. ENet leaves a refused packet to the caller, hence the destroy.
        packet->userData = nullptr;
        packet->freeCallback = nullptr;
        enet_packet_destroy(packet);
        return false;
    }
    enet_host_flush(host_.get());
    return true;
}

bool EnetHost::SendUnreliable(EnetPeerId id, std::uint8_t channel, std::span<const std::uint8_t> bytes) {
    std::lock_guard guard(lock_);
    auto* peer = static_cast<ENetPeer*>(PeerFor(id));
    if (!peer || peer->state != ENET_PEER_STATE_CONNECTED || channel >= peer->channelCount) return false;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_UNSEQUENCED);
    if (!packet) return false;
    if (enet_peer_send(peer, channel, packet) != 0) {
        enet_packet_destroy(packet);
        return false;
    }
    enet_host_flush(host_.get());
    return true;
}

bool EnetHost::SendDatagram(const NetEndpoint& to, std::span<const std::uint8_t> bytes) {
    std::lock_guard guard(lock_);
    const ENetAddress address = ToAddress(to);
    ENetBuffer buffer;
    // ENetBuffer takes a non-const pointer, but sending only reads the bytes. Nothing is put in
    // front of them: a receiver gets a Datagram event only if they already begin with its magic.
    buffer.data = const_cast<std::uint8_t*>(bytes.data());
    buffer.dataLength = bytes.size();
    return enet_socket_send(host_->socket, &address, &buffer, 1) == static_cast<int>(bytes.size());
}

void EnetHost::Disconnect(EnetPeerId id, std::uint32_t graceMs) {
    std::lock_guard guard(lock_);
    auto* peer = static_cast<ENetPeer*>(PeerFor(id));
    if (!peer) return;
    // enet_peer_disconnect would throw away what the peer has not acknowledged yet (a quit sent
    // just before); "later" waits for it, and the grace keeps a silent peer from waiting us out.
    enet_peer_disconnect_later(peer, 0);
    // With ENet's clock at 5000 and the default grace, the peer is due at 6000. A second call for
    // the same peer sets a new deadline.
    goodbyes_[static_cast<std::size_t>(peer - host_->peers)] = {id, enet_time_get() + graceMs};
    enet_host_flush(host_.get());
}

void EnetHost::DropOverdueGoodbyes() {
    const enet_uint32 now = enet_time_get();
    for (std::size_t slot = 0; slot < goodbyes_.size(); ++slot) {
        Goodbye& goodbye = goodbyes_[slot];
        if (goodbye.peer == 0) continue;
        auto* peer = static_cast<ENetPeer*>(PeerFor(goodbye.peer));
        if (!peer) {
            goodbye = {};   // it went through, or the peer was dropped otherwise
            continue;
        }
        // The signed difference survives the clock's wrap: dropAt 0xFFFFFFF0 and now 5 give 21,
        // which is overdue, although now is the smaller number. This holds for graces below 2^31
        // ms.
        if (static_cast<std::int32_t>(now - goodbye.dropAt) < 0) continue;
        // The peer still hears that we left, if it listens at all.
        enet_peer_disconnect_now(peer, 0);
        // ENet raises no event for an immediate disconnect, so it is made here, with the id from
        // the goodbye because the peer is already reset.
        EnetEvent e;
        e.kind = EnetEventKind::Disconnected;
        e.peer = goodbye.peer;
        pending_.push_back(std::move(e));
        slotIds_[slot] = 0;
        goodbye = {};
    }
}

void EnetHost::DisconnectNow(EnetPeerId id) {
    std::lock_guard guard(lock_);
    if (auto* peer = static_cast<ENetPeer*>(PeerFor(id))) {
        // No Disconnected event follows this call, so the caller has to forget the peer itself.
        enet_peer_disconnect_now(peer, 0);
        goodbyes_[static_cast<std::size_t>(peer - host_->peers)] = {};
    }
}

bool EnetHost::IsConnected(EnetPeerId id) const {
    std::lock_guard guard(lock_);
    auto* peer = static_cast<ENetPeer*>(PeerFor(id));
    // False while connecting and during a goodbye, when HasPeer can still be true.
    return peer && peer->state == ENET_PEER_STATE_CONNECTED;
}

bool EnetHost::HasPeer(EnetPeerId id) const {
    std::lock_guard guard(lock_);
    return PeerFor(id) != nullptr;
}

std::uint32_t EnetHost::RoundTripMs(EnetPeerId id) const {
    std::lock_guard guard(lock_);
    auto* peer = static_cast<ENetPeer*>(PeerFor(id));
    return peer ? peer->roundTripTime : 0;
}

// Applies to an existing connection only, so set it after Connect or a Connected event. An ms of 0
// brings back ENet's default limits.
void EnetHost::SetTimeout(EnetPeerId id, std::uint32_t ms) {
    std::lock_guard guard(lock_);
    // ENet drops a peer once its oldest unacknowledged message is older than the maximum; the
    // minimum only matters with many retries, so both are the same here.
    if (auto* peer = static_cast<ENetPeer*>(PeerFor(id))) enet_peer_timeout(peer, 0, ms, ms);
}

void EnetHost::Flush() {
    std::lock_guard guard(lock_);
    enet_host_flush(host_.get());
}

void EnetHost::Service(std::uint32_t timeoutMs, std::vector<EnetEvent>& out) {
    if (timeoutMs > 0) {
        // The socket is only read below, under the lock; waiting on it needs no lock.
        enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
        // Holding the lock here would stall another thread's Send for up to timeoutMs. host_ is
        // read unlocked, so the host must outlive the call.
        enet_socket_wait(host_->socket, &condition, timeoutMs);
    }
    std::lock_guard guard(lock_);
    // Tells Intercept which host is being serviced; being per thread, it lets two hosts be
    // serviced on different threads at once.
    t_servicing = this;
    ENetEvent event;
    while (enet_host_service(host_.get(), &event, 0) > 0) {
        EnetEvent e;
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            e.kind = EnetEventKind::Connected;
            // For an incoming peer this is the first time its id is recorded; for our own
            // connection it yields the id Connect returned.
            e.peer = IdOf(event.peer);
            e.data = event.data;
            e.from = {event.peer->address.host, event.peer->address.port};
            break;
        case ENET_EVENT_TYPE_DISCONNECT: {
            // ENet has reset the peer already: its id is the one remembered for the slot.
            const std::size_t slot = static_cast<std::size_t>(event.peer - host_->peers);
            e.kind = EnetEventKind::Disconnected;
            e.peer = slotIds_[slot];
            slotIds_[slot] = 0;
            break;
        }
        case ENET_EVENT_TYPE_RECEIVE:
            e.kind = EnetEventKind::Received;
            e.peer = slotIds_[static_cast<std::size_t>(event.peer - host_->peers)];
            e.channel = event.channelID;
            e.bytes.assign(event.packet->data, event.packet->data + event.packet->dataLength);
            // A received packet belongs to the receiver, so it is destroyed once its bytes are
            // copied.
            enet_packet_destroy(event.packet);
            break;
        default:
            continue;
        }
        // Goes through pending_, not straight to `out`, so it keeps its order with the events the
        // callbacks add there.
        pending_.push_back(std::move(e));
    }
    // Runs after the traffic is read, so an acknowledgement that has just come in counts before a
    // goodbye is cut short.
    DropOverdueGoodbyes();
    t_servicing = nullptr;
    std::move(pending_.begin(), pending_.end(), std::back_inserter(out));
    pending_.clear();
}

} // namespace z3
