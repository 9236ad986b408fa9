#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct _ENetHost;

namespace z3 {

// An IPv4 address and UDP port. The address is kept in network byte order, as ENet keeps it.
struct NetEndpoint {
    std::uint32_t host = 0;
    std::uint16_t port = 0;
    bool operator==(const NetEndpoint&) const = default;
};

// ENet is set up once per process, on first use; false when that failed.
bool EnsureEnet();

// A dotted quad, else a host name looked up (this blocks). False when neither gives an address.
bool ResolveHostName(const std::string& name, std::uint32_t& host);
NetEndpoint LoopbackEndpoint(std::uint16_t port);
// "127.0.0.1" for the address alone.
std::string HostText(std::uint32_t host);

// One connection: its peer slot and ENet's connection number, so that a slot reused by a later
// peer is never taken for the old one. 0 is no peer.
using EnetPeerId = std::uint64_t;

enum class EnetEventKind {
    Connected,     // a connection we asked for, or one a peer asked for, is up
    Disconnected,  // the peer left, was refused or stopped answering
    Received,      // a message from the peer
    Delivered,     // the peer acknowledged a message sent with a token
    Datagram,      // a raw datagram carrying the host's datagram magic
};

struct EnetEvent {
    EnetEventKind kind = EnetEventKind::Received;
    EnetPeerId peer = 0;
    std::uint32_t data = 0;           // Connected: the value the connecting side gave
    std::uint8_t channel = 0;
    std::vector<std::uint8_t> bytes;  // Received, Datagram
    NetEndpoint from;                 // Datagram: its sender; Connected: the peer's address
    std::uint64_t token = 0;          // Delivered
};

struct EnetHostConfig {
    std::optional<NetEndpoint> bind;  // none: a free port on every interface
    std::size_t peerCount = 1;
    std::size_t channelCount = 2;
    // Messages beyond this size are refused by ENet before they are put together.
    std::size_t maximumPacketSize = 1024;
    bool broadcast = false;           // may send datagrams to a broadcast address
    // Raw datagrams that start with these bytes are handed over as Datagram events instead of
    // being read as ENet traffic.
    std::array<std::uint8_t, 4> datagramMagic{};
};

// One ENet host with its socket. Every call may come from any thread: an internal lock keeps
// ENet, which is not thread-safe, to one caller at a time.
class EnetHost {
public:
    static std::unique_ptr<EnetHost> Create(const EnetHostConfig& config);
    ~EnetHost();
    EnetHost(const EnetHost&) = delete;
    EnetHost& operator=(const EnetHost&) = delete;

    NetEndpoint LocalEndpoint() const;

    // Starts a connection; Connected or Disconnected follows. 0 when ENet has no free slot.
    EnetPeerId Connect(const NetEndpoint& to, std::uint32_t data);
    // Reliable, in order. With a token other than 0, a Delivered event reports the peer's
    // acknowledgement. False when the peer is gone or ENet refused the message.
    bool Send(EnetPeerId peer, std::uint8_t channel, std::span<const std::uint8_t> bytes,
              std::uint64_t token = 0);
    // Unreliable and unsequenced, on a channel of the connection: lost or out of order as the
    // link has it (a rollback match's presses, which repeat what is not yet acknowledged).
    bool SendUnreliable(EnetPeerId peer, std::uint8_t channel, std::span<const std::uint8_t> bytes);
    bool SendDatagram(const NetEndpoint& to, std::span<const std::uint8_t> bytes);
    // Graceful: queued messages go first, then the peer hears that we left. A peer that has not
    // acknowledged them within `graceMs` is dropped at once (Disconnected, from Service).
    static constexpr std::uint32_t kDisconnectGraceMs = 1000;
    void Disconnect(EnetPeerId peer, std::uint32_t graceMs = kDisconnectGraceMs);
    // At once: for a peer we refuse.
    void DisconnectNow(EnetPeerId peer);
    bool IsConnected(EnetPeerId peer) const;
    // The connection still exists: connecting, up, or still saying goodbye.
    bool HasPeer(EnetPeerId peer) const;
    std::uint32_t RoundTripMs(EnetPeerId peer) const;
    // A peer that has not answered for this long is dropped (Disconnected).
    void SetTimeout(EnetPeerId peer, std::uint32_t ms);
    void Flush();

    // Waits up to timeoutMs for traffic, then does ENet's work and appends every event to `out`.
    // This is also where a goodbye past its grace is cut short.
    void Service(std::uint32_t timeoutMs, std::vector<EnetEvent>& out);

private:
    struct Deleter { void operator()(_ENetHost* host) const; };
    EnetHost() = default;

    void* PeerFor(EnetPeerId id) const;  // ENetPeer*, null when gone
    EnetPeerId IdOf(void* peer);
    void DropOverdueGoodbyes();

    mutable std::mutex lock_;
    std::unique_ptr<_ENetHost, Deleter> host_;
    std::array<std::uint8_t, 4> magic_{};
    std::vector<EnetPeerId> slotIds_;  // the id each slot had when it connected
    struct Goodbye {
        EnetPeerId peer = 0;  // 0: none under way
        std::uint32_t dropAt = 0;  // ENet's clock
    };
    std::vector<Goodbye> goodbyes_;    // per slot
    std::vector<EnetEvent> pending_;   // found by ENet's callbacks, handed out by Service
    bool destroying_ = false;

    friend struct EnetCallbacks;
};

} // namespace z3
