/*
 * Formats one line per frame, folds its bytes into a running hash and writes it to the file if one
 * is open.
 */
#include "match/runner/match_trace.h"

#include <cinttypes>

namespace z3 {

bool MatchTrace::Open(const std::filesystem::path& path) {
    file_.reset(std::fopen(path.c_str(), "w"));
    failed_ = !file_;
    return !failed_;
}

void MatchTrace::Write(std::uint64_t frame, std::uint64_t stateHash) {
    // The longest line is 20 + 1 + 16 + 1 = 38 characters, plus the terminator.
    char line[48];
    const int n = std::snprintf(line, sizeof line, "%" PRIu64 " %016" PRIx64 "\n", frame, stateHash);
    for (int i = 0; i < n; ++i) {
        traceHash_ ^= static_cast<unsigned char>(line[i]);
        traceHash_ *= 0x100000001b3ull;
    }
    ++lines_;
    if (file_ && std::fputs(line, file_.get()) < 0) failed_ = true;
}

bool MatchTrace::Close() {
    if (file_) {
        if (std::fflush(file_.get()) != 0) failed_ = true;
        // release() gives up ownership first, so the deleter cannot close the file twice.
        if (std::fclose(file_.release()) != 0) failed_ = true;
    }
    return !failed_;
}

} // namespace z3
