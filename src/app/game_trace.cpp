/*
 * Writes flow and match lines to the trace file, and can also keep a match's frame hashes in
 * memory to be written out later.
 */
#include "app/game_trace.h"

#include <cinttypes>

namespace z3 {

GameTrace g_trace;

bool GameTrace::Open(const std::filesystem::path& path) {
    file_.reset(std::fopen(path.c_str(), "w"));
    return file_ != nullptr;
}

void GameTrace::Line(std::uint64_t frame, const std::string& text) {
    if (!file_) return;
    std::fprintf(file_.get(), "%" PRIu64 " %s\n", frame, text.c_str());
}

void GameTrace::MatchFrame(std::uint64_t matchFrame, std::uint64_t stateHash) {
    // Kept before the file check, so the frames are there even without a trace file.
    if (keepFrames_) keptFrames_.emplace_back(matchFrame, stateHash);
    if (!file_) return;
    std::fprintf(file_.get(), "%" PRIu64 " %016" PRIx64 "\n", matchFrame, stateHash);
}

void GameTrace::BeginMatch(bool keepFrames) {
    keepFrames_ = keepFrames;
    // Drops the previous match's frames, so a late desync must be written before this call.
    keptFrames_.clear();
}

bool GameTrace::WriteKeptFrames(const std::filesystem::path& path) const {
    std::unique_ptr<std::FILE, FileCloser> out(std::fopen(path.c_str(), "w"));
    if (!out) return false;
    for (const auto& [frame, hash] : keptFrames_) std::fprintf(out.get(), "%" PRIu64 " %016" PRIx64 "\n", frame, hash);
    // The deleter discards fclose's result, so flushing here is what reports a failure to write
    // the last buffered lines.
    return std::fflush(out.get()) == 0;
}

void GameTrace::Close() { file_.reset(); }

} // namespace z3
