/*
 * Maps an AudioCode to a fixed English text, kept in the order of the codes so that the code is
 * the index.
 */
#include "sound/audio_error.h"

#include <array>

namespace z3 {

namespace {
constexpr std::array<const char*, 12> kTexts = {
    "Unknown audio system error",
    "Bad channel or sample handle",
    "Invalid parameter passed",
    "Invalid audio system call",
    "Bad audio device identifier",
    "No audio device found",
    "Audio device is busy",
    "Bad audio data format",
    "Not enough memory",
    "Not enough device memory",
    "File not found",
    "Bad file format",
};
} // namespace

const char* errorText(int code) {
    // The sign test comes first because a negative code cast to size_t would turn huge.
    if (code < 0 || static_cast<std::size_t>(code) >= kTexts.size()) return kTexts[0];
    return kTexts[static_cast<std::size_t>(code)];
}

} // namespace z3
