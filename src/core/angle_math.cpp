/*
 * Plane geometry in whole numbers, with angles in whole degrees. Two points become an angle by
 * dividing dx by the Distance length and using the 16.16 cosine as an index into InvCosTable.
 * RotateX and RotateY go the other way, normalising the angle to index a table and rounding the
 * product in FixedMulRound. The trigonometric tables must be loaded first.
 */
#include "core/angle_math.h"

#include "core/lookup_tables.h"

#include <cstdlib>

namespace z3 {

std::int32_t Distance(std::int32_t dx, std::int32_t dy) {
    std::uint64_t s = std::uint64_t(std::int64_t(dx) * dx) + std::uint64_t(std::int64_t(dy) * dy);
    if (s == 0) return 0;
    std::uint64_t x = 1;
    for (;;) {
        std::uint64_t next = (s / x + x) / 2;
        std::uint64_t diff = next > x ? next - x : x - next;
        x = next;
        // Integer division can make the estimate flip between two neighbours for ever, as 2 and 3
        // do for s = 8, so a change of one ends the loop. Distance(2, 2) goes 1, 4, 3 and returns
        // 3.
        if (diff <= 1) break;
    }
    return static_cast<std::int32_t>(x);
}

std::int32_t AngleOf(Point16 from, Point16 to) {
    std::int32_t dx = to.x - from.x, dy = to.y - from.y;
    if (dx == 0 && dy == 0) return 0;
    std::int64_t length = Distance(dx, dy);
    std::int64_t c = std::int64_t(dx) * 65536 / length;
    std::int32_t angle;
    // A cosine of exactly 1 gives c = 65536, one past the table's last index, so it is answered
    // directly.
    if (c >= 0) angle = c < 65536 ? InvCosTable[static_cast<std::size_t>(c)] : 0;
    else angle = -c < 65536 ? 180 - InvCosTable[static_cast<std::size_t>(-c)] : 180;
    if (dy > 0) angle = 360 - angle;
    return angle;
}

std::int32_t NormaliseAngle(std::int64_t a) {
    if (a >= 0) return static_cast<std::int32_t>(a % 360);
    // Adds just enough whole turns: -1 adds one and gives 359, -360 adds one and gives 0, -361
    // adds two and gives 359.
    return static_cast<std::int32_t>(a + 360 * ((-a - 1) / 360 + 1));
}

std::int32_t LerpClamped(std::int32_t t, std::int32_t tStart, std::int32_t tEnd, std::int32_t from, std::int32_t to) {
    std::int64_t span = std::llabs(std::int64_t(tEnd) - tStart);
    std::int64_t range = std::llabs(std::int64_t(to) - from);
    // An empty time span counts as finished. With t = 25 in 0..100 and values 10 to 50, moved is
    // 25 * 40 / 100 = 10 and the result 20.
    std::int64_t moved = span == 0 ? range : std::llabs(std::int64_t(t) - tStart) * range / span;
    if (moved > range) moved = range;
    return static_cast<std::int32_t>(to >= from ? from + moved : from - moved);
}

std::int32_t FixedMulRound(std::int32_t radius, std::int32_t tableEntry) {
    // (r << 16) * entry >> 16 is exactly r * entry, a 16.16 value; round it with halves away from zero.
    std::int64_t product = std::int64_t(radius) * tableEntry;
    // The remainder takes the product's sign, hence the two branches: 3 * 32768 leaves 1 and 32768
    // and becomes 2, while -3 gives -2.
    std::int64_t whole = product / 65536, frac = product % 65536;
    if (frac >= 32768) ++whole;
    else if (frac <= -32768) --whole;
    return static_cast<std::int32_t>(whole);
}

std::int32_t RotateX(std::int32_t radius, std::int32_t degrees) {
    return FixedMulRound(radius, CosTable[static_cast<std::size_t>(NormaliseAngle(degrees))]);
}

std::int32_t RotateY(std::int32_t radius, std::int32_t degrees) {
    return FixedMulRound(radius, SinTable[static_cast<std::size_t>(NormaliseAngle(degrees))]);
}

} // namespace z3
