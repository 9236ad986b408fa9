#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace z3 {

class PackageReader;

// The whole content of one file in memory, with a read cursor that parsers move.
class MemoryFile {
public:
    // With a package (the process-wide one by default): the entry of that name or failure; loose
    // files are then not consulted. Without one: the loose file, found without regard to case.
    // An empty file fails. On success the file takes the path as its name.
    bool Open(std::string_view path);
    bool Open(std::string_view path, const PackageReader* package);
    // A loose file even when a package is open (the settings file is always loose).
    bool OpenLoose(std::string_view path);
    // In-memory data: tests, and decoders handed bytes that did not come from a file.
    void Assign(std::vector<std::uint8_t> bytes, std::string name = "MEMORY");

    const std::string& name() const { return name_; }
    const std::uint8_t* data() const { return bytes_.data(); }
    std::size_t size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

    std::size_t cursor() const { return cursor_; }
    std::size_t Remaining() const { return bytes_.size() - cursor_; }
    bool Seek(std::size_t pos);
    // Copies up to n bytes from the cursor; returns how many were copied.
    std::size_t Read(void* out, std::size_t n);

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t cursor_ = 0;
    std::string name_ = "UNKNOWN";
};

} // namespace z3
