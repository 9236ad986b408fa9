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
    if (!file_) return;
    std::fprintf(file_.get(), "%" PRIu64 " %016" PRIx64 "\n", matchFrame, stateHash);
}

void GameTrace::Close() { file_.reset(); }

} // namespace z3
