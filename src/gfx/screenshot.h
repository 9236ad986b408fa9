#pragma once
#include <filesystem>
#include <optional>

namespace z3 {

// The first "ScrNNN.bmp" (at least three digits) not yet in `directory`, found without regard to
// case.
std::filesystem::path NextScreenshotPath(const std::filesystem::path& directory);

// Captures the game area of the last frame and writes it there as a 24-bit BMP; never replaces a
// file. Returns the file written, or nullopt. The caller plays the screenshot sound on success.
std::optional<std::filesystem::path> SaveScreenshot(const std::filesystem::path& directory);

} // namespace z3
