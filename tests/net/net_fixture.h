#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "net/net_session.h"
#include "net/network_log.h"
#include "platform/enet_host.h"
#include "support/udp_relay.h"

namespace z3::test {

// Polls until `done` or the time is up.
inline bool Eventually(const std::function<bool()>& done, int timeoutMs = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Everything on 127.0.0.1, searches included, and short enough waits for a test.
inline NetSessionConfig LoopbackConfig() {
    NetSessionConfig config;
    config.bindHost = LoopbackEndpoint(0).host;
    config.broadcastHost = config.bindHost;
    config.enumIntervalMs = 50;
    config.connectTimeoutMs = 3000;
    config.lobbyEnumTimeoutMs = 3000;
    return config;
}

inline bool LogHas(const NetworkLog& log, const std::string& line) {
    for (const std::string& l : log.Lines()) {
        if (l == line) return true;
    }
    return false;
}

// A session with its own log, set up for loopback.
struct TestSession {
    NetworkLog log;
    NetSession session{log};
    explicit TestSession(std::uint16_t defaultPort) {
        session.config = LoopbackConfig();
        session.config.defaultPort = defaultPort;
    }
    NetIdentity Identity(const std::string& name) const {
        NetIdentity identity;
        identity.playerName = name;
        identity.sessionName = "TEST ROOM";
        identity.options = {true, true, false, 7, 3};
        return identity;
    }
    // Search the port (through `portText`, the default when empty) and wait for a session.
    bool Find(const std::string& portText = "") {
        if (!session.Search("000.000.000.000", portText)) return false;
        return Eventually([&] {
            std::lock_guard guard(session.hostListLock);
            return !session.hostList.empty();
        });
    }
    bool FindAndJoin(const std::string& name, const std::string& portText = "") {
        if (!Find(portText)) return false;
        {
            std::lock_guard guard(session.hostListLock);
            session.SelectFirstHost();
        }
        return session.Join(Identity(name));
    }
};

// A host and a joining side connected on a free loopback port.
struct ConnectedPair {
    std::uint16_t port = FreeUdpPort();
    TestSession host{port};
    TestSession joiner{port};
    bool Connect() {
        if (!host.session.Host(host.Identity("HOSTER"))) return false;
        if (!joiner.FindAndJoin("JOINER")) return false;
        return Eventually([&] { return host.session.RemotePresent() && joiner.session.RemotePresent(); });
    }
};

} // namespace z3::test
