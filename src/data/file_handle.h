#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace z3 {

// A POSIX file descriptor owned for the lifetime of the object. The open flags are the game's
// own: the access in the low two bits, creation and truncation above them.
class FileHandle {
public:
    enum Flags : std::uint32_t {
        kRead = 0,
        kWrite = 1,
        kReadWrite = 2,
        kAccessMask = 3,
        kNoInherit = 0x80,
        kCreate = 0x1000,        // create, or truncate an existing file...
        kKeepExisting = 0x2000,  // ...unless this is set too: then open or create, never truncate
        kBinary = 0x8000,        // no effect: every file is binary here
    };

    FileHandle() = default;
    ~FileHandle() { Close(); }
    FileHandle(FileHandle&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    // Game paths are matched without regard to case: an existing file wherever its case differs,
    // a new one where it was asked for. Without kCreate the file must exist. Only regular files
    // open (a folder or a device named like the file is refused).
    bool Open(std::string_view path, std::uint32_t flags);
    bool Open(const std::filesystem::path& path, std::uint32_t flags) { return Open(std::string_view(path.native()), flags); }
    bool Open(const std::string& path, std::uint32_t flags) { return Open(std::string_view(path), flags); }
    bool Open(const char* path, std::uint32_t flags) { return Open(std::string_view(path), flags); }
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    // Reads up to n bytes (fewer only at the end of the file); nullopt on an error.
    std::optional<std::size_t> Read(void* out, std::size_t n);
    // True only when all n bytes were written.
    bool Write(const void* data, std::size_t n);
    // From the start of the file; true when the position is exactly there.
    bool Seek(std::uint64_t offset);
    std::optional<std::uint64_t> Size() const;
    // Flushes the written data to the disk.
    bool Sync();

private:
    int fd_ = -1;
};

} // namespace z3
