/*
 * Fills a memory buffer from one whole file, taken from the package when there is one and from the
 * disk otherwise. Both routes end in Assign, which replaces bytes, cursor and name together, so a
 * failed open leaves the previous content as it was. Seek and Read keep the cursor at or below the
 * size, which the unsigned subtraction in Remaining depends on.
 */
#include "data/memory_file.h"
#include "data/package_file.h"
#include "platform/path_resolver.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace z3 {

bool MemoryFile::Open(std::string_view path) { return Open(path, g_package.get()); }

bool MemoryFile::Open(std::string_view path, const PackageReader* package) {
    if (!package) return OpenLoose(path);
    auto index = package->Find(path);
    if (!index) return false;
    // Read gives nullopt for an empty entry, so an empty file fails here just as in OpenLoose.
    auto bytes = package->Read(*index);
    if (!bytes) return false;
    Assign(std::move(*bytes), std::string(path));
    return true;
}

bool MemoryFile::OpenLoose(std::string_view path) {
    auto resolved = ResolveExisting(path);
    std::error_code ec;
    if (!resolved || !std::filesystem::is_regular_file(*resolved, ec)) return false;
    std::ifstream in(*resolved, std::ios::binary);
    if (!in) return false;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) return false;
    Assign(std::move(bytes), std::string(path));
    return true;
}

void MemoryFile::Assign(std::vector<std::uint8_t> bytes, std::string name) {
    bytes_ = std::move(bytes);
    cursor_ = 0;
    name_ = std::move(name);
}

bool MemoryFile::Seek(std::size_t pos) {
    if (pos > bytes_.size()) return false;
    cursor_ = pos;
    return true;
}

std::size_t MemoryFile::Read(void* out, std::size_t n) {
    std::size_t count = std::min(n, Remaining());
    if (count) std::memcpy(out, bytes_.data() + cursor_, count);
    cursor_ += count;
    return count;
}

} // namespace z3
