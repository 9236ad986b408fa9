#pragma once
#include <atomic>
#include <cstdint>
#include <thread>

namespace z3::test {

// What the relay does to each datagram: drop it with this chance, and delay the others by
// delayMs +/- jitterMs (which also reorders them). Seeded, so a run can be repeated.
struct RelayLink {
    double dropChance = 0.0;
    std::uint32_t delayMs = 0;
    std::uint32_t jitterMs = 0;
    std::uint32_t seed = 1;
};

// A UDP relay on the loopback interface, standing for a slow or lossy network between two
// programs: one side sends to port(), the relay forwards to 127.0.0.1:targetPort from a socket of
// its own and sends the answers back to whoever spoke last. Only loopback addresses are used.
class UdpRelay {
public:
    UdpRelay(std::uint16_t targetPort, const RelayLink& link, std::uint16_t listenPort = 0);
    ~UdpRelay();
    UdpRelay(const UdpRelay&) = delete;
    UdpRelay& operator=(const UdpRelay&) = delete;

    bool ok() const { return front_ >= 0 && back_ >= 0; }
    // Relays on a thread of its own until destroyed.
    void Start();
    std::uint16_t port() const { return port_; }
    // A cable pulled: from now on nothing passes, either way.
    void Cut() { cut_ = true; }
    std::uint64_t forwarded() const { return forwarded_; }
    std::uint64_t dropped() const { return dropped_; }

    // Runs in the calling thread until `stop` is set (the standalone relay program).
    void Run(const std::atomic<bool>& stop);

private:
    int front_ = -1;  // where the first side sends
    int back_ = -1;   // our socket towards the target
    std::uint16_t port_ = 0;
    std::uint16_t targetPort_ = 0;
    RelayLink link_;
    std::atomic<bool> cut_{false};
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> forwarded_{0}, dropped_{0};
    std::thread thread_;
};

// A UDP port on 127.0.0.1 that nothing was bound to a moment ago.
std::uint16_t FreeUdpPort();

} // namespace z3::test
