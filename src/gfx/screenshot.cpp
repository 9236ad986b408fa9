/*
 * Captures the screen and writes it as a bitmap under the first free number in a folder.
 */
#include "gfx/screenshot.h"

#include <cstdio>
#include <system_error>

#include "gfx/graphics_device.h"
#include "image/bmp_writer.h"
#include "platform/path_resolver.h"

namespace z3 {

std::filesystem::path NextScreenshotPath(const std::filesystem::path& directory) {
    for (unsigned long n = 0;; ++n) {
        char name[32];
        // The width 03 is a minimum: 7 gives Scr007.bmp and 1000 gives Scr1000.bmp.
        std::snprintf(name, sizeof name, "Scr%03lu.bmp", n);
        std::filesystem::path candidate = directory / name;
        if (!ResolveExisting(candidate.string())) return candidate;
    }
}

std::optional<std::filesystem::path> SaveScreenshot(const std::filesystem::path& directory) {
    auto image = CaptureScreen(false);
    if (!image) return std::nullopt;
    std::error_code ec;
    // The error code is not examined; without a usable folder SaveBmp fails and the caller gets
    // nullopt.
    std::filesystem::create_directories(directory, ec);
    std::filesystem::path path = NextScreenshotPath(directory);
    if (!SaveBmp(path.string(), *image)) return std::nullopt;
    return path;
}

} // namespace z3
