/*
 * Reads a package image into memory and serves its entries by name. FromBytes checks the header
 * and each directory entry, then fills three parallel vectors in which one index stands for size,
 * offset and name; Find returns that index and Read copies the bytes out. BuildPackage goes the
 * other way and writes the layout that FromBytes accepts.
 */
#include "data/package_file.h"
#include "data/byte_order.h"
#include "platform/path_resolver.h"

#include <fstream>
#include <iterator>

namespace z3 {

// MemoryFile::Open without a package argument looks here on each call, so setting it changes where
// later files come from.
std::unique_ptr<PackageReader> g_package;

std::unique_ptr<PackageReader> PackageReader::Open(std::string_view path) {
    auto resolved = ResolveExisting(path);
    if (!resolved) return nullptr;
    std::ifstream in(*resolved, std::ios::binary);
    if (!in) return nullptr;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromBytes(std::move(bytes));
}

std::unique_ptr<PackageReader> PackageReader::FromBytes(std::vector<std::uint8_t> bytes) {
    ByteReader r(bytes);
    std::uint32_t version = 0, count = 0;
    if (!r.U32(version) || !r.U32(count) || version != kVersion) return nullptr;
    // Every directory entry needs at least 12 bytes: refuse counts the file cannot hold before
    // reserving anything.
    if (count > r.Remaining() / 12) return nullptr;
    auto pkg = std::unique_ptr<PackageReader>(new PackageReader);
    pkg->sizes_.reserve(count);
    pkg->offsets_.reserve(count);
    pkg->names_.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t size = 0, offset = 0, nameLength = 0;
        if (!r.U32(size) || !r.U32(offset) || !r.U32(nameLength)) return nullptr;
        std::string name;
        if (!r.Text(name, nameLength)) return nullptr;
        // The sum is made in 64 bits because it could wrap in 32: offset 0xFFFFFFF0 with size 0x20
        // would give 0x10 and pass.
        if (std::uint64_t(offset) + size > bytes.size()) return nullptr;
        pkg->sizes_.push_back(size);
        pkg->offsets_.push_back(offset);
        pkg->names_.push_back(NormaliseGamePath(name));
    }
    // Moved only after the loop, which still needs the size of the bytes for its range check.
    pkg->bytes_ = std::move(bytes);
    return pkg;
}

// Stored names were normalised on loading, so the wanted name gets the same treatment before
// comparing. With duplicate names the first entry wins.
std::optional<std::size_t> PackageReader::Find(std::string_view name) const {
    std::string wanted = NormaliseGamePath(name);
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (EqualsNoCase(names_[i], wanted)) return i;
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> PackageReader::Read(std::size_t i) const {
    if (i >= sizes_.size() || sizes_[i] == 0) return std::nullopt;
    // No range check is needed here, as FromBytes refused any entry reaching past the end.
    auto begin = bytes_.begin() + offsets_[i];
    return std::vector<std::uint8_t>(begin, begin + sizes_[i]);
}

std::vector<std::uint8_t> BuildPackage(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& entries) {
    ByteWriter w;
    w.U32(PackageReader::kVersion);
    w.U32(static_cast<std::uint32_t>(entries.size()));
    // Data starts after the 8 header bytes and the directory. A single entry with a 5-letter name
    // gives 8 + 12 + 5 = 25 as its offset.
    std::size_t directory = 8;
    for (const auto& [name, data] : entries) directory += 12 + name.size();
    std::size_t offset = directory;
    for (const auto& [name, data] : entries) {
        w.U32(static_cast<std::uint32_t>(data.size()));
        w.U32(static_cast<std::uint32_t>(offset));
        w.U32(static_cast<std::uint32_t>(name.size()));
        w.Bytes(name.data(), name.size());
        offset += data.size();
    }
    // The data must follow in directory order, since the offsets above were added up in that
    // order.
    for (const auto& [name, data] : entries) w.Bytes(data.data(), data.size());
    return w.Take();
}

} // namespace z3
