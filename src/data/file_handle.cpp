/*
 * Wraps POSIX file calls so that one object owns one descriptor, with -1 meaning closed. Open
 * translates the flags, resolves the path, and adopts the descriptor only after checking that it
 * is a regular file. Read and Write then loop over partial transfers.
 */
#include "data/file_handle.h"
#include "platform/path_resolver.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace z3 {

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        // The descriptor held so far must be closed before it is overwritten, or it would leak.
        // The self-check above keeps a self-move from closing the file.
        Close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

bool FileHandle::Open(std::string_view path, std::uint32_t flags) {
    // Comes before any check, so a failed Open leaves the handle closed, not on its former file.
    Close();
    int mode = 0;
    switch (flags & kAccessMask) {
    case kRead: mode = O_RDONLY; break;
    case kWrite: mode = O_WRONLY; break;
    case kReadWrite: mode = O_RDWR; break;
    // The two access bits can also hold 3, which names no mode.
    default: return false;
    }
    std::filesystem::path resolved;
    if (flags & kCreate) {
        mode |= O_CREAT;
        if (!(flags & kKeepExisting)) mode |= O_TRUNC;
        resolved = ResolveForWrite(path);
    } else {
        auto existing = ResolveExisting(path);
        if (!existing) return false;
        resolved = *existing;
    }
    if (flags & kNoInherit) mode |= O_CLOEXEC;
    // Never block on a FIFO someone left under the file's name.
    int fd = ::open(resolved.c_str(), mode | O_NONBLOCK, 0644);
    if (fd < 0) return false;
    struct stat info {};
    // Checks the opened descriptor, not the path, so the answer concerns the very file that will
    // be used.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    // Stored only now; every failure above has closed the local descriptor or never had one.
    fd_ = fd;
    return true;
}

void FileHandle::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::optional<std::size_t> FileHandle::Read(void* out, std::size_t n) {
    if (fd_ < 0) return std::nullopt;
    auto* bytes = static_cast<std::uint8_t*>(out);
    std::size_t done = 0;
    while (done < n) {
        ssize_t got = ::read(fd_, bytes + done, n - done);
        // A signal can interrupt the call before any data arrives; that is no error, so the call
        // is repeated.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        // End of file: the caller gets the shorter count, which is 0 when nothing was left.
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

bool FileHandle::Write(const void* data, std::size_t n) {
    if (fd_ < 0) return false;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::size_t done = 0;
    while (done < n) {
        ssize_t put = ::write(fd_, bytes + done, n - done);
        if (put < 0 && errno == EINTR) continue;
        // Zero progress counts as failure too, otherwise the loop could spin for ever. Part of the
        // data may already be in the file.
        if (put <= 0) return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

bool FileHandle::Seek(std::uint64_t offset) {
    // A larger offset would turn negative in the signed off_t.
    if (fd_ < 0 || offset > std::uint64_t(INT64_MAX)) return false;
    return ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

std::optional<std::uint64_t> FileHandle::Size() const {
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

bool FileHandle::Sync() { return fd_ >= 0 && ::fsync(fd_) == 0; }

} // namespace z3
