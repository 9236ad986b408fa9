#pragma once
// Sound shapes the effects and voices are built from: glides, bells, noise bursts, booms. Each
// returns a signal at the given rate, roughly -1..1, to be mixed and levelled by the caller.
#include "content/synth_kit.h"

#include <initializer_list>
#include <utility>

namespace z3::content {

enum class Wave { Sine, Triangle, Square, Saw };

// One oscillator gliding exponentially from `from` to `to` Hz over the whole length, shaped by
// an attack and an exponential decay (decay 0: none).
Signal Glide(double rate, double seconds, double from, double to, Wave wave, double attack, double decay);

// A struck bell or chime: partials at the given frequency ratios, each with its own weight, the
// higher ones dying faster.
Signal Bell(double rate, double seconds, double hz, double decay,
            std::initializer_list<std::pair<double, double>> partials = {{1.0, 1.0}, {2.76, 0.5}, {5.40, 0.25}, {8.93, 0.12}});

// Noise through a low-pass whose cutoff glides from `fromHz` to `toHz`, with an exponential decay.
Signal NoiseBurst(double rate, double seconds, double fromHz, double toHz, double decay, std::uint32_t seed);

// Noise through a band-pass gliding from `fromHz` over `peakHz` (at the middle) to `toHz`.
Signal NoiseSweep(double rate, double seconds, double fromHz, double peakHz, double toHz, double q, std::uint32_t seed);

// A low thump: a sine falling from `from` to `to` Hz with a short click at its start.
Signal Thump(double rate, double seconds, double from, double to, double decay);

// Plays the notes (semitones from A-4) one after another, each `step` seconds after the last,
// each a short decaying tone of the given wave; the last one rings for `tail` seconds.
Signal Arpeggio(double rate, std::initializer_list<double> notes, double step, double tail, Wave wave, double vibrato);

// A sample of `seconds` at `rate` from a function of time.
template <typename F> Signal Render(double rate, double seconds, F&& at) {
    Signal s = Silence(seconds, rate);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = at(double(i) / rate);
    return s;
}

} // namespace z3::content
