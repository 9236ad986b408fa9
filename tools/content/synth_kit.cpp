/*
 * Makes sound one sample at a time and then works on whole signals. The wave and envelope
 * functions keep no state: the caller passes in phase or time and gets a value back. Noise, Biquad
 * and SweepFilter carry memory from sample to sample, so each running sound needs its own object,
 * fed in order. Finished signals go through the level, fade, mix and resample helpers, which turn
 * seconds into sample counts with Frames. CheckFinite belongs before levelling, because Peak
 * passes over NaN values.
 */
#include "content/synth_kit.h"

#include <algorithm>
#include <cmath>

namespace z3::content {

// Rounds to the nearest frame, so 0.1 s at 22050 Hz is 2205 frames; negative times count as zero,
// which keeps the cast to an unsigned size valid.
std::size_t Frames(double seconds, double rate) { return static_cast<std::size_t>(std::lround(std::max(0.0, seconds) * rate)); }

Signal Silence(double seconds, double rate) { return Signal(Frames(seconds, rate), 0.0); }

// The three xorshift steps never turn a non-zero state into zero, and the constructor replaces a
// zero seed, so the sequence cannot get stuck. Dividing by 2^31 maps the state to 0..2, and the
// subtraction centres it on zero.
double Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return double(state_) / 2147483648.0 - 1.0;
}

namespace {
double Fraction(double phase) { return phase - std::floor(phase); }

// The polynomial correction that rounds off a step at phase 0 over one sample either side.
double PolyBlep(double t, double dt) {
    if (dt <= 0) return 0;
    // Just after the step, t / dt runs from 0 to 1 and the correction goes from -1 to 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    // Just before the step, the scaled t runs from -1 to 0 and the correction climbs from 0 to 1.
    // In a saw, the two sides therefore meet at 0 instead of jumping from 1 to -1.
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0;
}
} // namespace

double SineWave(double phase) { return std::sin(kTwoPi * Fraction(phase)); }

double SawWave(double phase, double dt) {
    const double t = Fraction(phase);
    return 2.0 * t - 1.0 - PolyBlep(t, dt);
}

double SquareWave(double phase, double dt, double duty) {
    const double t = Fraction(phase);
    double value = t < duty ? 1.0 : -1.0;
    value += PolyBlep(t, dt);
    // The falling edge sits at phase duty, so the phase is shifted to put that edge at 0; adding 1
    // keeps the difference positive before the wrap. The sign is opposite to the rising edge's.
    value -= PolyBlep(Fraction(t - duty + 1.0), dt);
    // A duty other than a half leaves a constant offset: take it away.
    return value - (2.0 * duty - 1.0);
}

// Starts at -1, reaches 1 at half a cycle and returns. It has corners but no jumps, so it needs no
// PolyBlep.
double TriangleWave(double phase) {
    const double t = Fraction(phase);
    return t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t;
}

namespace {
// The angle, bandwidth term and cosine every cookbook section starts from.
struct Corner {
    double alpha, cosine;
};
Corner CornerOf(double rate, double frequency, double q) {
    // The clamp keeps the corner away from 0 Hz and from half the rate, where the sine in alpha
    // would reach zero. At 22050 Hz the highest corner used is 9922.5 Hz.
    const double w = kTwoPi * std::clamp(frequency, 10.0, rate * 0.45) / rate;
    return {std::sin(w) / (2 * q), std::cos(w)};
}
} // namespace

// Dividing by a0 here lets Process leave out that factor for each sample. The new filter starts
// with its history at zero.
Biquad Biquad::Normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
    Biquad f;
    f.b0_ = b0 / a0;
    f.b1_ = b1 / a0;
    f.b2_ = b2 / a0;
    f.a1_ = a1 / a0;
    f.a2_ = a2 / a0;
    return f;
}

Biquad Biquad::LowPass(double rate, double cutoff, double q) {
    const auto [alpha, c] = CornerOf(rate, cutoff, q);
    return Normalised((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::HighPass(double rate, double cutoff, double q) {
    const auto [alpha, c] = CornerOf(rate, cutoff, q);
    return Normalised((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::BandPass(double rate, double centre, double q) {
    // Peak gain 1 at the centre.
    const auto [alpha, c] = CornerOf(rate, centre, q);
    return Normalised(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

double Biquad::Process(double x) {
    // The output needs the two previous inputs and outputs, so the history may move on only after
    // this line, older values first.
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

// The input and the two integrator states give the band and low outputs directly, without a
// one-sample delay in the feedback. BandPass() returns the band value left by the latest call, so
// call this first for each sample.
double SweepFilter::LowPass(double x, double rate, double cutoff, double resonance) {
    // The integrators are solved for the sample they produce (trapezoidal integration), so the
    // feedback can never gain more than it loses: no cutoff and no resonance makes it blow up.
    const double g = std::tan(kTwoPi / 2.0 * std::clamp(cutoff, 10.0, rate * 0.49) / rate);
    // Resonance 0 gives damping 2, and 0.95 gives 0.1; the clamp stops the damping from reaching
    // zero.
    const double damping = 2.0 * (1.0 - std::clamp(resonance, 0.0, 0.95));
    const double a1 = 1.0 / (1.0 + g * (g + damping)), a2 = g * a1, a3 = g * a2;
    const double v3 = x - state2_;
    band_ = a1 * state1_ + a2 * v3;
    low_ = state2_ + a2 * state1_ + a3 * v3;
    // Trapezoidal update: each state is mirrored about the new output, ready for the next sample.
    state1_ = 2.0 * band_ - state1_;
    state2_ = 2.0 * low_ - state2_;
    return low_;
}

double Decay(double t, double time) { return t < 0 ? 0 : std::exp(-t / std::max(time, 1e-6)); }

double Attack(double t, double attack) {
    // Time zero is silent even when the attack length is 0; the first positive time then gives 1
    // at once.
    if (t <= 0) return 0;
    return attack <= 0 || t >= attack ? 1.0 : t / attack;
}

double Window(double t, double start, double rise, double fall, double end) {
    if (t <= start || t >= end) return 0;
    double v = 1.0;
    if (rise > 0 && t < start + rise) v = (t - start) / rise;
    // When rise and fall overlap, the lower ramp wins. With start 0, rise 1, fall 1 and end 1.5,
    // time 0.8 gives min(0.8, 0.7) = 0.7.
    if (fall > 0 && t > end - fall) v = std::min(v, (end - t) / fall);
    return v;
}

bool AllFinite(const Signal& s) {
    return std::all_of(s.begin(), s.end(), [](double v) { return std::isfinite(v); });
}

bool CheckFinite(const Signal& s, std::string_view sound, std::string& error) {
    if (AllFinite(s)) return true;
    error = std::string(sound) + ": the synthesis gave values that are not finite numbers (a filter ran away?)";
    return false;
}

double Peak(const Signal& s) {
    double peak = 0;
    for (double v : s) peak = std::max(peak, std::abs(v));
    return peak;
}

double Rms(const Signal& s) {
    if (s.empty()) return 0;
    double sum = 0;
    for (double v : s) sum += v * v;
    return std::sqrt(sum / double(s.size()));
}

// Slides a window along by adding the newest square and dropping the one that leaves it, so the
// cost does not grow with the window length. Sums count only once the window is full; a signal
// shorter than the window is measured whole. For 0, 3, 4, 0 and a window of two, the best sum is
// 25.
double LoudestRms(const Signal& s, double rate, double seconds) {
    const std::size_t window = std::max<std::size_t>(1, std::min(s.size(), Frames(seconds, rate)));
    if (s.empty()) return 0;
    double sum = 0, best = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        sum += s[i] * s[i];
        if (i >= window) sum -= s[i - window] * s[i - window];
        if (i + 1 >= window) best = std::max(best, sum);
    }
    return std::sqrt(std::max(best, 0.0) / double(window));
}

void Scale(Signal& s, double factor) {
    for (double& v : s) v *= factor;
}

void NormalizePeak(Signal& s, double peak) {
    const double p = Peak(s);
    if (p > 0) Scale(s, peak / p);
}

double SoftClip(double x) {
    const double a = std::abs(x);
    if (a <= 0.5) return x;
    // Above a half, bend smoothly toward 1 (tanh-shaped, continuous in value and slope at 0.5).
    const double bent = 0.5 + 0.5 * std::tanh((a - 0.5) / 0.5);
    return x < 0 ? -bent : bent;
}

// The very first and last samples become 0. A fade longer than the signal is cut to its length,
// and where the two overlap both factors apply.
void FadeEnds(Signal& s, double rate, double fadeIn, double fadeOut) {
    const std::size_t in = std::min(s.size(), Frames(fadeIn, rate));
    const std::size_t out = std::min(s.size(), Frames(fadeOut, rate));
    for (std::size_t i = 0; i < in; ++i) s[i] *= double(i) / double(in);
    for (std::size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= double(i) / double(out);
}

void MixInto(Signal& into, const Signal& source, std::size_t at, double gain) {
    if (into.size() < at + source.size()) into.resize(at + source.size(), 0.0);
    for (std::size_t i = 0; i < source.size(); ++i) into[at + i] += source[i] * gain;
}

Signal Resample(const Signal& s, double ratio) {
    if (s.empty() || ratio <= 0) return {};
    // Counts the output positions that stay within the source: five samples at ratio 2 give three,
    // read at 0, 2 and 4; at ratio 0.5 they give nine.
    const std::size_t n = static_cast<std::size_t>(double(s.size() - 1) / ratio) + 1;
    Signal out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double pos = double(i) * ratio;
        const std::size_t k = static_cast<std::size_t>(pos);
        const double frac = pos - double(k);
        // The neighbour index is held at the last sample, since the final position may land
        // exactly on it.
        const double a = s[std::min(k, s.size() - 1)], b = s[std::min(k + 1, s.size() - 1)];
        out[i] = a + (b - a) * frac;
    }
    return out;
}

double NoteHz(double semitonesFromA4) { return 440.0 * std::exp2(semitonesFromA4 / 12.0); }

} // namespace z3::content
