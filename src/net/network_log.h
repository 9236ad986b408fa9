#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace z3 {

// Who wrote a line: the game itself (status and system lines), the local player (his own chat
// line) or the other machine (everything it sent, whatever its text says). Screens colour a line
// by this, never by its text, which the peer controls.
enum class LogSource : std::uint8_t { System, Own, Peer };

struct LogLine {
    std::string text;
    LogSource source = LogSource::System;
    bool operator==(const LogLine&) const = default;
};

// The status lines of the network screens, shown in the lobby's log box. Chat lines arrive on
// the network thread, so every access takes the log's own lock.
class NetworkLog {
public:
    // A peer can send chat lines without end; the box shows six, so the oldest go.
    static constexpr std::size_t kKeptLines = 200;

    void Append(std::string line, LogSource source = LogSource::System);
    void Clear();
    std::vector<std::string> Lines() const;
    // The six lines of the box: the last six, or all of them with fewer.
    std::vector<std::string> LastLines(std::size_t count) const;
    // The same with who wrote each.
    std::vector<LogLine> LastEntries(std::size_t count) const;

private:
    mutable std::mutex lock_;
    std::vector<LogLine> lines_;
};

extern NetworkLog g_networkLog;

} // namespace z3
