/*
 * Keeps the pack's files in memory by path and writes them out. Add and AddText fill a sorted map;
 * WriteAll then writes each entry under the output folder and, last, the package built from the
 * same map. WriteFile does the disk work and puts the failing path in the message.
 */
#include "content/pack_output.h"

#include "data/package_file.h"

#include <filesystem>
#include <fstream>

namespace z3::content {

void PackOutput::Add(std::string path, std::vector<std::uint8_t> bytes) {
    // A path added again replaces the earlier bytes.
    files_[std::move(path)] = std::move(bytes);
}

void PackOutput::AddText(std::string path, std::string_view text) {
    Add(std::move(path), std::vector<std::uint8_t>(text.begin(), text.end()));
}

bool PackOutput::Has(std::string_view path) const { return Find(path) != nullptr; }

const std::vector<std::uint8_t>* PackOutput::Find(std::string_view path) const {
    auto it = files_.find(std::string(path));
    return it == files_.end() ? nullptr : &it->second;
}

std::vector<std::uint8_t> PackOutput::PackageBytes() const {
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> entries(files_.begin(), files_.end());
    return BuildPackage(entries);
}

bool WriteSingleFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error);

static bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
    std::error_code ec;
    // ec is not checked: a bare file name has no parent to create, and a folder that cannot be
    // made shows up when the file fails to open.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

bool PackOutput::WriteAll(const std::string& outDir, std::string& error) const {
    std::filesystem::path root(outDir);
    for (const auto& [path, bytes] : files_) {
        if (!WriteFile(root / path, bytes, error)) return false;
    }
    // Reached only when every loose file was written; a failure before it leaves the earlier ones
    // on disk.
    return WriteFile(root / "ZANDREL3.VF", PackageBytes(), error);
}

bool WriteSingleFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
    return WriteFile(std::filesystem::path(path), bytes, error);
}

} // namespace z3::content
