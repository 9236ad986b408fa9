/*
 * Encodes tiny pictures to JPEG in memory, decodes them again and compares the colours within a
 * small tolerance. Blocks builds the samples, EncodeJpeg turns them into a file, and ExpectNear
 * judges single pixels of the result. Damaged copies of a good file have to give no image, and a
 * last test takes the same bytes through a file on disk. Message boxes are headless while each
 * test runs.
 */
#include "image/jpeg_reader.h"

#include "image_encoders.h"
#include "platform/message_box.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace z3 {
namespace {

using test::EncodeJpeg;
using test::JpegColour;

class JpegReader : public ::testing::Test {
protected:
    // The setting is not tied to the fixture object, so TearDown has to switch it back for
    // whatever runs next in the process.
    void SetUp() override { SetMessageBoxesHeadless(true); }
    void TearDown() override { SetMessageBoxesHeadless(false); }
};

// Four flat 8 x 8 blocks, so that the lossy coding gives back nearly the same colours.
std::vector<std::uint8_t> Blocks(JpegColour colour, const std::vector<std::vector<std::uint8_t>>& quads) {
    std::vector<std::uint8_t> samples;
    for (std::uint32_t y = 0; y < 16; ++y)
        for (std::uint32_t x = 0; x < 16; ++x) {
            // The index picks a quadrant: 0 top left, 1 top right, 2 bottom left, 3 bottom right.
            // Pixel (12, 4) gives 0 * 2 + 1 = 1.
            const auto& q = quads[(y / 8) * 2 + x / 8];
            samples.insert(samples.end(), q.begin(), q.end());
        }
    (void)colour;
    return samples;
}

// Compares blue, green and red one by one, so an error in one channel cannot hide in the packed
// value. Each may be off by up to 3: 0x15B23C passes for 0x14B43C with differences of 1, 2 and 0.
void ExpectNear(std::uint32_t actual, std::uint32_t expected, const char* name) {
    for (int shift : {0, 8, 16}) {
        const int a = static_cast<int>(actual >> shift & 0xFF), e = static_cast<int>(expected >> shift & 0xFF);
        EXPECT_LE(std::abs(a - e), 3) << name << std::hex << ": got " << actual << ", want " << expected;
    }
    EXPECT_EQ(actual >> 24, 0u) << name << ": alpha is left for the texture bank";
}

TEST_F(JpegReader, ColourGreyAndCmykFilesGiveTheirColours) {
    struct Case {
        const char* name;
        JpegColour colour;
        std::vector<std::vector<std::uint8_t>> quads;
        std::array<std::uint32_t, 4> expected;
        bool progressive;
    };
    const Case cases[] = {
        {"colour", JpegColour::Rgb, {{200, 30, 40}, {20, 180, 60}, {10, 20, 230}, {255, 255, 255}},
         {0xC81E28, 0x14B43C, 0x0A14E6, 0xFFFFFF}, false},
        {"progressive colour", JpegColour::Rgb, {{200, 30, 40}, {20, 180, 60}, {10, 20, 230}, {0, 0, 0}},
         {0xC81E28, 0x14B43C, 0x0A14E6, 0x000000}, true},
        {"grey", JpegColour::Grey, {{0}, {90}, {180}, {255}}, {0x000000, 0x5A5A5A, 0xB4B4B4, 0xFFFFFF}, false},
        // Inverted inks: 255 is no ink.
        {"CMYK", JpegColour::Cmyk, {{255, 0, 0, 255}, {255, 255, 255, 255}, {255, 255, 255, 0}, {0, 255, 255, 255}},
         {0xFF0000, 0xFFFFFF, 0x000000, 0x00FFFF}, false},
    };
    for (const Case& c : cases) {
        auto image = DecodeJpeg(EncodeJpeg(16, 16, c.colour, Blocks(c.colour, c.quads), c.progressive));
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->layout, ImageLayout::Argb32);
        ASSERT_EQ(image->width, 16u);
        ASSERT_EQ(image->height, 16u);
        // The four probes lie inside the 8 x 8 blocks, one in each quadrant, in the order of the
        // expected colours.
        ExpectNear(image->Pixel32(3, 3), c.expected[0], c.name);
        ExpectNear(image->Pixel32(12, 4), c.expected[1], c.name);
        ExpectNear(image->Pixel32(4, 12), c.expected[2], c.name);
        ExpectNear(image->Pixel32(12, 12), c.expected[3], c.name);
    }
}

std::vector<std::uint8_t> SmallJpeg() {
    return EncodeJpeg(16, 16, JpegColour::Rgb, Blocks(JpegColour::Rgb, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}}));
}

TEST_F(JpegReader, TruncatedAndCorruptFilesGiveNone) {
    const std::vector<std::uint8_t> whole = SmallJpeg();
    // The undamaged file must decode first, or the refusals below would prove nothing.
    ASSERT_TRUE(DecodeJpeg(whole));
    // Cut anywhere, down to a file missing only its end marker.
    for (std::size_t size = 0; size < whole.size(); size += size + 2 < whole.size() ? 7 : 1)
        EXPECT_FALSE(DecodeJpeg(std::span(whole.data(), size))) << size;

    auto badMarker = whole;
    // A JPEG file opens with the bytes FF D8, so clearing the second destroys the start marker.
    badMarker[1] = 0x00;
    auto badTables = whole;
    for (std::size_t i = 20; i < 120 && i < badTables.size(); ++i) badTables[i] = 0xFF;
    EXPECT_FALSE(DecodeJpeg(badMarker));
    EXPECT_FALSE(DecodeJpeg(badTables));
    EXPECT_FALSE(DecodeJpeg(std::vector<std::uint8_t>(100, 0x42)));
}

TEST_F(JpegReader, LoadsThroughTheFileLayer) {
    test::TempDir dir;
    dir.write("Back.jpg", SmallJpeg());
    // The name differs from the written one in case, so the lookup has to ignore case even where
    // the file system does not.
    auto image = LoadJpeg((dir / "BACK.JPG").string());
    ASSERT_TRUE(image);
    ExpectNear(image->Pixel32(0, 0), 0x010203, "file");
    EXPECT_FALSE(LoadJpeg((dir / "missing.jpg").string()));
}

} // namespace
} // namespace z3
