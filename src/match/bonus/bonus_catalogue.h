#pragma once
#include <array>
#include <cstdint>
#include <optional>

namespace z3 {

inline constexpr int kBonusFamilies = 7;
inline constexpr int kBonusColumns = 4;
inline constexpr int kBonusSlots = kBonusFamilies * kBonusColumns;
inline constexpr int kCharacters = 19;
inline constexpr int kMaxBonusCode = 59;
inline constexpr std::uint8_t kNoPicture = 0xFF;

// One slot of a character's bonus repertoire: code 0 is an empty slot.
struct BonusPair {
    std::uint8_t code = 0;
    std::uint8_t param = 0;
};

// Each character's 28 slots, family-major (family 0 columns 0..3, family 1 columns 0..3, ...).
using BonusTable = std::array<BonusPair, kBonusSlots>;
const BonusTable& CharacterBonusTable(int character);

// The family (0..6) of a code 1..59, or -1.
int BonusFamily(int code);

// The icon of a (code, parameter) among the bonus pictures, or kNoPicture: only the pairs some
// character owns have an icon (the icon sheet holds one picture per code).
std::uint8_t BonusPicture(int code, int param);

// The sound effect played when a bonus is launched.
int BonusSound(int code, int strength);

// The parameter the dispatch stores for (code, p); nullopt when the pair has no action.
std::optional<int> DispatchParameter(int code, int p);

// The rising rows of the push-in bonuses: up to six rows of five cells (0 none, 1 colour, 2 junk),
// in the order they enter the grid.
struct RisingPattern {
    int rows;
    std::array<std::array<std::uint8_t, 5>, 6> cells;
};
const RisingPattern& RisingPatternAt(int index);  // 0..23
// The rising pattern of code 14, 15, 16, 19, 21 or 22 at strength p, or -1.
int RisingPatternFor(int code, int p);

// The side columns of codes 13 and 20: 0 colours, 1 junk and colour in turn, 2 junk.
std::uint8_t SidePatternCell(int pattern, int row);

// The shuffle of the choice list and of a family's columns: ten rounds of swapping every position
// with a drawn one.
template <typename Draw, typename T, std::size_t N>
void ShuffleChoices(std::array<T, N>& items, int n, Draw&& draw) {
    if (n < 2) return;
    for (int round = 0; round < 10; ++round)
        for (int i = 0; i < n; ++i) {
            const int j = static_cast<int>(draw() % static_cast<std::uint32_t>(n));
            T t = items[static_cast<std::size_t>(i)];
            items[static_cast<std::size_t>(i)] = items[static_cast<std::size_t>(j)];
            items[static_cast<std::size_t>(j)] = t;
        }
}

// Durations of the timed effects, in ms.
inline constexpr std::uint32_t kEffectMs = 48000;
inline constexpr std::array<std::uint32_t, 3> kShieldMs = {12000, 24000, 36000};
inline constexpr std::array<std::uint32_t, 5> kFreezeMs = {8400, 9600, 10800, 12000, 9600};
std::uint32_t EffectDuration(int code);

} // namespace z3
