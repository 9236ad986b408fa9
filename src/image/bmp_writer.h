#pragma once
#include "image/image.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace z3 {

// Screenshots: a bottom-up, uncompressed 24-bit BMP file with a 58-byte prefix (the usual 54-byte
// headers followed by four zero bytes), rows padded with zeros to a multiple of 4 bytes. Any
// layout is accepted: 32- and 24-bit pictures give their colours, 8-bit ones a grey picture.
// The size field at offset 2 holds width x height x 3, the pixel bytes without padding, as
// the game has always written it. Empty for an image that is not well formed.
std::vector<std::uint8_t> EncodeBmp(const Image& image);

// Creates or replaces the file; false when it cannot be written or the picture is not well formed. A
// failed write leaves no partial file behind.
bool SaveBmp(std::string_view path, const Image& image);

} // namespace z3
