#pragma once
// The generator's small sound vocabulary, shared by the effects, the voices and the music's
// instruments: oscillators, noise, filters, envelopes and level tools. Everything is plain double
// arithmetic with fixed seeds, so the same call always gives the same samples.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace z3::content {

using Signal = std::vector<double>;

constexpr double kTwoPi = 6.283185307179586;

// A silent signal of the given length.
Signal Silence(double seconds, double rate);
std::size_t Frames(double seconds, double rate);

// White noise in -1..1 from a 32-bit xorshift; one seed, one sequence.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    double Next();
    // Uniform in [lo, hi).
    double Range(double lo, double hi) { return lo + (hi - lo) * (Next() * 0.5 + 0.5); }

private:
    std::uint32_t state_;
};

// Band-limited waves of a phase in cycles (the fraction is used); dt is the phase step per sample,
// which sets how much of each edge is smoothed away (polyBLEP), so high notes do not alias.
double SineWave(double phase);
double SawWave(double phase, double dt);
double SquareWave(double phase, double dt, double duty = 0.5);
double TriangleWave(double phase);

// A second-order filter section (the audio cookbook's forms).
class Biquad {
public:
    static Biquad LowPass(double rate, double cutoff, double q = 0.7071);
    static Biquad HighPass(double rate, double cutoff, double q = 0.7071);
    static Biquad BandPass(double rate, double centre, double q);
    double Process(double x);

private:
    static Biquad Normalised(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A resonant low-pass whose cutoff may change every sample: the state-variable filter in its
// trapezoidal form, which stays stable at every cutoff up to the Nyquist frequency (the older
// Chamberlin form ran away to infinity above about a third of the rate).
class SweepFilter {
public:
    // cutoff in Hz (kept between 10 Hz and just under half the rate), resonance 0 (none) .. 0.95.
    double LowPass(double x, double rate, double cutoff, double resonance);
    double BandPass() const { return band_; }

private:
    double low_ = 0, band_ = 0;
    double state1_ = 0, state2_ = 0; // the two integrators' memories
};

// A one-pole low-pass: each sample moves `amount` (0..1) of the way toward the input.
class Smoother {
public:
    double Next(double x, double amount) { return y_ += (x - y_) * amount; }

private:
    double y_ = 0;
};

// exp(-t / time): a decay that has fallen to 1/e after `time` seconds.
double Decay(double t, double time);
// A linear attack over `attack` seconds, then 1.
double Attack(double t, double attack);
// 0 before start, rising to 1 over rise, held, falling to 0 over fall before end.
double Window(double t, double start, double rise, double fall, double end);

// Levels.
// True when every value is a number (no infinity, no NaN): a filter that ran away shows here
// before levelling could turn it into silence or a lone spike.
bool AllFinite(const Signal& s);
// The same as a generator step: false, with `error` naming the sound, when a value is not finite.
bool CheckFinite(const Signal& s, std::string_view sound, std::string& error);
double Peak(const Signal& s);
double Rms(const Signal& s);
// The RMS of the loudest `seconds`-long stretch: how loud a short sound is heard.
double LoudestRms(const Signal& s, double rate, double seconds);
void Scale(Signal& s, double factor);
// Scales to the given peak (nothing for silence).
void NormalizePeak(Signal& s, double peak);
// Soft saturation that keeps small values as they are and never passes ±1.
double SoftClip(double x);
// Short fades at both ends, so no sample starts or ends with a click.
void FadeEnds(Signal& s, double rate, double fadeIn, double fadeOut);
// Adds `source` scaled by gain into `into` from frame `at` on, growing `into` as needed.
void MixInto(Signal& into, const Signal& source, std::size_t at, double gain);
// Plays the signal at a different speed (linear interpolation): ratio 2 is an octave up.
Signal Resample(const Signal& s, double ratio);

// Semitones above A-4 to Hz.
double NoteHz(double semitonesFromA4);

} // namespace z3::content
