#pragma once
#include "content/pack_output.h"
#include "content/synth_kit.h"
#include "content/wave_writer.h"

namespace z3::content {

// How loud an effect is heard: the RMS of its loudest tenth of a second. Every effect is brought
// to its class's level, so that none drowns the others, and kept under -1 dBFS at its peak.
constexpr double kEffectLevel = 0.22;   // match events, banners, jingles, voices
constexpr double kInterfaceLevel = 0.14; // clicks and ticks that come many times a second
constexpr double kEffectPeak = 0.89;

// Fades the ends, takes away any offset and brings the signal to the level (then under the peak).
void LevelEffect(Signal& s, double rate, double level);

// The synthesised effects of SON/ named by the effect table, other than the characters' voices:
// SON/CLEAR.WAV, SON/DETONATE.WAV, ... as WAV files in several layouts (8 and 16 bit, one and two
// channels, 11 025 to 44 100 Hz), so that every path of the game's wave reader is used.
void AddSoundEffects(PackOutput& out);

} // namespace z3::content
