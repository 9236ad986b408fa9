#pragma once
#include "content/picture.h"

#include <cstdint>
#include <vector>

namespace z3::content {

// The picture formats the game reads. Each writer gives the whole file.
std::vector<std::uint8_t> EncodePng(const Picture& picture, bool withAlpha);  // colour type 6 or 2
std::vector<std::uint8_t> EncodeJpeg(const Picture& picture, int quality = 90);
std::vector<std::uint8_t> EncodeBmp24(const Picture& picture);
// The 8-bit mask of a picture: its alpha as grey levels (index = alpha, grey palette).
std::vector<std::uint8_t> EncodePcx8Mask(const Picture& picture);

} // namespace z3::content
