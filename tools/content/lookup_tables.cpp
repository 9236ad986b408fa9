#include "content/lookup_tables.h"

#include "data/byte_order.h"

#include <cmath>
#include <numbers>

namespace z3::content {

namespace {

// Rounded in long double so that values like sin(30) land on 32768 exactly rather than on
// whichever side double rounding happens to fall.
std::int32_t Fixed16(long double v) { return static_cast<std::int32_t>(std::llround(v * 65536.0L)); }

long double Radians(int degrees) { return static_cast<long double>(degrees) * std::numbers::pi_v<long double> / 180.0L; }

std::vector<std::uint8_t> Trig(bool cosine) {
    ByteWriter w;
    for (int d = 0; d < 360; ++d) {
        // Exact quadrant values, so that rotations by right angles do not drift.
        long double v;
        switch (cosine ? (d + 90) % 360 : d) {
        case 0: case 180: v = 0; break;
        case 90: v = 1; break;
        case 270: v = -1; break;
        default: v = cosine ? std::cos(Radians(d)) : std::sin(Radians(d));
        }
        w.U32(static_cast<std::uint32_t>(Fixed16(v)));
    }
    return w.Take();
}

} // namespace

std::vector<std::uint8_t> SinTableBytes() { return Trig(false); }
std::vector<std::uint8_t> CosTableBytes() { return Trig(true); }

std::vector<std::uint8_t> InvCosTableBytes() {
    ByteWriter w;
    for (int i = 0; i < 65536; ++i) {
        long double degrees = std::acos(static_cast<long double>(i) / 65536.0L) * 180.0L / std::numbers::pi_v<long double>;
        w.U16(static_cast<std::uint16_t>(std::llround(degrees)));
    }
    return w.Take();
}

} // namespace z3::content
