#pragma once
#include "image/image.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace z3 {

// JPEG pictures through libjpeg: a 32-bit result (bytes blue, green, red, then an alpha byte of 0
// that the texture bank makes opaque), rows top to bottom. Colour, grey and CMYK files all give
// the picture in colour form. A library error shows "JPEG Fatal Error" with the library's message
// and gives none; so does a file cut short anywhere, even just before its end marker.
std::optional<Image> LoadJpeg(std::string_view path);
std::optional<Image> DecodeJpeg(std::span<const std::uint8_t> bytes);

} // namespace z3
