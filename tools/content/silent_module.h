#pragma once
#include <cstdint>
#include <vector>

namespace z3::content {

// "MUSNULL.XM": an XM module (version 0x0104) of one empty 64-row pattern and no instruments.
// The game plays it whenever a track is missing, so that the effect voices stay allocated.
std::vector<std::uint8_t> SilentModuleBytes();

} // namespace z3::content
