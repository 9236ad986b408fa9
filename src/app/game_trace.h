#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace z3 {

// The --trace file, read by tests: "FRAME flow STATE" whenever the flow enters a state,
// "FRAME match seed S arena A characters C1 C2" when a match starts, and one line
// "MATCHFRAME HASH" per match frame, in the form the headless match runner writes, so that the
// two can be compared line for line.
class GameTrace {
public:
    bool Open(const std::filesystem::path& path);
    bool IsOpen() const { return file_ != nullptr; }
    void Line(std::uint64_t frame, const std::string& text);
    void MatchFrame(std::uint64_t matchFrame, std::uint64_t stateHash);
    void Close();

    // A network match keeps its frame lines whether or not a --trace file is open, so that a
    // desync can be written down for whoever looks into it.
    void BeginMatch(bool keepFrames);
    bool WriteKeptFrames(const std::filesystem::path& path) const;

private:
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, FileCloser> file_;
    bool keepFrames_ = false;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> keptFrames_;
};

extern GameTrace g_trace;

} // namespace z3
