#pragma once
#include <cstdint>
#include <filesystem>
#include <span>

namespace z3 {

using RenameFunction = bool (*)(const std::filesystem::path& from, const std::filesystem::path& to);

// rename(2): atomic within one file system.
bool RenameFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Writes the bytes to a temporary file beside the target, flushes it and renames it over the
// target, so that a crash or a full disk never leaves a half-written file in place of the old one.
// On any failure the temporary file is removed and the old target stays as it was.
bool WriteFileReplacing(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                        RenameFunction rename = &RenameFile);

} // namespace z3
