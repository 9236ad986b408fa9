/*
 * Turns the bytes of a BMP file into a top-down picture with four bytes a pixel. LoadBmp opens the
 * file and passes its bytes to DecodeBmp, which reads the header, turns down the kinds it cannot
 * read and checks that the pixel data lies within the input before it allocates and copies. A
 * failure at any step gives an empty optional, not a partly filled picture.
 */
#include "image/bmp_reader.h"

#include "data/byte_order.h"
#include "data/memory_file.h"

namespace z3 {

namespace {
constexpr std::size_t kInfoHeaderSize = 40;
} // namespace

std::optional<Image> DecodeBmp(std::span<const std::uint8_t> bytes) {
    ByteReader in(bytes.data(), bytes.size());
    std::uint32_t dataOffset = 0, headerSize = 0, rawWidth = 0, rawHeight = 0, compression = 0;
    std::uint16_t planes = 0, bitsPerPixel = 0;
    // The order of the reads is the order of the fields in the file; the chain stops at the first
    // one that fails, so input ending inside the header is turned down here.
    if (!in.Skip(10) /* magic, file size, reserved */ || !in.U32(dataOffset) || !in.U32(headerSize) || !in.U32(rawWidth) ||
        !in.U32(rawHeight) || !in.U16(planes) || !in.U16(bitsPerPixel) || !in.U32(compression))
        return std::nullopt;
    if (headerSize != kInfoHeaderSize || planes != 1 || bitsPerPixel != 24 || compression != 0)
        return std::nullopt;

    const auto signedWidth = static_cast<std::int32_t>(rawWidth);
    const auto signedHeight = static_cast<std::int32_t>(rawHeight);
    if (signedWidth <= 0) return std::nullopt;
    const bool topDown = signedHeight < 0;
    // Widened before the sign is changed, because -2^31 has no positive counterpart in 32 bits.
    const std::uint64_t height = static_cast<std::uint64_t>(
        topDown ? -static_cast<std::int64_t>(signedHeight) : static_cast<std::int64_t>(signedHeight));
    const std::uint64_t width = static_cast<std::uint64_t>(signedWidth);
    if (!ImageSizeAllowed(width, height)) return std::nullopt;

    // The last row's padding may be missing; every pixel byte must be there.
    const std::uint64_t pixelBytes = width * 3;
    // Width 5 has 15 pixel bytes in a row of 16; the outer % 4 keeps width 4, whose 12 bytes need
    // no padding, from gaining 4.
    const std::uint64_t rowBytes = pixelBytes + (4 - pixelBytes % 4) % 4;
    // A 5 x 2 picture at offset 54 needs 54 + 16 + 15 = 85 bytes.
    const std::uint64_t needed = std::uint64_t{dataOffset} + (height - 1) * rowBytes + pixelBytes;
    if (needed > bytes.size()) return std::nullopt;

    auto image = MakeImage32(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
    if (!image) return std::nullopt;
    const std::uint8_t* src = bytes.data() + dataOffset;
    for (std::uint32_t fileRow = 0; fileRow < image->height; ++fileRow) {
        // Bottom-up files store the last row first; top-down files are already in our order.
        const std::uint32_t y = topDown ? fileRow : image->height - 1 - fileRow;
        std::uint8_t* out = image->Row(y);
        const std::uint8_t* row = src + fileRow * rowBytes;
        for (std::uint32_t x = 0; x < image->width; ++x) {
            out[4 * x + 0] = row[3 * x + 0];
            out[4 * x + 1] = row[3 * x + 1];
            out[4 * x + 2] = row[3 * x + 2];
            out[4 * x + 3] = 0;
        }
    }
    return image;
}

std::optional<Image> LoadBmp(std::string_view path) {
    MemoryFile file;
    if (!file.Open(path)) return std::nullopt;
    return DecodeBmp(file.bytes());
}

} // namespace z3
