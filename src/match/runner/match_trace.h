#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace z3 {

// The per-frame trace of a match: one line per match frame, "<frame> <state hash in hex>". Two
// runs that should agree (a replay, the two machines of a network match) write identical traces.
// Also keeps a hash of all lines written, so a whole trace can be compared in one number.
class MatchTrace {
public:
    // Writes to a file; without a file only the running hash is kept.
    bool Open(const std::filesystem::path& path);
    void Write(std::uint64_t frame, std::uint64_t stateHash);
    // Flushes and closes; false when anything could not be written.
    bool Close();
    std::uint64_t TraceHash() const { return traceHash_; }
    std::uint64_t Lines() const { return lines_; }

private:
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, FileCloser> file_;
    bool failed_ = false;
    std::uint64_t traceHash_ = 0xcbf29ce484222325ull;
    std::uint64_t lines_ = 0;
};

} // namespace z3
