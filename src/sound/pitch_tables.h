#pragma once
#include <array>
#include <cstdint>

namespace z3 {

// The module player's pitch and wave tables, each made from its rule.

// 768 entries: round(535232 × 2^(−i/768)); 535232 is 8363 Hz × 64.
const std::array<std::uint32_t, 768>& linearFrequencyTable();
// 192 entries (12 notes × 16 finetune steps): round(27392 × 2^(−i/192)).
const std::array<std::uint32_t, 192>& amigaPeriodTable();
// Half a sine wave in 32 steps, 0..255: vibrato and tremolo.
const std::array<std::uint8_t, 32>& vibratoSineTable();
// One full sine period in 256 steps, negative first, −63..64: the instruments' auto-vibrato.
const std::array<std::int8_t, 256>& autoVibratoSineTable();

// Note value = (note + relative note + offset) × 64 − 64 + finetune ÷ 2.
int noteValue(int note, int relativeNote, int finetune, int offset = 0);
// The period of a note value in the module's frequency mode; 0 for values out of range.
int notePeriod(int value, bool linear);
// The frequency in Hz of a period; 0 for a period below 1 or one too low to hear.
std::uint32_t periodFrequency(int period, bool linear);

} // namespace z3
