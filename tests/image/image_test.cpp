/*
 * Pins down the byte layout of a 32-bit image, the sizes the factory functions accept and what
 * IsWellFormed demands. Pictures come from the factories, and the tests then read their raw bytes
 * or change fields on copies.
 */
#include "image/image.h"

#include <gtest/gtest.h>

namespace z3 {
namespace {

TEST(Image, PixelsAreLittleEndianArgbInRowsTopToBottom) {
    auto image = MakeImage32(3, 2);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->stride, 12u);
    EXPECT_EQ(image->pixels.size(), 24u);
    image->SetPixel32(1, 1, 0xAA112233);
    // One stride of 12 bytes reaches row 1 and 4 more reach column 1, so p points at byte 16 of
    // 24.
    const std::uint8_t* p = image->pixels.data() + 12 + 4;
    EXPECT_EQ(p[0], 0x33); // blue
    EXPECT_EQ(p[1], 0x22); // green
    EXPECT_EQ(p[2], 0x11); // red
    EXPECT_EQ(p[3], 0xAA); // alpha
    EXPECT_EQ(image->Pixel32(1, 1), 0xAA112233u);
    EXPECT_EQ(image->Pixel32(0, 0), 0u);
}

TEST(Image, MakeRefusesEmptyAndAbsurdSizes) {
    struct Case { std::uint32_t width, height; bool made; };
    // Width times height matters as well as each side: at the full side 1024 rows pass and 1025 do
    // not. In 32 bits 0xFFFFFFFF squared would wrap to 1 and look tiny.
    const Case cases[] = {
        {0, 5, false}, {5, 0, false}, {kMaxImageSide + 1, 1, false}, {kMaxImageSide, kMaxImageSide, false},
        {0xFFFFFFFFu, 0xFFFFFFFFu, false}, {kMaxImageSide, 1025, false}, {1, 1, true},
        {kMaxImageSide, 1024, true},
    };
    for (const Case& c : cases) {
        auto image = MakeImage8(c.width, c.height);
        EXPECT_EQ(image.has_value(), c.made) << c.width << " x " << c.height;
        if (image) {
            EXPECT_TRUE(IsWellFormed(*image));
        }
    }
}

TEST(Image, WellFormedNeedsAgreeingFieldsAndEveryRow) {
    Image base = *MakeImage32(4, 3);
    ASSERT_TRUE(IsWellFormed(base));
    Image shortBuffer = base;
    shortBuffer.pixels.pop_back();
    Image wrongDepth = base;
    wrongDepth.bytesPerPixel = 3;
    Image narrowStride = base;
    // Four pixels of 4 bytes need 16, so 15 is one short.
    narrowStride.stride = 15;
    Image padded = base; // padding on every row, the last row's may be absent
    padded.stride = 20;
    padded.padding = 4;
    padded.pixels.resize(20 * 2 + 16);
    EXPECT_FALSE(IsWellFormed(shortBuffer));
    EXPECT_FALSE(IsWellFormed(wrongDepth));
    EXPECT_FALSE(IsWellFormed(narrowStride));
    EXPECT_TRUE(IsWellFormed(padded));
    EXPECT_FALSE(IsWellFormed(Image{}));
}

} // namespace
} // namespace z3
