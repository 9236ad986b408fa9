/*
 * Fills the global tables that replace run-time trigonometry, scaling and colour conversion with
 * indexing. The trigonometric ones are read from files, while the scaling and colour ones are
 * computed. Each group has its own function, independent of the others, and its tables hold zeros
 * until that function has run.
 */
#include "core/lookup_tables.h"

#include "data/memory_file.h"

namespace z3 {

std::array<std::int32_t, 360> SinTable{};
std::array<std::int32_t, 360> CosTable{};
std::array<std::uint16_t, 65536> InvCosTable{};
std::array<std::array<std::uint8_t, 256>, 101> PercentTable8{};
std::array<std::array<std::uint16_t, 512>, 101> PercentTable16{};
std::array<std::array<std::uint8_t, 256>, 256> ScaleTable{};
std::array<std::array<std::uint8_t, 256>, 256> InvScaleTable{};
std::array<std::uint32_t, 360> HueWheel{};
std::array<std::array<std::uint32_t, 9>, 13> ShadePalette{};

namespace {

template <typename T, std::size_t N>
void LoadTable(const char* path, std::array<T, N>& table) {
    // Clearing first means that a failed or short load leaves zeros, not values from an earlier
    // load.
    table.fill(0);
    MemoryFile file;
    if (!file.Open(path)) return;
    // The division drops an incomplete entry at the end of the file.
    std::size_t count = std::min(N, file.size() / sizeof(T));
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t v = 0;
        // Entries are stored low byte first, and assembling them by shifts gives the same value on
        // any host. The cast below restores the sign of 32-bit entries.
        for (std::size_t b = 0; b < sizeof(T); ++b) v |= std::uint32_t(file.data()[i * sizeof(T) + b]) << (8 * b);
        table[i] = static_cast<T>(v);
    }
}

} // namespace

void LoadTrigTables() {
    LoadTable("TABLE/Sin.tab", SinTable);
    LoadTable("TABLE/Cos.tab", CosTable);
    LoadTable("TABLE/InvCos.tab", InvCosTable);
}

void BuildScaleTables() {
    for (std::uint32_t p = 0; p <= 100; ++p) {
        // Since p stops at 100, the result never exceeds v and fits the narrower type.
        for (std::uint32_t v = 0; v < 256; ++v) PercentTable8[p][v] = static_cast<std::uint8_t>(v * p / 100);
        for (std::uint32_t v = 0; v < 512; ++v) PercentTable16[p][v] = static_cast<std::uint16_t>(v * p / 100);
    }
    for (std::uint32_t a = 0; a < 256; ++a) {
        for (std::uint32_t v = 0; v < 256; ++v) {
            ScaleTable[a][v] = static_cast<std::uint8_t>(a * v / 255);
            // Both tables round down on their own, so a blend of the two can lose one: a = 128 and
            // v = 200 give 100 and 99.
            InvScaleTable[a][v] = static_cast<std::uint8_t>((255 - a) * v / 255);
        }
    }
}

std::uint32_t HsvToRgb(std::uint32_t hue, std::uint32_t saturation, std::uint32_t value) {
    // Integer HSV: channels in 0..255, rounded to nearest at each scaling so that full value and
    // saturation reach exactly 255 and grey (saturation 0) gives equal channels.
    hue %= 360;
    std::uint32_t v = (value * 255 + 50) / 100;
    std::uint32_t s = (saturation * 255 + 50) / 100;
    std::uint32_t sector = hue / 60;
    // For hue 30 at full saturation and value, f is 127, t comes out as 127 and the colour is
    // 0xFF7F00.
    std::uint32_t f = (hue % 60) * 255 / 60; // position inside the sector, 0..254
    // p is the lowest channel. q falls and t rises across a sector, and the added half divisor
    // rounds each to nearest. The products stay below 17 million, well within 32 bits.
    std::uint32_t p = (v * (255 - s) + 127) / 255;
    std::uint32_t q = (v * (255 * 255 - s * f) + 255 * 127) / (255 * 255);
    std::uint32_t t = (v * (255 * 255 - s * (255 - f)) + 255 * 127) / (255 * 255);
    std::uint32_t r = 0, g = 0, b = 0;
    switch (sector) {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    default: r = v; g = p; b = q; break;
    }
    return (r << 16) | (g << 8) | b;
}

void BuildColourTables() {
    for (std::uint32_t h = 0; h < 360; ++h) HueWheel[h] = HsvToRgb(h, 100, 100);
    constexpr std::array<std::uint32_t, 5> kValues{0, 25, 50, 75, 100};
    constexpr std::array<std::uint32_t, 4> kSaturations{75, 50, 25, 0};
    for (std::uint32_t row = 0; row < 13; ++row) {
        // The last row has no hue: at saturation 0 the channels are equal whatever hue is passed,
        // and its columns 5 to 8 are all white.
        std::uint32_t hue = row < 12 ? 30 * row : 0;
        std::uint32_t saturation = row < 12 ? 100 : 0;
        for (std::size_t c = 0; c < 5; ++c) ShadePalette[row][c] = HsvToRgb(hue, saturation, kValues[c]);
        for (std::size_t c = 0; c < 4; ++c) {
            ShadePalette[row][5 + c] = HsvToRgb(hue, row < 12 ? kSaturations[c] : 0, 100);
        }
    }
}

} // namespace z3
