#pragma once
#include "image/image.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace z3 {

// PNG pictures of every kind, through libpng: the result is always 32-bit (bytes blue, green, red,
// alpha), rows top to bottom. 8-bit RGB pictures become opaque (a tRNS colour key is not applied to
// them); palette, grey and 16-bit pictures are expanded to the same form. `hasAlpha` starts false
// and becomes true when the picture carries its own transparency (an alpha channel, or a tRNS
// chunk on a palette or grey picture); the texture bank then ignores any separate mask.
std::optional<Image> LoadPng(std::string_view path, bool& hasAlpha);
std::optional<Image> DecodePng(std::span<const std::uint8_t> bytes, bool& hasAlpha);

} // namespace z3
