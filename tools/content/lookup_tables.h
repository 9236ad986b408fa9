#pragma once
#include <cstdint>
#include <vector>

namespace z3::content {

// The raw little-endian trigonometry tables the game loads from TABLE/.
std::vector<std::uint8_t> SinTableBytes();     // 360 x i32, sin(d degrees) in 16.16
std::vector<std::uint8_t> CosTableBytes();     // 360 x i32, cos(d degrees) in 16.16
std::vector<std::uint8_t> InvCosTableBytes();  // 65536 x u16, the whole degree whose cosine is i / 65536

} // namespace z3::content
