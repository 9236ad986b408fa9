/*
 * Tests the BMP reader and writer down to single bytes. For the reader, Bmp() builds a file in
 * memory from a BmpHeader and rows in file order, and DecodeBmp has to return top-down pixels or
 * nothing. For the writer, the encoded bytes are first compared field by field, then files saved
 * in a temporary folder are loaded again, so both sides have to agree on row order, padding and
 * channel order. Alpha does not survive the trip: decoded pixels carry 0 there.
 */
#include "image/bmp_reader.h"
#include "image/bmp_writer.h"

#include "data/byte_order.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace z3 {
namespace {

// The defaults describe a file the reader accepts, so a test changes just the field it is about.
// The data offset of 54 is the 14-byte file header plus the 40-byte information header.
struct BmpHeader {
    std::int32_t width = 2;
    std::int32_t height = 2;
    std::uint32_t headerSize = 40;
    std::uint16_t planes = 1;
    std::uint16_t bitsPerPixel = 24;
    std::uint32_t compression = 0;
    std::uint32_t dataOffset = 54;
};

// A BMP file whose rows are given in file order; each row is padded with 0xEE to 4 bytes.
std::vector<std::uint8_t> Bmp(const BmpHeader& h, const std::vector<std::vector<std::uint8_t>>& rows) {
    ByteWriter out;
    out.U8('B');
    out.U8('M');
    // The file size field stays 0, and the tests still expect such files to decode, so the reader
    // cannot insist on a correct size here.
    out.U32(0);
    out.U32(0);
    out.U32(h.dataOffset);
    out.U32(h.headerSize);
    out.U32(static_cast<std::uint32_t>(h.width));
    // The cast keeps the bit pattern: a height of -2 is stored as 0xFFFFFFFE, which marks a
    // top-down file.
    out.U32(static_cast<std::uint32_t>(h.height));
    out.U16(h.planes);
    out.U16(h.bitsPerPixel);
    out.U32(h.compression);
    // These five fields complete the 54 header bytes whatever headerSize claims. A larger
    // dataOffset is then reached with zeros; a smaller one adds nothing.
    for (int i = 0; i < 5; ++i) out.U32(0);
    while (out.bytes().size() < h.dataOffset) out.U8(0);
    for (const auto& row : rows) {
        out.Bytes(row.data(), row.size());
        // A row of 6 bytes gets 2 more, one of 9 gets 3. The filler is not zero, so padding
        // mistaken for pixels shows up as a wrong colour.
        for (std::size_t i = row.size(); i % 4; ++i) out.U8(0xEE);
    }
    return out.Take();
}

// Rows of a 2 x 2 picture in file order: blue, green, red per pixel.
const std::vector<std::vector<std::uint8_t>> kRows = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}};

TEST(BmpReader, BottomUpAndTopDownFilesBothEndTopDown) {
    // Alpha bytes stay 0: the texture bank makes BMP pictures opaque.
    auto bottomUp = DecodeBmp(Bmp({}, kRows));
    ASSERT_TRUE(bottomUp);
    EXPECT_EQ(bottomUp->layout, ImageLayout::Argb32);
    EXPECT_EQ(bottomUp->Pixel32(0, 1), 0x00030201u); // first file row is the bottom row
    EXPECT_EQ(bottomUp->Pixel32(1, 1), 0x00060504u);
    EXPECT_EQ(bottomUp->Pixel32(0, 0), 0x00090807u);
    EXPECT_EQ(bottomUp->Pixel32(1, 0), 0x000C0B0Au);

    BmpHeader topDownHeader;
    // The same rows under a negative height: the first file row is now the top one, and the
    // decoded height is the magnitude, 2.
    topDownHeader.height = -2;
    auto topDown = DecodeBmp(Bmp(topDownHeader, kRows));
    ASSERT_TRUE(topDown);
    EXPECT_EQ(topDown->height, 2u);
    EXPECT_EQ(topDown->Pixel32(0, 0), 0x00030201u);
    EXPECT_EQ(topDown->Pixel32(1, 1), 0x000C0B0Au);
}

TEST(BmpReader, HonoursTheDataOffsetAndRowPadding) {
    BmpHeader h;
    h.width = 3;
    h.height = 2;
    h.dataOffset = 60;
    // The offset leaves a gap of 6 bytes after the headers, and each 9-byte row takes 12. The
    // second row thus starts at 72; a reader that skipped no padding would find the 5s where pixel
    // (2, 0) should give the 6s.
    auto image = DecodeBmp(Bmp(h, {{1, 1, 1, 2, 2, 2, 3, 3, 3}, {4, 4, 4, 5, 5, 5, 6, 6, 6}}));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Pixel32(2, 0), 0x00060606u);
    EXPECT_EQ(image->Pixel32(0, 1), 0x00010101u);
}

TEST(BmpReader, UnsupportedOrDamagedFilesGiveNone) {
    // Each case spoils one field of an otherwise good file, so a rejection can be put down to that
    // field.
    auto with = [](auto change) {
        BmpHeader h;
        change(h);
        return Bmp(h, kRows);
    };
    // The file has 70 bytes and its last two are padding, so cutting 3 also takes the final red
    // byte.
    std::vector<std::uint8_t> cutInPixels = Bmp({}, kRows);
    cutInPixels.resize(cutInPixels.size() - 3);
    std::vector<std::uint8_t> offsetPastEnd = Bmp({}, kRows);
    offsetPastEnd[13] = 0xFF; // data offset 0xFF000036
    // Forty bytes end inside the information header, which runs to byte 54.
    std::vector<std::uint8_t> cutInHeader = Bmp({}, kRows);
    cutInHeader.resize(40);
    struct Case { const char* name; std::vector<std::uint8_t> file; };
    // INT32_MIN has no positive counterpart in 32 bits, so it cannot simply be negated like other
    // top-down heights. At 60000 x 60000 the pixels would need 10.8 billion bytes, more than a
    // 32-bit size can hold.
    const Case cases[] = {
        {"32-bit", with([](BmpHeader& h) { h.bitsPerPixel = 32; })},
        {"8-bit", with([](BmpHeader& h) { h.bitsPerPixel = 8; })},
        {"run-length", with([](BmpHeader& h) { h.compression = 1; })},
        {"bitfields", with([](BmpHeader& h) { h.compression = 3; })},
        {"larger information header", with([](BmpHeader& h) { h.headerSize = 108; })},
        {"two planes", with([](BmpHeader& h) { h.planes = 2; })},
        {"zero width", with([](BmpHeader& h) { h.width = 0; })},
        {"negative width", with([](BmpHeader& h) { h.width = -2; })},
        {"zero height", with([](BmpHeader& h) { h.height = 0; })},
        {"most negative height", with([](BmpHeader& h) { h.height = INT32_MIN; })},
        {"huge picture", with([](BmpHeader& h) { h.width = 60000; h.height = 60000; })},
        {"data offset past the end", offsetPastEnd},
        {"pixels cut short", cutInPixels},
        {"header cut short", cutInHeader},
    };
    for (const Case& c : cases) EXPECT_FALSE(DecodeBmp(c.file)) << c.name;
}

TEST(BmpWriter, WritesTheScreenshotLayout) {
    auto image = MakeImage32(3, 2);
    ASSERT_TRUE(image);
    image->SetPixel32(0, 0, 0xFF112233);
    image->SetPixel32(2, 1, 0x80445566);
    const std::vector<std::uint8_t> file = EncodeBmp(*image);
    ASSERT_EQ(file.size(), 58u + 2 * 12);

    ByteReader in(file);
    std::uint16_t magic = 0, planes = 0, bits = 0;
    // reserved starts at 1 so that the 0 expected below has to come from the file.
    std::uint32_t sizeField = 0, reserved = 1, offset = 0, headerSize = 0, width = 0, height = 0;
    ASSERT_TRUE(in.U16(magic) && in.U32(sizeField) && in.U32(reserved) && in.U32(offset) &&
                in.U32(headerSize) && in.U32(width) && in.U32(height) && in.U16(planes) && in.U16(bits));
    EXPECT_EQ(magic, 0x4D42);
    EXPECT_EQ(sizeField, 18u);
    EXPECT_EQ(reserved, 0u);
    EXPECT_EQ(offset, 58u);
    EXPECT_EQ(headerSize, 40u);
    EXPECT_EQ(width, 3u);
    EXPECT_EQ(height, 2u);
    EXPECT_EQ(planes, 1);
    EXPECT_EQ(bits, 24);
    // The fields read above take 30 bytes; the rest up to the pixel data at 58 has to be zero.
    for (std::size_t i = 30; i < 58; ++i) EXPECT_EQ(file[i], 0) << "header byte " << i;

    // The image's last row comes first; 9 pixel bytes and 3 padding bytes a row.
    const std::vector<std::uint8_t> lastRow(file.begin() + 58, file.begin() + 70);
    const std::vector<std::uint8_t> firstRow(file.begin() + 70, file.end());
    EXPECT_EQ(lastRow, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0x66, 0x55, 0x44, 0, 0, 0}));
    EXPECT_EQ(firstRow, (std::vector<std::uint8_t>{0x33, 0x22, 0x11, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(BmpWriter, SavedFilesReadBackWithTheirColours) {
    test::TempDir dir;
    // Rows of 3, 6, 9, 12 and 15 bytes need 1, 2, 3, 0 and 1 bytes of padding, which covers each
    // possible amount.
    for (std::uint32_t width : {1u, 2u, 3u, 4u, 5u}) {
        auto image = MakeImage32(width, 3);
        ASSERT_TRUE(image);
        for (std::uint32_t y = 0; y < 3; ++y)
            for (std::uint32_t x = 0; x < width; ++x) image->SetPixel32(x, y, 0xFF000000u | (x * 40) << 16 | (y * 70) << 8 | (x + y));
        const std::string path = (dir / ("Scr00" + std::to_string(width) + ".bmp")).string();
        ASSERT_TRUE(SaveBmp(path, *image));
        auto back = LoadBmp(path);
        ASSERT_TRUE(back) << width;
        ASSERT_EQ(back->width, width);
        for (std::uint32_t y = 0; y < 3; ++y)
            for (std::uint32_t x = 0; x < width; ++x)
                EXPECT_EQ(back->Pixel32(x, y), image->Pixel32(x, y) & 0x00FFFFFFu) << x << "," << y;
    }
}

TEST(BmpWriter, GreyPicturesAndFailures) {
    test::TempDir dir;
    auto grey = MakeImage8(2, 1);
    ASSERT_TRUE(grey);
    grey->SetPixel8(1, 0, 0x7F);
    const std::string path = (dir / "grey.bmp").string();
    ASSERT_TRUE(SaveBmp(path, *grey));
    auto back = LoadBmp(path);
    ASSERT_TRUE(back);
    // The single grey value comes back in all three colour channels, as the file is read as
    // 24-bit.
    EXPECT_EQ(back->Pixel32(1, 0), 0x007F7F7Fu);

    EXPECT_FALSE(SaveBmp((dir / "no-such-folder/x.bmp").string(), *grey));
    EXPECT_FALSE(SaveBmp((dir / "empty.bmp").string(), Image{}));
    EXPECT_FALSE(std::filesystem::exists(dir / "empty.bmp"));
    // The copy still claims 2 x 1 pixels but holds none, so saving has to compare the buffer with
    // the dimensions.
    Image broken = *grey;
    broken.pixels.clear();
    EXPECT_FALSE(SaveBmp((dir / "broken.bmp").string(), broken));
}

} // namespace
} // namespace z3
