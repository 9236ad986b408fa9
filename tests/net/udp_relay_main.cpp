// The lossy link of the two-process network tests: relays UDP on 127.0.0.1 from LISTEN_PORT to
// TARGET_PORT, dropping DROP (0..1) of the datagrams and delaying the others by DELAY +/- JITTER ms,
// from the generator seeded with SEED. Runs until SIGTERM or SIGINT.
//
//     udp-relay LISTEN_PORT TARGET_PORT DROP DELAY JITTER SEED
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/udp_relay.h"

namespace {
std::atomic<bool> g_stop{false};
void Stop(int) { g_stop = true; }
} // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: udp-relay LISTEN_PORT TARGET_PORT DROP DELAY JITTER SEED\n");
        return 2;
    }
    const auto listen = static_cast<std::uint16_t>(std::atoi(argv[1]));
    const auto target = static_cast<std::uint16_t>(std::atoi(argv[2]));
    z3::test::RelayLink link;
    link.dropChance = std::atof(argv[3]);
    link.delayMs = static_cast<std::uint32_t>(std::atoi(argv[4]));
    link.jitterMs = static_cast<std::uint32_t>(std::atoi(argv[5]));
    link.seed = static_cast<std::uint32_t>(std::strtoul(argv[6], nullptr, 10));
    if (listen == 0 || target == 0 || link.dropChance < 0 || link.dropChance > 1) {
        std::fprintf(stderr, "udp-relay: bad arguments\n");
        return 2;
    }
    z3::test::UdpRelay relay(target, link, listen);
    if (!relay.ok()) {
        std::fprintf(stderr, "udp-relay: cannot listen on 127.0.0.1:%u\n", listen);
        return 1;
    }
    std::signal(SIGTERM, Stop);
    std::signal(SIGINT, Stop);
    relay.Run(g_stop);
    std::printf("udp-relay: %llu forwarded, %llu dropped\n", static_cast<unsigned long long>(relay.forwarded()),
                static_cast<unsigned long long>(relay.dropped()));
    return 0;
}
