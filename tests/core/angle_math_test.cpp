/*
 * Checks the angle, distance and interpolation helpers and the colour and scale tables against
 * worked values. The fixture fills the shared sine, cosine and arccosine tables once, before its
 * first test, and the tests built on it then only call the helpers. The colour test stands outside
 * the fixture and calls the builders of its own tables before reading them.
 */
#include "core/angle_math.h"
#include "core/lookup_tables.h"

#include <cmath>
#include <gtest/gtest.h>

namespace z3 {
namespace {

// The tables as the content generator writes them, built here so the tests need no data folder.
class AngleMathTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // One entry per whole degree, scaled by 65536: the cosine of 60 is stored as 32768, a
        // half.
        for (int d = 0; d < 360; ++d) {
            SinTable[d] = static_cast<std::int32_t>(std::lround(std::sin(d * M_PI / 180) * 65536));
            CosTable[d] = static_cast<std::int32_t>(std::lround(std::cos(d * M_PI / 180) * 65536));
        }
        // Index i is a cosine of i / 65536, so entries fall from 90 degrees at index 0 to 0 at the
        // last.
        for (int i = 0; i < 65536; ++i) {
            InvCosTable[i] = static_cast<std::uint16_t>(std::lround(std::acos(i / 65536.0) * 180 / M_PI));
        }
    }
};

TEST_F(AngleMathTest, NormaliseAngle) {
    struct Case { std::int64_t in; std::int32_t out; };
    for (auto c : {Case{-1, 359}, Case{-360, 0}, Case{-361, 359}, Case{0, 0}, Case{359, 359}, Case{360, 0},
                   Case{725, 5}, Case{-720, 0}}) {
        EXPECT_EQ(NormaliseAngle(c.in), c.out) << c.in;
    }
}

TEST_F(AngleMathTest, AngleOfWithScreenYDown) {
    // Diagonals land a degree short: the length is an integer square root (14 for 10, 10).
    struct Case { Point16 to; std::int32_t angle; };
    // 10 / 14 is about 0.714, the cosine of 44.4 degrees, hence 44; the opposite diagonal is 180
    // further, 224.
    for (auto c : {Case{{0, -10}, 90}, Case{{0, 10}, 270}, Case{{10, 0}, 0}, Case{{-10, 0}, 180},
                   Case{{10, -10}, 44}, Case{{-10, 10}, 224}, Case{{0, 0}, 0}}) {
        EXPECT_EQ(AngleOf({0, 0}, c.to), c.angle) << c.to.x << "," << c.to.y;
    }
}

TEST_F(AngleMathTest, DistanceAndRotation) {
    EXPECT_EQ(Distance(3, 4), 5);
    EXPECT_EQ(Distance(0, 0), 0);
    EXPECT_EQ(Distance(-100, 0), 100);
    EXPECT_EQ(RotateX(100, 60), 50);
    EXPECT_EQ(RotateY(100, 270), -100);
    EXPECT_EQ(RotateX(-100, 0), -100);
    // Halves round away from zero on both sides.
    EXPECT_EQ(FixedMulRound(1, 32768), 1);
    EXPECT_EQ(FixedMulRound(-1, 32768), -1);
    EXPECT_EQ(FixedMulRound(1, 32767), 0);
}

TEST_F(AngleMathTest, LerpClampedMovesTowardsTargetAndStops) {
    EXPECT_EQ(LerpClamped(50, 0, 100, 0, 200), 100);
    EXPECT_EQ(LerpClamped(150, 0, 100, 0, 200), 200);
    EXPECT_EQ(LerpClamped(25, 0, 100, 200, 0), 150);
    // An input range of no width gives the end value, where a plain ratio would divide by zero.
    EXPECT_EQ(LerpClamped(0, 0, 0, 10, 20), 20);
}

TEST(ColourTables, HueWheelAndShades) {
    BuildColourTables();
    EXPECT_EQ(HueWheel[0], 0xFF0000u);
    EXPECT_EQ(HueWheel[120], 0x00FF00u);
    EXPECT_EQ(HueWheel[240], 0x0000FFu);
    EXPECT_EQ(ShadePalette[0][0], 0x000000u);
    EXPECT_EQ(ShadePalette[0][4], 0xFF0000u);
    EXPECT_EQ(ShadePalette[0][8], 0xFFFFFFu);
    EXPECT_EQ(ShadePalette[12][4], 0xFFFFFFu);
    BuildScaleTables();
    // Half of 255 is 127.5; the fraction is dropped.
    EXPECT_EQ(PercentTable8[50][255], 127);
    EXPECT_EQ(PercentTable16[100][511], 511);
    EXPECT_EQ(ScaleTable[255][200], 200);
    EXPECT_EQ(InvScaleTable[255][200], 0);
}

} // namespace
} // namespace z3
