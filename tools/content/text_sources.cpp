/*
 * Copies hand-written text tables from the content directory into the pack output. AddTextTables
 * lists TEXTE, sorts the paths and passes each one through ReadSource before adding its bytes
 * under a TEXTE/ name.
 */
#include "content/text_sources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace z3::content {

// An empty file gives an empty vector, not nullopt, so callers can tell it from one that would not
// open.
std::optional<std::vector<std::uint8_t>> ReadSource(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool AddTextTables(const std::string& contentDir, PackOutput& out, std::string& error) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(contentDir) / "TEXTE";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        error = "no text tables in " + dir.string();
        return false;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes the order of the Add calls repeatable.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        auto bytes = ReadSource(file.string());
        // Stops at the first unreadable table; those before it have already been handed to `out`.
        if (!bytes) {
            error = "cannot read " + file.string();
            return false;
        }
        out.Add("TEXTE/" + file.filename().string(), std::move(*bytes));
    }
    return true;
}

} // namespace z3::content
