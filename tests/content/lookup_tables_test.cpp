/*
 * Decodes the generated sine, cosine and inverse cosine byte tables through two small entry
 * readers, then checks their sizes, chosen values and ordering.
 */
#include "content/lookup_tables.h"
#include "data/byte_order.h"

#include <gtest/gtest.h>

#include <cmath>

namespace z3::content {
namespace {

std::int32_t Entry32(const std::vector<std::uint8_t>& t, int i) {
    ByteReader r(t);
    std::uint32_t v = 0;
    // A seek or read that fails is reported here, without stopping the test.
    EXPECT_TRUE(r.Seek(std::size_t(i) * 4) && r.U32(v));
    return static_cast<std::int32_t>(v);
}

std::uint16_t Entry16(const std::vector<std::uint8_t>& t, int i) {
    ByteReader r(t);
    std::uint16_t v = 0;
    EXPECT_TRUE(r.Seek(std::size_t(i) * 2) && r.U16(v));
    return v;
}

TEST(LookupTables, HaveTheFileSizesTheGameReads) {
    // 360 degrees of four bytes each make 1440; the inverse table holds 65536 entries of two
    // bytes.
    EXPECT_EQ(SinTableBytes().size(), 1440u);
    EXPECT_EQ(CosTableBytes().size(), 1440u);
    EXPECT_EQ(InvCosTableBytes().size(), 131072u);
}

TEST(LookupTables, SineAndCosineAreSixteenDotSixteenOfWholeDegrees) {
    auto sin = SinTableBytes(), cos = CosTableBytes();
    struct Case { int degrees; std::int32_t sin, cos; };
    // The cosine of 30 degrees times 65536 is about 56755.8, so 56756 needs rounding to nearest,
    // not truncation.
    for (Case c : {Case{0, 0, 65536}, Case{30, 32768, 56756}, Case{90, 65536, 0}, Case{180, 0, -65536},
                   Case{210, -32768, -56756}, Case{270, -65536, 0}, Case{359, -1144, 65526}}) {
        EXPECT_EQ(Entry32(sin, c.degrees), c.sin) << c.degrees;
        EXPECT_EQ(Entry32(cos, c.degrees), c.cos) << c.degrees;
    }
}

TEST(LookupTables, InverseCosineGivesTheNearestWholeDegree) {
    // The index is the cosine times 65536: 46341 / 65536 is about 0.7071, hence 45 degrees.
    auto t = InvCosTableBytes();
    EXPECT_EQ(Entry16(t, 0), 90);
    EXPECT_EQ(Entry16(t, 32768), 60);
    EXPECT_EQ(Entry16(t, 46341), 45);
    EXPECT_EQ(Entry16(t, 65535), 0);
    // Falls from 90 to 0 without ever rising.
    for (int i = 1; i < 65536; ++i) ASSERT_LE(Entry16(t, i), Entry16(t, i - 1)) << i;
}

} // namespace
} // namespace z3::content
