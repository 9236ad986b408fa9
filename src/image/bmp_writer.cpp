/*
 * Writes a picture as a BMP file. EncodeBmp builds the whole file in memory, headers first and
 * then the rows from the bottom up. SaveBmp takes an empty result as failure before it opens the
 * target, so a malformed picture does not truncate a file already there.
 */
#include "image/bmp_writer.h"

#include "data/byte_order.h"
#include "platform/path_resolver.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace z3 {

namespace {
// 14 bytes of file header, 40 of information header and the 4 zero bytes written last before the
// rows; it must change with them.
constexpr std::uint32_t kPixelDataOffset = 58;
constexpr std::uint32_t kInfoHeaderSize = 40;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
} // namespace

std::vector<std::uint8_t> EncodeBmp(const Image& image) {
    if (!IsWellFormed(image)) return {};
    const std::uint32_t width = image.width;
    const std::uint32_t height = image.height;
    const std::uint32_t rowBytes = width * 3;
    const std::uint32_t rowPadding = (4 - rowBytes % 4) % 4;

    ByteWriter out;
    out.U8('B');
    out.U8('M');
    out.U32(width * height * 3);
    out.U32(0);
    out.U32(kPixelDataOffset);
    out.U32(kInfoHeaderSize);
    out.U32(width);
    out.U32(height);
    out.U16(1);
    out.U16(24);
    for (int i = 0; i < 6; ++i) out.U32(0); // compression, image size, resolutions, colour counts
    out.U32(0);

    // One buffer serves all rows: the loop overwrites only the colour bytes, so the padding at the
    // end stays zero.
    std::vector<std::uint8_t> row(std::size_t{rowBytes} + rowPadding, 0);
    for (std::uint32_t i = 0; i < height; ++i) {
        const std::uint8_t* in = image.Row(height - 1 - i);
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint8_t* px = row.data() + 3 * x;
            switch (image.layout) {
            case ImageLayout::Gray8:
                px[0] = px[1] = px[2] = in[x];
                break;
            case ImageLayout::Rgb24:
            case ImageLayout::Argb32: {
                const std::uint8_t* src = in + std::size_t{x} * image.bytesPerPixel;
                px[0] = src[0];
                px[1] = src[1];
                px[2] = src[2];
                break;
            }
            }
        }
        out.Bytes(row.data(), row.size());
    }
    return out.Take();
}

bool SaveBmp(std::string_view path, const Image& image) {
    const std::vector<std::uint8_t> bytes = EncodeBmp(image);
    if (bytes.empty()) return false;
    const std::filesystem::path target = ResolveForWrite(path);
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(target.c_str(), "wb"));
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    // Closed by hand to see the result, since buffered bytes may fail to reach the disk only now;
    // release() keeps FileCloser from closing the file again.
    const bool closed = std::fclose(file.release()) == 0;
    if (written && closed) return true;
    std::error_code ignored;
    // With an error_code, a removal that fails does not throw and the caller still gets false.
    std::filesystem::remove(target, ignored);
    return false;
}

} // namespace z3
