/*
 * Turns game-style path names into paths on the host file system. A name is first normalised to
 * forward slashes, then split into components and walked from the root or the current directory,
 * each step matching one component against the directory found so far. The two resolvers share
 * that walk and differ only when a component has no match: one gives up, the other keeps the rest
 * as written.
 */
#include "platform/path_resolver.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace z3 {

namespace fs = std::filesystem;

namespace {

// Only A to Z fold, whatever the locale; other bytes, accented letters included, must match
// exactly.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::vector<std::string> SplitComponents(std::string_view normalised) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // After the last component `start` becomes size + 1, which ends the loop. Empty parts are
    // dropped, so "a//b/" gives "a" and "b".
    while (start <= normalised.size()) {
        std::size_t end = normalised.find('/', start);
        if (end == std::string_view::npos) end = normalised.size();
        std::string_view part = normalised.substr(start, end - start);
        if (!part.empty() && part != ".") parts.emplace_back(part);
        start = end + 1;
    }
    return parts;
}

// The entry of `dir` named `name` without regard to case; the exact name wins when both exist.
std::optional<fs::path> MatchInDirectory(const fs::path& dir, const std::string& name) {
    std::error_code ec;
    fs::path exact = dir / name;
    // symlink_status does not follow links, so a dangling link counts as present.
    if (fs::exists(fs::symlink_status(exact, ec))) return exact;
    if (name == "..") return exact;
    // An empty `dir` means the current directory, which the iterator needs spelled as "."; results
    // are still built on `dir`, so they gain no "./" prefix.
    fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec);
    if (ec) return std::nullopt;
    std::optional<fs::path> best;
    for (const auto& entry : it) {
        std::string candidate = entry.path().filename().string();
        if (EqualsNoCase(candidate, name)) {
            // Directory order is arbitrary; pick the smallest name so the answer never varies.
            if (!best || candidate < best->filename().string()) best = dir / candidate;
        }
    }
    return best;
}

} // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // The size test must come first: std::equal would otherwise read past the end of a shorter
    // `b`.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

std::string NormaliseGamePath(std::string_view path) {
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    // Splitting loses the leading slash, so it is noted here and put back.
    bool absolute = !out.empty() && out.front() == '/';
    std::string joined = absolute ? "/" : "";
    bool first = true;
    for (const auto& part : SplitComponents(out)) {
        if (!first) joined += '/';
        joined += part;
        first = false;
    }
    return joined;
}

std::optional<fs::path> ResolveExisting(std::string_view path) {
    std::string normalised = NormaliseGamePath(path);
    if (normalised.empty()) return std::nullopt;
    fs::path current = normalised.front() == '/' ? fs::path("/") : fs::path();
    for (const auto& part : SplitComponents(normalised)) {
        auto next = MatchInDirectory(current, part);
        if (!next) return std::nullopt;
        current = *next;
    }
    return current;
}

fs::path ResolveForWrite(std::string_view path) {
    std::string normalised = NormaliseGamePath(path);
    fs::path current = (!normalised.empty() && normalised.front() == '/') ? fs::path("/") : fs::path();
    bool matching = true;
    for (const auto& part : SplitComponents(normalised)) {
        if (matching) {
            if (auto next = MatchInDirectory(current, part)) { current = *next; continue; }
            // From the first missing component on, nothing more is looked up: with only TEXTE on
            // disk, "texte/new/A.ini" gives "TEXTE/new/A.ini".
            matching = false;
        }
        current /= part;
    }
    return current;
}

} // namespace z3
