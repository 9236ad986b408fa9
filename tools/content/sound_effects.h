#pragma once
#include "content/pack_output.h"
#include "content/synth_kit.h"
#include "content/wave_writer.h"

#include <string>
#include <string_view>

namespace z3::content {

// How loud an effect is heard: the RMS of its loudest tenth of a second. Every effect is brought
// to its class's level, so that none drowns the others, and kept under -1 dBFS at its peak.
constexpr double kEffectLevel = 0.22;   // match events, banners, jingles, voices
constexpr double kInterfaceLevel = 0.14; // clicks and ticks that come many times a second
constexpr double kEffectPeak = 0.89;

// Fades the ends, takes away any offset and brings the signal to the level (then under the peak).
// false, with `sound` named in `error`, when the signal holds a value that is not a finite number:
// levelling it would give silence or a lone click, and rounding a NaN has no defined result.
bool LevelEffect(Signal& s, double rate, double level, std::string_view sound, std::string& error);

// The synthesised effects of SON/ named by the effect table, other than the characters' voices:
// SON/CLEAR.WAV, SON/DETONATE.WAV, ... as WAV files in several layouts (8 and 16 bit, one and two
// channels, 11 025 to 44 100 Hz), so that every path of the game's wave reader is used.
bool AddSoundEffects(PackOutput& out, std::string& error);

} // namespace z3::content
