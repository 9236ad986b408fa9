#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace z3 {

// The optional data package "ZANDREL3.VF": a directory of named entries, each the plain bytes of
// the file it stands for. Little-endian: version (10), entry count N, then N entries of
// {size, offset, name length L, L name bytes}.
class PackageReader {
public:
    static constexpr std::uint32_t kVersion = 10;

    // Reads the directory. Nullptr when the file cannot be opened, has another version, or its
    // directory does not fit inside the file (a damaged package is refused as a whole).
    static std::unique_ptr<PackageReader> Open(std::string_view path);
    static std::unique_ptr<PackageReader> FromBytes(std::vector<std::uint8_t> bytes);

    // Entry index of a name (compared without regard to case and slash direction), or nullopt.
    std::optional<std::size_t> Find(std::string_view name) const;
    std::size_t EntryCount() const { return names_.size(); }
    const std::string& EntryName(std::size_t i) const { return names_[i]; }

    // The bytes of entry i; nullopt when the entry is empty.
    std::optional<std::vector<std::uint8_t>> Read(std::size_t i) const;

private:
    std::vector<std::uint8_t> bytes_;
    std::vector<std::uint32_t> sizes_, offsets_;
    std::vector<std::string> names_;
};

// The process-wide package, null when the game runs from loose folders.
extern std::unique_ptr<PackageReader> g_package;

// Builds a package image from (entry name, bytes) pairs, in the given order.
std::vector<std::uint8_t> BuildPackage(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& entries);

} // namespace z3
