/*
 * Passes UDP datagrams between a client and a target on the loopback interface, adding loss, delay
 * and jitter. The front socket receives from the client and the back socket from the target; an
 * arriving datagram is dropped or queued under the time it is due, and the same loop sends what
 * has come due. The loop runs on the relay's own thread after Start(), or in the caller's through
 * Run(). Other threads reach it through atomics: the stop and cut flags and the two counters.
 */
#include "support/udp_relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <vector>

namespace z3::test {

namespace {

sockaddr_in Loopback(std::uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    return a;
}

// Port 0 lets the system choose, and getsockname reads the choice back into boundPort. On failure
// the result is -1, no socket stays open and boundPort is untouched.
int BoundSocket(std::uint16_t port, std::uint16_t& boundPort) {
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    if (s < 0) return -1;
    sockaddr_in a = Loopback(port);
    socklen_t length = sizeof a;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &length) != 0) {
        close(s);
        return -1;
    }
    boundPort = ntohs(a.sin_port);
    return s;
}

// A steady clock, so setting the system time cannot hold back or release queued datagrams.
std::uint64_t NowMs() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch()).count());
}

} // namespace

// Returns 0 when no socket could be bound.
std::uint16_t FreeUdpPort() {
    std::uint16_t port = 0;
    const int s = BoundSocket(0, port);
    if (s >= 0) close(s);
    return port;
}

UdpRelay::UdpRelay(std::uint16_t targetPort, const RelayLink& link, std::uint16_t listenPort)
    : targetPort_(targetPort), link_(link) {
    std::uint16_t unused = 0;
    front_ = BoundSocket(listenPort, port_);
    back_ = BoundSocket(0, unused);
}

void UdpRelay::Start() {
    // A second call does nothing; assigning over a running thread would end the program.
    if (ok() && !thread_.joinable()) thread_ = std::thread([this] { Run(stop_); });
}

UdpRelay::~UdpRelay() {
    // The order matters: the thread uses both sockets until it is joined, so they are closed last.
    // It sees the flag within about 10 ms, the longest wait in poll.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (front_ >= 0) close(front_);
    if (back_ >= 0) close(back_);
}

void UdpRelay::Run(const std::atomic<bool>& stop) {
    struct Pending {
        bool towardsTarget;
        std::vector<std::uint8_t> bytes;
    };
    std::mt19937 random(link_.seed);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    std::uniform_int_distribution<int> jitter(-static_cast<int>(link_.jitterMs), static_cast<int>(link_.jitterMs));
    std::multimap<std::uint64_t, Pending> queue;  // by the time each is due
    sockaddr_in client{};
    bool haveClient = false;
    const sockaddr_in target = Loopback(targetPort_);
    std::vector<std::uint8_t> buffer(65536);

    while (!stop) {
        const std::uint64_t now = NowMs();
        while (!queue.empty() && queue.begin()->first <= now) {
            const Pending& p = queue.begin()->second;
            // Checked again on sending, so a cut also stops datagrams that were already queued.
            if (!cut_) {
                if (p.towardsTarget) {
                    sendto(back_, p.bytes.data(), p.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&target), sizeof target);
                } else if (haveClient) {
                    sendto(front_, p.bytes.data(), p.bytes.size(), 0, reinterpret_cast<sockaddr*>(&client), sizeof client);
                }
            }
            queue.erase(queue.begin());
        }
        int wait = 10;
        // Everything due by now has just been sent, so the difference is at least 1. The cap of 10
        // ms keeps the stop flag noticed when nothing arrives.
        if (!queue.empty()) wait = static_cast<int>(std::min<std::uint64_t>(10, queue.begin()->first - now));
        pollfd fds[2] = {{front_, POLLIN, 0}, {back_, POLLIN, 0}};
        if (poll(fds, 2, wait) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (!(fds[i].revents & POLLIN)) continue;
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const ssize_t n = recvfrom(fds[i].fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
            if (n < 0) continue;
            // Only loopback peers are served.
            if (from.sin_addr.s_addr != htonl(INADDR_LOOPBACK)) continue;
            if (i == 0) {
                // The latest sender gets the answers, even if this datagram is dropped below.
                client = from;
                haveClient = true;
            }
            if (cut_ || chance(random) < link_.dropChance) {
                ++dropped_;
                continue;
            }
            ++forwarded_;
            // Jitter larger than the delay can go below zero: 10 ms with a draw of -25 gives 0,
            // not -15, which would wrap when made unsigned.
            const int delay = std::max(0, static_cast<int>(link_.delayMs) + (link_.jitterMs ? jitter(random) : 0));
            queue.emplace(NowMs() + static_cast<std::uint64_t>(delay),
                          Pending{i == 0, std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + n)});
        }
    }
}

} // namespace z3::test
