#pragma once
// Small PNG and JPEG files made with the libraries themselves, so that the readers are fed what
// real tools write.
#include <cstdint>
#include <vector>

namespace z3::test {

struct PngPicture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int colorType = 2;  // PNG_COLOR_TYPE_*
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<std::uint8_t> samples;  // rows packed as the file stores them (16-bit big-endian)
    std::vector<std::uint8_t> palette;  // r, g, b triples for palette pictures
    std::vector<std::uint8_t> trns;     // palette alphas; for grey, one 16-bit grey value
};
std::vector<std::uint8_t> EncodePng(const PngPicture& picture);

enum class JpegColour { Rgb, Grey, Cmyk };
// Samples are rows of r, g, b (or one grey value, or c, m, y, k) per pixel.
std::vector<std::uint8_t> EncodeJpeg(std::uint32_t width, std::uint32_t height, JpegColour colour,
                                     const std::vector<std::uint8_t>& samples, bool progressive = false);

} // namespace z3::test
