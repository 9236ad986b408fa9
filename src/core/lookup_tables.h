#pragma once
#include <array>
#include <cstdint>

namespace z3 {

// Trigonometry in 16.16 fixed point and whole degrees, read from TABLE/ at start so that both
// machines of a network match compute identical results without floating point.
extern std::array<std::int32_t, 360> SinTable;
extern std::array<std::int32_t, 360> CosTable;
extern std::array<std::uint16_t, 65536> InvCosTable;

// Scaling tables: PercentTable8[p][v] = v * p / 100, PercentTable16 likewise for 0..511,
// ScaleTable[a][v] = a * v / 255, InvScaleTable[b][v] = (255 - b) * v / 255.
extern std::array<std::array<std::uint8_t, 256>, 101> PercentTable8;
extern std::array<std::array<std::uint16_t, 512>, 101> PercentTable16;
extern std::array<std::array<std::uint8_t, 256>, 256> ScaleTable;
extern std::array<std::array<std::uint8_t, 256>, 256> InvScaleTable;

// Colours as 0x00RRGGBB. HueWheel[h]: full saturation and value. ShadePalette: rows 0..11 are hues
// 30 * r, row 12 grey; columns 0..4 value 0, 25, 50, 75, 100 at full saturation, columns 5..8
// saturation 75, 50, 25, 0 at full value.
extern std::array<std::uint32_t, 360> HueWheel;
extern std::array<std::array<std::uint32_t, 9>, 13> ShadePalette;

// Reads Sin.tab, Cos.tab and InvCos.tab from TABLE/ (package-aware). A missing or short file leaves
// the missing entries zero; at most the table's size is copied.
void LoadTrigTables();
void BuildScaleTables();
void BuildColourTables();

// HSV with hue in degrees and saturation and value in percent, to 0x00RRGGBB.
std::uint32_t HsvToRgb(std::uint32_t hue, std::uint32_t saturation, std::uint32_t value);

} // namespace z3
