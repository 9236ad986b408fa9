/*
 * Stores replays in two folders, Replays for recent ones and Replays/Kept inside it, with no state
 * between calls but the files themselves. Scan lists both folders and NextNumber picks the next
 * file name from that. SaveReplay writes a new file and then prunes old recent ones, KeepReplay
 * and UnkeepReplay move a file across through MoveInto, and ListReplays decodes what Scan finds,
 * newest first. WriteNewFile and MoveInto both rename without replacing, so a taken name comes
 * back as EEXIST.
 */
#include "match/replay/replay_folder.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "match/replay/rules_version.h"

namespace z3 {

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kLargestReplay = 64u << 20;
// A name taken by a file of the player's gives the next number; this many at most.
constexpr int kNameAttempts = 100;
// The widest number an unsigned 64-bit value holds in every case.
constexpr std::size_t kWidestNumber = 19;

fs::path RecentFolder(const fs::path& userDir) { return userDir / "Replays"; }
fs::path KeptFolder(const fs::path& userDir) { return userDir / "Replays" / "Kept"; }

// The extension may be in capitals. WriteNewFile's temporary files end in ".tmp" and so are passed
// over.
bool IsReplayName(const fs::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == kReplayExtension && !file.stem().empty();
}

// The number of a replay's file name ("000123.z3r", "1234567890.z3r"), nullopt for any other name.
std::optional<std::uint64_t> NumberOf(const fs::path& file) {
    if (!IsReplayName(file)) return std::nullopt;
    const std::string stem = file.stem().string();
    // Nineteen digits stay below 10^19 and 64 bits reach about 1.8 * 10^19, so stoull can't go out
    // of range.
    if (stem.size() > kWidestNumber || !std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoull(stem);
}

// `number` is empty for a name that isn't all digits; such a file is listed but never pruned.
struct Found {
    fs::path path;
    std::optional<std::uint64_t> number;
    bool kept;
};

std::vector<Found> Scan(const fs::path& userDir) {
    std::vector<Found> found;
    for (const auto& [folder, kept] : {std::pair{RecentFolder(userDir), false}, std::pair{KeptFolder(userDir), true}}) {
        std::error_code ec;
        // A folder that doesn't exist sets ec and gives no entries. Kept lies inside Replays but
        // fails the regular-file test.
        for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
            if (!e.is_regular_file(ec) || !IsReplayName(e.path())) continue;
            found.push_back({e.path(), NumberOf(e.path()), kept});
        }
    }
    return found;
}

// 7 in one folder and 12 in the other give 13; no numbered file gives 1. Gaps aren't filled, so
// pruning can take the lowest number as the oldest.
std::uint64_t NextNumber(const std::vector<Found>& all) {
    std::uint64_t highest = 0;
    for (const Found& f : all)
        if (f.number) highest = std::max(highest, *f.number);
    return highest + 1;
}

std::string FileName(std::uint64_t number) {
    char name[40];
    std::snprintf(name, sizeof name, "%06llu%s", static_cast<unsigned long long>(number), kReplayExtension);
    return name;
}

// rename(2) would put the file in place of one of the same name; a replay never replaces a file.
// Where the file system cannot refuse it in the rename, a hard link does the same.
int RenameWithoutReplacing(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // These three mean that the flag isn't supported; other errors, EEXIST among them, are the
    // answer itself.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
}

// Moves `file` into `folder` under its own name, or under the next free number when that is taken
// (a numbered file always so, so that numbers never repeat between the folders).
std::optional<fs::path> MoveInto(const fs::path& userDir, const fs::path& file, const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    fs::path target = folder / file.filename();
    int error = RenameWithoutReplacing(file, target);
    // Needed when the file's own name is taken: with 40 the highest number in both folders, it
    // becomes 000041.z3r. An error other than EEXIST ends the tries.
    std::uint64_t number = NextNumber(Scan(userDir));
    for (int attempt = 0; error == EEXIST && attempt < kNameAttempts; ++attempt) {
        target = folder / FileName(number++);
        error = RenameWithoutReplacing(file, target);
    }
    if (error != 0) return std::nullopt;
    return target;
}

// Flushes the folder's entry for a new file, which fsync on the file itself need not cover. A
// failure goes unreported.
void SyncFolder(const fs::path& folder) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
}

// The reason in the player's words, as the results screen says it.
std::string SaveErrorText(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT: return "DISK FULL";
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOTDIR:
    case EEXIST: return "FOLDER NOT WRITABLE";
    default: return "WRITE FAILED";
    }
}

ReplaySaveResult SaveFailed(const fs::path& folder, int error) {
    return {std::nullopt, SaveErrorText(error), folder.string() + ": " + std::strerror(error)};
}

std::uint64_t WhenOf(const ReplayListEntry& e) {
    // A file that didn't decode has no date, so its last change counts. Failing that, 0 sorts it
    // to the end.
    if (e.replay) return e.replay->date;
    std::error_code ec;
    const auto changed = fs::last_write_time(e.path, ec);
    if (ec) return 0;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::file_clock::to_sys(changed).time_since_epoch()).count();
    return seconds > 0 ? static_cast<std::uint64_t>(seconds) : 0;
}

} // namespace

// Format 1 replays carry version 0 and count as other rules; an entry without a replay gives
// false.
bool ReplayListEntry::OtherRules() const { return replay && replay->rulesVersion != kRulesVersion; }

ReplayReadResult ReadReplayFile(const fs::path& path) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return {std::nullopt, "cannot read " + path.filename().string()};
    if (size > kLargestReplay) return {std::nullopt, "not a Zandrel3 replay (far too large)"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, "cannot read " + path.filename().string()};
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return {std::nullopt, "cannot read " + path.filename().string()};
    return DecodeReplay(bytes);
}

// Writes under a temporary name, flushes and then renames, so the target name never shows a
// half-written file. Returns 0 or an errno value.
int WriteNewFile(const fs::path& target, std::span<const std::uint8_t> bytes) {
    fs::path temporary = target;
    temporary += ".tmp";
    // O_EXCL refuses a temporary file that already exists, and the early return leaves that file
    // in place.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    int error = 0;
    for (std::size_t done = 0; done < bytes.size() && error == 0;) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno != EINTR) error = errno;
        if (n > 0) done += static_cast<std::size_t>(n);
    }
    // Must come before the rename, or a power cut could leave the final name on contents that
    // never reached the disk.
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0) error = RenameWithoutReplacing(temporary, target);
    if (error != 0) {
        ::unlink(temporary.c_str());
        return error;
    }
    SyncFolder(target.parent_path());
    return 0;
}

ReplaySaveResult SaveReplay(const fs::path& userDir, const ReplayFile& replay, NewFileWriter write) {
    const fs::path folder = RecentFolder(userDir);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return SaveFailed(folder, ec.value());
    std::vector<Found> all = Scan(userDir);
    std::uint64_t number = NextNumber(all);
    const std::vector<std::uint8_t> bytes = EncodeReplay(replay);
    fs::path path;
    // Starts as EEXIST to enter the loop. From `write`, EEXIST means try the next number; another
    // error ends the save before anything is pruned.
    int error = EEXIST;
    for (int attempt = 0; error == EEXIST && attempt < kNameAttempts; ++attempt, ++number) {
        path = folder / FileName(number);
        error = write(path, bytes);
    }
    if (error != 0) return SaveFailed(folder, error);
    // The loop's step runs after the successful write too: saved as 13, `number` is 14 here. The
    // scan came before the file, so it is added by hand.
    all.push_back({path, number - 1, false});
    // The game prunes only its own numbered recent files, the oldest first.
    std::vector<Found> recent;
    for (const Found& f : all)
        if (!f.kept && f.number) recent.push_back(f);
    // Highest number first: were the bound 3, then 13, 12 and 11 would stay and 10 would go.
    std::sort(recent.begin(), recent.end(), [](const Found& a, const Found& b) { return *a.number > *b.number; });
    for (std::size_t i = kRecentReplaysKept; i < recent.size(); ++i) fs::remove(recent[i].path, ec);
    return {path, {}, {}};
}

// The file may get another number on the way, so callers must go on with the returned path.
// Folders are compared by spelling, so `replay` has to be built from the same userDir.
std::optional<fs::path> KeepReplay(const fs::path& userDir, const fs::path& replay) {
    if (replay.parent_path() == KeptFolder(userDir)) return replay;
    // A file from elsewhere (--watch) is the player's own: the game moves only its own files.
    if (replay.parent_path() != RecentFolder(userDir)) return std::nullopt;
    return MoveInto(userDir, replay, KeptFolder(userDir));
}

// Back among the recent files, a numbered replay can be pruned by the next SaveReplay.
std::optional<fs::path> UnkeepReplay(const fs::path& userDir, const fs::path& replay) {
    if (replay.parent_path() == RecentFolder(userDir)) return replay;
    if (replay.parent_path() != KeptFolder(userDir)) return std::nullopt;
    return MoveInto(userDir, replay, RecentFolder(userDir));
}

bool DeleteReplay(const fs::path& userDir, const fs::path& replay) {
    if (replay.parent_path() != RecentFolder(userDir) && replay.parent_path() != KeptFolder(userDir)) return false;
    if (!IsReplayName(replay)) return false;
    std::error_code ec;
    return fs::remove(replay, ec);
}

std::vector<ReplayListEntry> ListReplays(const fs::path& userDir) {
    std::vector<ReplayListEntry> list;
    for (const Found& f : Scan(userDir)) {
        // A file that can't be read stays in the list with its error text.
        ReplayReadResult read = ReadReplayFile(f.path);
        list.push_back({f.path, f.number, f.kept, std::move(read.replay), std::move(read.error)});
    }
    std::vector<std::pair<std::uint64_t, std::size_t>> order;
    // Sorting indices avoids moving whole replays about. The comparison reads `list`, so the
    // entries may be moved out only after the sort.
    for (std::size_t i = 0; i < list.size(); ++i) order.emplace_back(WhenOf(list[i]), i);
    std::sort(order.begin(), order.end(), [&list](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first > b.first;
        const ReplayListEntry& x = list[a.second];
        const ReplayListEntry& y = list[b.second];
        // The same second: the later number first, then names without a number, by name.
        if (x.number.has_value() != y.number.has_value()) return x.number.has_value();
        // y has a number here too, as the line above settled the mixed case. Equal ones, such as
        // 7.z3r and 000007.z3r, go on to the name.
        if (x.number && *x.number != *y.number) return *x.number > *y.number;
        return x.path.filename() < y.path.filename();
    });
    std::vector<ReplayListEntry> sorted;
    sorted.reserve(list.size());
    for (const auto& [when, i] : order) sorted.push_back(std::move(list[i]));
    return sorted;
}

} // namespace z3
