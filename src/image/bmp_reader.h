#pragma once
#include "image/image.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace z3 {

// Uncompressed 24-bit BMP files only (a 40-byte information header, one plane). The result is a
// 32-bit picture, rows top to bottom, whose alpha bytes are 0: the texture bank makes BMP pictures
// opaque. Every other kind of BMP gives none.
std::optional<Image> LoadBmp(std::string_view path);
std::optional<Image> DecodeBmp(std::span<const std::uint8_t> bytes);

} // namespace z3
