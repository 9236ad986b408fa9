#pragma once
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace z3 {

// The status lines of the network screens, shown in the lobby's log box. Chat lines arrive on
// the network thread, so every access takes the log's own lock.
class NetworkLog {
public:
    // A peer can send chat lines without end; the box shows six, so the oldest go.
    static constexpr std::size_t kKeptLines = 200;

    void Append(std::string line);
    void Clear();
    std::vector<std::string> Lines() const;
    // The six lines of the box: the last six, or all of them with fewer.
    std::vector<std::string> LastLines(std::size_t count) const;

private:
    mutable std::mutex lock_;
    std::vector<std::string> lines_;
};

extern NetworkLog g_networkLog;

} // namespace z3
