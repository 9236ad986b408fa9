#include "match/replay/replay_folder.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "data/replace_file.h"

namespace z3 {

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kLargestReplay = 64u << 20;

fs::path RecentFolder(const fs::path& userDir) { return userDir / "Replays"; }
fs::path KeptFolder(const fs::path& userDir) { return userDir / "Replays" / "Kept"; }

// The number of a replay's file name ("000123.z3r"), nullopt for any other file.
std::optional<std::uint32_t> NumberOf(const fs::path& file) {
    if (file.extension() != kReplayExtension) return std::nullopt;
    const std::string stem = file.stem().string();
    if (stem.empty() || stem.size() > 9 || !std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return static_cast<std::uint32_t>(std::stoul(stem));
}

struct Numbered {
    fs::path path;
    std::uint32_t number;
    bool kept;
};

std::vector<Numbered> Scan(const fs::path& userDir) {
    std::vector<Numbered> found;
    for (const auto& [folder, kept] : {std::pair{RecentFolder(userDir), false}, std::pair{KeptFolder(userDir), true}}) {
        std::error_code ec;
        for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
            if (!e.is_regular_file(ec)) continue;
            if (auto n = NumberOf(e.path())) found.push_back({e.path(), *n, kept});
        }
    }
    std::sort(found.begin(), found.end(), [](const Numbered& a, const Numbered& b) { return a.number > b.number; });
    return found;
}

std::string FileName(std::uint32_t number) {
    char name[32];
    std::snprintf(name, sizeof name, "%06u%s", number, kReplayExtension);
    return name;
}

} // namespace

ReplayReadResult ReadReplayFile(const fs::path& path) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return {std::nullopt, "cannot read " + path.string()};
    if (size > kLargestReplay) return {std::nullopt, "not a Zandrel3 replay (far too large)"};
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return {std::nullopt, "cannot read " + path.string()};
    return DecodeReplay(bytes);
}

std::optional<fs::path> SaveReplay(const fs::path& userDir, const ReplayFile& replay) {
    std::error_code ec;
    fs::create_directories(RecentFolder(userDir), ec);
    std::vector<Numbered> all = Scan(userDir);
    const std::uint32_t number = all.empty() ? 1 : all.front().number + 1;
    const fs::path path = RecentFolder(userDir) / FileName(number);
    const std::vector<std::uint8_t> bytes = EncodeReplay(replay);
    if (!WriteFileReplacing(path, bytes)) return std::nullopt;
    all.insert(all.begin(), {path, number, false});
    std::size_t recent = 0;
    for (const Numbered& n : all) {
        if (n.kept) continue;
        if (++recent > kRecentReplaysKept) fs::remove(n.path, ec);
    }
    return path;
}

std::optional<fs::path> KeepReplay(const fs::path& userDir, const fs::path& replay) {
    std::error_code ec;
    if (replay.parent_path() == KeptFolder(userDir)) return replay;
    // A file from elsewhere (--watch) is the player's own: the game moves only its own files.
    if (replay.parent_path() != RecentFolder(userDir)) return std::nullopt;
    fs::create_directories(KeptFolder(userDir), ec);
    const fs::path target = KeptFolder(userDir) / replay.filename();
    if (!RenameFile(replay, target)) return std::nullopt;
    return target;
}

std::vector<ReplayListEntry> ListReplays(const fs::path& userDir) {
    std::vector<ReplayListEntry> list;
    for (const Numbered& n : Scan(userDir)) {
        ReplayReadResult read = ReadReplayFile(n.path);
        list.push_back({n.path, n.number, n.kept, std::move(read.replay), std::move(read.error)});
    }
    return list;
}

} // namespace z3
