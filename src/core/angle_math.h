#pragma once
#include <cstdint>

namespace z3 {

struct Point16 {
    std::int16_t x = 0;
    std::int16_t y = 0;
};

// Integer length of (dx, dy) by Newton's method.
std::int32_t Distance(std::int32_t dx, std::int32_t dy);
// Degrees 0..359 from A to B, screen y growing downwards (straight up is 90).
std::int32_t AngleOf(Point16 from, Point16 to);
std::int32_t NormaliseAngle(std::int64_t degrees);
// From `from` towards `to` in proportion to how far t has moved from tStart to tEnd, never beyond.
std::int32_t LerpClamped(std::int32_t t, std::int32_t tStart, std::int32_t tEnd, std::int32_t from, std::int32_t to);

// Polar to screen offsets through the cosine and sine tables: round(r * table[d] / 65536),
// halves away from zero.
std::int32_t RotateX(std::int32_t radius, std::int32_t degrees);
std::int32_t RotateY(std::int32_t radius, std::int32_t degrees);
std::int32_t FixedMulRound(std::int32_t radius, std::int32_t tableEntry);

} // namespace z3
