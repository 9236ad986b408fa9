// The generator's picture files read back through the game's own decoders.
#include "content/image_writers.h"
#include "image/bmp_reader.h"
#include "image/jpeg_reader.h"
#include "image/pcx_reader.h"
#include "image/png_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace z3::content {
namespace {

// Odd width (BMP rows padded, PCX lines rounded to even), alpha values at and above 0xC0 (which
// PCX must escape), long runs and a gradient.
Picture Sample() {
    Picture p(13, 7);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t a = y == 0 ? 0xC5 : y == 1 ? 0xFF : y == 2 ? 0 : static_cast<std::uint32_t>((x * 37 + y * 11) & 255);
            p.at(x, y) = a << 24 | std::uint32_t(x * 19) << 16 | std::uint32_t(y * 31) << 8 | std::uint32_t((x + y) * 7);
        }
    }
    return p;
}

TEST(ImageWriters, MasksCarryTheAlphaOfEveryPixel) {
    Picture p = Sample();
    auto decoded = DecodePcx(EncodePcx8Mask(p));
    ASSERT_TRUE(decoded.has_value());
    ASSERT_EQ(decoded->width, 13u);
    ASSERT_EQ(decoded->height, 7u);
    ASSERT_EQ(decoded->layout, ImageLayout::Gray8);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) ASSERT_EQ(decoded->Pixel8(x, y), p.Alpha(x, y)) << x << "," << y;
    }
}

TEST(ImageWriters, OpaqueFormatsKeepTheColours) {
    Picture p = Sample();
    bool hasAlpha = true;
    auto png = DecodePng(EncodePng(p, false), hasAlpha);
    ASSERT_TRUE(png.has_value());
    EXPECT_FALSE(hasAlpha);
    auto bmp = DecodeBmp(EncodeBmp24(p));
    ASSERT_TRUE(bmp.has_value());
    auto jpeg = DecodeJpeg(EncodeJpeg(p, 100));
    ASSERT_TRUE(jpeg.has_value());
    for (const Image* image : {&*png, &*bmp, &*jpeg}) {
        ASSERT_EQ(image->width, 13u);
        ASSERT_EQ(image->height, 7u);
    }
    auto rgb = [](const Image& image, int x, int y) -> std::uint32_t {
        if (image.layout == ImageLayout::Argb32) return image.Pixel32(x, y) & 0xFFFFFF;
        const std::uint8_t* px = image.Row(y) + x * 3;
        return std::uint32_t(px[2]) << 16 | std::uint32_t(px[1]) << 8 | px[0];
    };
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t want = p.at(x, y) & 0xFFFFFF;
            EXPECT_EQ(rgb(*png, x, y), want);
            EXPECT_EQ(rgb(*bmp, x, y), want);
            // JPEG is lossy: every channel within a small distance.
            std::uint32_t got = rgb(*jpeg, x, y);
            for (int shift : {0, 8, 16}) EXPECT_LE(std::abs(int((got >> shift) & 255) - int((want >> shift) & 255)), 24);
        }
    }
}

TEST(ImageWriters, PngWithAlphaIsTruecolourWithAlpha) {
    Picture p = Sample();
    bool hasAlpha = false;
    auto png = DecodePng(EncodePng(p, true), hasAlpha);
    ASSERT_TRUE(png.has_value());
    EXPECT_TRUE(hasAlpha);
    ASSERT_EQ(png->layout, ImageLayout::Argb32);
    // Fully opaque and fully transparent pixels come back exactly.
    EXPECT_EQ(png->Pixel32(4, 1), p.at(4, 1));
    EXPECT_EQ(png->Pixel32(4, 2) >> 24, 0u);
}

} // namespace
} // namespace z3::content
