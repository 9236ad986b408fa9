#include "image/pcx_reader.h"

#include "data/byte_order.h"
#include "data/memory_file.h"

namespace z3 {

namespace {
constexpr std::size_t kHeaderSize = 128;
// A run of two bytes gives at most 63 pixels: data shorter than this cannot fill the picture, so
// a damaged header is refused before the picture is allocated.
constexpr std::uint64_t kMostPixelsPerByte = 32;
} // namespace

std::optional<Image> DecodePcx(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kHeaderSize) return std::nullopt;
    ByteReader header(bytes.data(), kHeaderSize);
    std::uint16_t maxX = 0, maxY = 0, bytesPerLine = 0;
    header.Seek(8);
    header.U16(maxX);
    header.U16(maxY);
    header.Seek(66);
    header.U16(bytesPerLine);

    const std::uint32_t width = std::uint32_t{maxX} + 1;
    const std::uint32_t height = std::uint32_t{maxY} + 1;
    const std::size_t dataSize = bytes.size() - kHeaderSize;
    if (std::uint64_t{width} * height > dataSize * kMostPixelsPerByte) return std::nullopt;
    auto image = MakeImage8(width, height);
    if (!image) return std::nullopt;

    const std::size_t rowPadding = bytesPerLine > width ? bytesPerLine - width : 0;
    const std::uint8_t* in = bytes.data() + kHeaderSize;
    std::size_t pos = 0;
    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint8_t* row = image->Row(y);
        std::uint32_t x = 0;
        bool exact = true;
        while (x < width) {
            if (pos >= dataSize) return std::nullopt;
            const std::uint8_t b = in[pos++];
            if (b < 0xC0) {
                row[x++] = b;
                exact = true;
                continue;
            }
            if (pos >= dataSize) return std::nullopt;
            const std::uint8_t value = in[pos++];
            const std::uint32_t run = b - 0xC0u;
            const std::uint32_t taken = std::min(run, width - x);
            for (std::uint32_t i = 0; i < taken; ++i) row[x++] = value;
            exact = taken == run;
        }
        if (exact && y + 1 < height) {
            // Padding of the last row may be missing from a file that is otherwise whole.
            if (rowPadding > dataSize - pos) return std::nullopt;
            pos += rowPadding;
        }
    }
    return image;
}

std::optional<Image> LoadPcx(std::string_view path) {
    MemoryFile file;
    if (!file.Open(path)) return std::nullopt;
    return DecodePcx(file.bytes());
}

} // namespace z3
