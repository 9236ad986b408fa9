/*
 * Encodes pictures of each PNG colour type with the test encoder, decodes them and compares the
 * result with exact 32-bit ARGB pixels and an alpha flag. PNG is lossless, so no tolerance is
 * needed. Stripes supplies the file that is cut short, damaged byte by byte or saved to disk.
 * Crc32 lets one test forge a header whose checksum is right, so that the refusal must come from
 * the picture's size.
 */
#include "image/png_reader.h"

#include "image_encoders.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <png.h>

namespace z3 {
namespace {

using test::EncodePng;
using test::PngPicture;

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
        // polynomial is applied just when the bit shifted out was 1.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::vector<std::uint32_t> Pixels(const Image& image) {
    std::vector<std::uint32_t> out;
    for (std::uint32_t y = 0; y < image.height; ++y)
        for (std::uint32_t x = 0; x < image.width; ++x) out.push_back(image.Pixel32(x, y));
    return out;
}

TEST(PngReader, EveryKindOfPictureGivesItsArgbPixels) {
    struct Case {
        const char* name;
        PngPicture picture;
        std::vector<std::uint32_t> pixels;
        bool hasAlpha;
    };
    // Samples are packed bytes as PNG stores them. The 2-bit byte 0x10 holds the indices 0 and 1;
    // the transparency list covers entry 0 with 0x40, and entry 1 stays opaque. The 1-bit byte
    // 0xA0 starts 101, so white, black, white. Palette index 2 picks 70, 80, 90, which is
    // 0x46505A. The colour key equals its pixel, yet the pixel stays opaque and the flag false.
    const Case cases[] = {
        {"RGB is opaque", {2, 1, PNG_COLOR_TYPE_RGB, 8, false, {0x10, 0x20, 0x30, 0xFF, 0x00, 0x80}},
         {0xFF102030, 0xFFFF0080}, false},
        {"RGBA keeps its alpha", {2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {1, 2, 3, 0, 4, 5, 6, 0x7F}},
         {0x00010203, 0x7F040506}, true},
        {"RGB colour key is not applied", {1, 1, PNG_COLOR_TYPE_RGB, 8, false, {9, 9, 9}, {}, {0, 9, 0, 9, 0, 9}},
         {0xFF090909}, false},
        {"16-bit RGBA keeps the high bytes", {1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, false, {0x12, 0x00, 0x34, 0xFF, 0x56, 0x01, 0x80, 0x00}},
         {0x80123456}, true},
        {"palette", {3, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {2, 0, 1}, {10, 20, 30, 40, 50, 60, 70, 80, 90}},
         {0xFF46505A, 0xFF0A141E, 0xFF28323C}, false},
        {"2-bit palette with transparency", {2, 1, PNG_COLOR_TYPE_PALETTE, 2, false, {0x10}, {1, 1, 1, 2, 2, 2}, {0x40}},
         {0x40010101, 0xFF020202}, true},
        {"grey", {2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {0x00, 0xC8}}, {0xFF000000, 0xFFC8C8C8}, false},
        {"1-bit grey", {3, 1, PNG_COLOR_TYPE_GRAY, 1, false, {0xA0}}, {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}, false},
        {"16-bit grey", {1, 1, PNG_COLOR_TYPE_GRAY, 16, false, {0xAB, 0xCD}}, {0xFFABABAB}, false},
        {"grey with alpha", {1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {0x33, 0x44}}, {0x44333333}, true},
        {"interlaced", {3, 3, PNG_COLOR_TYPE_GRAY, 8, true, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
         {0xFF010101, 0xFF020202, 0xFF030303, 0xFF040404, 0xFF050505, 0xFF060606, 0xFF070707, 0xFF080808, 0xFF090909},
         false},
    };
    for (const Case& c : cases) {
        // Starting from the opposite value shows that DecodePng writes the flag in both cases and
        // does not merely leave it alone.
        bool hasAlpha = !c.hasAlpha;
        auto image = DecodePng(EncodePng(c.picture), hasAlpha);
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->layout, ImageLayout::Argb32);
        EXPECT_EQ(image->width, c.picture.width);
        EXPECT_EQ(image->height, c.picture.height);
        EXPECT_EQ(Pixels(*image), c.pixels) << c.name;
        EXPECT_EQ(hasAlpha, c.hasAlpha) << c.name;
    }
}

PngPicture Stripes() {
    PngPicture picture{8, 8, PNG_COLOR_TYPE_RGB_ALPHA, 8};
    // The casts keep the low byte, so i * 7 wraps from i = 37 on. Pixel 1 is red 1, green 3, blue
    // 7, which the file test below looks for. Alpha is 0xFF throughout, yet the flag is expected
    // true because the file has an alpha channel.
    for (int i = 0; i < 8 * 8; ++i) picture.samples.insert(picture.samples.end(), {std::uint8_t(i), std::uint8_t(i * 3), std::uint8_t(i * 7), 0xFF});
    return picture;
}

TEST(PngReader, EveryTruncationGivesNone) {
    const std::vector<std::uint8_t> whole = EncodePng(Stripes());
    bool hasAlpha = false;
    ASSERT_TRUE(DecodePng(whole, hasAlpha));
    for (std::size_t size = 0; size < whole.size(); ++size) {
        // Set again before each call, because a failed decode must clear the flag itself.
        hasAlpha = true;
        EXPECT_FALSE(DecodePng(std::span(whole.data(), size), hasAlpha)) << size;
        EXPECT_FALSE(hasAlpha);
    }
}

TEST(PngReader, CorruptFilesGiveNone) {
    const std::vector<std::uint8_t> whole = EncodePng(Stripes());
    // Works on a fresh copy with one byte changed, so the cases do not add up.
    auto flipped = [&](std::size_t at) {
        auto bytes = whole;
        bytes[at] ^= 0x5A;
        return bytes;
    };
    // A huge header with a correct checksum: the sizes alone refuse it.
    PngPicture hugePicture{1, 1, PNG_COLOR_TYPE_GRAY, 8, false, {0}};
    auto huge = EncodePng(hugePicture);
    // The signature takes 8 bytes and the chunk's length and type 4 each, so the width starts at
    // byte 16 and the height at 20, high byte first.
    huge[16] = 0x00; huge[17] = 0x00; huge[18] = 0x40; huge[19] = 0x00; // width 16384
    huge[20] = 0x00; huge[21] = 0x00; huge[22] = 0x40; huge[23] = 0x00; // height 16384
    // A chunk's checksum covers its type and data but not its length: 4 + 13 = 17 bytes from
    // offset 12. It is stored at offset 29, high byte first.
    const std::uint32_t crc = Crc32(huge.data() + 12, 17);
    for (int i = 0; i < 4; ++i) huge[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    struct Case { const char* name; std::vector<std::uint8_t> bytes; };
    const Case cases[] = {
        {"signature", flipped(1)},
        {"header checksum", flipped(20)},
        {"compressed data", flipped(whole.size() - 30)},
        {"not a PNG at all", std::vector<std::uint8_t>(64, 0x42)},
        {"huge picture", huge},
    };
    for (const Case& c : cases) {
        bool hasAlpha = false;
        EXPECT_FALSE(DecodePng(c.bytes, hasAlpha)) << c.name;
    }
}

TEST(PngReader, LoadsThroughTheFileLayer) {
    test::TempDir dir;
    dir.write("Gem.png", EncodePng(Stripes()));
    bool hasAlpha = false;
    auto image = LoadPng((dir / "GEM.PNG").string(), hasAlpha);
    ASSERT_TRUE(image);
    EXPECT_TRUE(hasAlpha);
    // Pixel 1 of Stripes: 1, 1 * 3 and 1 * 7 with full alpha.
    EXPECT_EQ(image->Pixel32(1, 0), 0xFF010307u);
    hasAlpha = true;
    EXPECT_FALSE(LoadPng((dir / "missing.png").string(), hasAlpha));
    EXPECT_FALSE(hasAlpha);
}

} // namespace
} // namespace z3
