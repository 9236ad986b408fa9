/*
 * Builds small 8-bit, one-plane PCX files by hand and checks how the reader expands runs, skips
 * row padding and refuses files that end too early. Pcx writes the 128-byte header and appends the
 * coded data as given, and Pixels flattens the decoded image for comparison with a plain list. The
 * last test reads such a file from disk.
 */
#include "image/pcx_reader.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace z3 {
namespace {

std::vector<std::uint8_t> Pcx(std::uint16_t width, std::uint16_t height, std::uint16_t bytesPerLine,
                              std::vector<std::uint8_t> data) {
    std::vector<std::uint8_t> file(128, 0);
    file[0] = 10;   // manufacturer
    file[1] = 5;    // version
    file[2] = 1;    // run-length coding
    file[3] = 8;    // bits per pixel
    // PCX stores the last column and row, not the size, low byte first; the first column and row
    // stay 0. A width of 65535 is stored as 65534, bytes FE FF. A width or height of 0 would wrap
    // to 65535 here, so callers pass at least 1.
    file[8] = static_cast<std::uint8_t>(width - 1);
    file[9] = static_cast<std::uint8_t>((width - 1) >> 8);
    file[10] = static_cast<std::uint8_t>(height - 1);
    file[11] = static_cast<std::uint8_t>((height - 1) >> 8);
    file[65] = 1;   // planes
    file[66] = static_cast<std::uint8_t>(bytesPerLine);
    file[67] = static_cast<std::uint8_t>(bytesPerLine >> 8);
    for (std::uint8_t b : data) file.push_back(b);
    return file;
}

// Reads pixel by pixel in row order, so any stride or padding of the image stays out of the
// comparison.
std::vector<std::uint8_t> Pixels(const Image& image) {
    std::vector<std::uint8_t> out;
    for (std::uint32_t y = 0; y < image.height; ++y)
        for (std::uint32_t x = 0; x < image.width; ++x) out.push_back(image.Pixel8(x, y));
    return out;
}

TEST(PcxReader, DecodesRowsRunsAndPadding) {
    struct Case {
        const char* name;
        std::uint16_t width, height, bytesPerLine;
        std::vector<std::uint8_t> data;
        std::vector<std::uint8_t> pixels;
    };
    // A byte with both top bits set is a run whose low six bits give the count. In the second case
    // 7 leaves three pixels in the row, so 0xC5 0x10 writes three of its five and drops two, and
    // 0xC4 0x20 starts on the next row. In the third case 0xEE is padding and must be skipped raw:
    // decoded, it would start a run of 46.
    const Case cases[] = {
        {"literal rows skip their pad byte", 3, 2, 4, {1, 2, 3, 0xEE, 4, 5, 6, 0xEE}, {1, 2, 3, 4, 5, 6}},
        {"a run crossing the row end is cut and covers the padding", 4, 2, 4,
         {7, 0xC5, 0x10, 0xC4, 0x20}, {7, 0x10, 0x10, 0x10, 0x20, 0x20, 0x20, 0x20}},
        {"a run ending exactly at the row end is followed by padding", 3, 2, 4,
         {0xC3, 9, 0xEE, 0xC2, 8, 0xC1, 0xC1}, {9, 9, 9, 8, 8, 0xC1}},
        {"values of 0xC0 and above come as runs of one", 2, 1, 2, {0xC1, 0xFF, 0xC1, 0xC0}, {0xFF, 0xC0}},
        {"an empty run writes nothing", 2, 1, 2, {0xC0, 0x55, 1, 2}, {1, 2}},
        {"the last row's padding may be missing", 1, 2, 2, {5, 0, 6}, {5, 6}},
        {"bytes per line below the width skips nothing", 2, 2, 1, {1, 2, 3, 4}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        auto image = DecodePcx(Pcx(c.width, c.height, c.bytesPerLine, c.data));
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->layout, ImageLayout::Gray8);
        EXPECT_EQ(image->width, c.width);
        EXPECT_EQ(image->height, c.height);
        EXPECT_EQ(Pixels(*image), c.pixels) << c.name;
    }
}

TEST(PcxReader, DamagedFilesGiveNone) {
    struct Case { const char* name; std::vector<std::uint8_t> file; };
    std::vector<std::uint8_t> shortHeader = Pcx(2, 2, 2, {});
    // One byte less than the 128-byte header.
    shortHeader.resize(127);
    // In the padding case each row has 6 - 2 = 4 pad bytes, but two follow the first row. In the
    // huge case each pair codes a run of 63, so the data covers 126 of more than four billion
    // pixels.
    const Case cases[] = {
        {"header cut short", shortHeader},
        {"no pixel data", Pcx(2, 2, 2, {})},
        {"data ends inside a row", Pcx(2, 2, 2, {1, 2, 3})},
        {"run without its value", Pcx(2, 1, 2, {0xC2})},
        {"padding cut short before the next row", Pcx(2, 2, 6, {1, 2, 0, 0})},
        {"a huge picture with a few bytes of data", Pcx(65535, 65535, 65535, {0xFF, 0x00, 0xFF, 0x00})},
    };
    for (const Case& c : cases) EXPECT_FALSE(DecodePcx(c.file)) << c.name;
}

TEST(PcxReader, LoadsThroughTheFileLayerAndFailsOnMissingFiles) {
    test::TempDir dir;
    dir.write("Mask.pcx", Pcx(2, 1, 2, {3, 4}));
    auto image = LoadPcx((dir / "MASK.PCX").string());
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixels(*image), (std::vector<std::uint8_t>{3, 4}));
    EXPECT_FALSE(LoadPcx((dir / "Other.pcx").string()));
}

} // namespace
} // namespace z3
