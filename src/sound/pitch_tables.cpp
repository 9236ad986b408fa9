/*
 * Turns a note into a playback frequency in three steps: noteValue puts note and tuning on one
 * scale of 64 units a note, notePeriod makes that a period, and periodFrequency makes the period a
 * frequency. The last two must be given the same mode. The frequency and period tables hold one
 * octave each, and a right shift reaches the others.
 */
#include "sound/pitch_tables.h"

#include <algorithm>
#include <cmath>

namespace z3 {

const std::array<std::uint32_t, 768>& linearFrequencyTable() {
    static const auto table = [] {
        std::array<std::uint32_t, 768> t{};
        for (std::size_t i = 0; i < t.size(); ++i)
            t[i] = static_cast<std::uint32_t>(std::lround(535232.0 * std::exp2(-double(i) / 768.0)));
        return t;
    }();
    return table;
}

const std::array<std::uint32_t, 192>& amigaPeriodTable() {
    static const auto table = [] {
        std::array<std::uint32_t, 192> t{};
        for (std::size_t i = 0; i < t.size(); ++i)
            t[i] = static_cast<std::uint32_t>(std::lround(27392.0 * std::exp2(-double(i) / 192.0)));
        return t;
    }();
    return table;
}

const std::array<std::uint8_t, 32>& vibratoSineTable() {
    static constexpr std::array<std::uint8_t, 32> table = {
        0,   24,  49,  74,  97,  120, 141, 161, 180, 197, 212, 224, 235, 244, 250, 253,
        255, 253, 250, 244, 235, 224, 212, 197, 180, 161, 141, 120, 97,  74,  49,  24};
    return table;
}

const std::array<std::int8_t, 256>& autoVibratoSineTable() {
    // One sine period, negative first: −63 at the trough (entry 64), 64 at the crest (entry 192).
    // The opening entries are the player's own: 0, −1, −2, −4, −5, −7.
    static const auto table = [] {
        std::array<std::int8_t, 256> t{};
        constexpr double kPi = 3.14159265358979323846;
        for (std::size_t i = 0; i < t.size(); ++i) {
            double s = -std::sin(2.0 * kPi * double(i) / 256.0);
            t[i] = static_cast<std::int8_t>(std::lround(s * (s < 0 ? 63.0 : 64.0)));
        }
        // The formula alone would give −2, −3, −5, −6, −8 for entries 1 to 5, so this copy has to
        // come after the loop.
        constexpr std::array<std::int8_t, 6> opening = {0, -1, -2, -4, -5, -7};
        std::copy(opening.begin(), opening.end(), t.begin());
        return t;
    }();
    return table;
}

// Note 49 without tuning gives 49 × 64 − 64 = 3072. The halving rounds toward zero, so a finetune
// of −1 changes nothing.
int noteValue(int note, int relativeNote, int finetune, int offset) {
    return (note + relativeNote + offset) * 64 - 64 + finetune / 2;
}

// Value 3072 gives 7680 − 3072 = 4608 in linear mode; otherwise it lies 3072 ÷ 768 = 4 octaves up,
// and 27392 >> 4 = 1712.
int notePeriod(int value, bool linear) {
    if (value < 0 || value > 7679) return 0;
    if (linear) return 7680 - value;
    const auto& table = amigaPeriodTable();
    return static_cast<int>(table[std::size_t((value % 768) / 4)] >> (value / 768));
}

// Both modes agree on that note: 4608 is six octaves, so 535232 >> 6 = 8363, and 14317456 ÷ 1712 =
// 8363.
std::uint32_t periodFrequency(int period, bool linear) {
    if (period < 1) return 0;
    if (linear) {
        const int shift = period / 768;
        // Shifting a 32-bit value by 32 or more is undefined in C++.
        if (shift >= 32) return 0;
        return linearFrequencyTable()[std::size_t(period % 768)] >> shift;
    }
    return static_cast<std::uint32_t>(14317456u / static_cast<std::uint32_t>(period));
}

} // namespace z3
