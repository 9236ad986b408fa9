#pragma once
#include "content/synth_kit.h"

#include <cstdint>
#include <vector>

namespace z3::content {

// How an effect is stored: the game's wave reader takes 8- and 16-bit PCM, one or two channels,
// at any rate up to 65535 Hz.
struct WaveLayout {
    std::uint32_t rate = 22050;
    std::uint16_t bits = 16; // 8 or 16
    bool stereo = false;
};

// A RIFF wave file of the signal (values -1..1, clipped beyond). A stereo layout takes the right
// channel from `right` (the left one when `right` is empty).
std::vector<std::uint8_t> WaveFileBytes(const Signal& left, const Signal& right, const WaveLayout& layout);

} // namespace z3::content
