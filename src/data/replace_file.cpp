/*
 * Replaces a file by writing the new content beside it, flushing that and renaming it over the
 * target. The order matters: the sync comes before the rename, so the target's name does not move
 * to content that has yet to reach the disk.
 */
#include "data/replace_file.h"
#include "data/file_handle.h"

#include <cstdio>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace z3 {

bool RenameFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool WriteFileReplacing(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                        RenameFunction rename) {
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    bool written = false;
    {
        // The handle lives only in this block, so it is gone before the rename or the removal.
        FileHandle file;
        written = file.Open(temporary, FileHandle::kCreate | FileHandle::kWrite | FileHandle::kBinary | FileHandle::kNoInherit) &&
                  file.Write(bytes.data(), bytes.size()) && file.Sync();
    }
    if (!written || !rename(temporary, target)) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    // Make the rename itself durable; the new content is already on disk either way.
    std::filesystem::path folder = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The target is already replaced, so failing to open or sync the folder does not turn the
    // result into a failure.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace z3
