/*
 * Synthesises basic sounds by starting from a silent buffer and filling it sample by sample with
 * an oscillator or noise, shaped by an envelope. Pitched shapes step a phase counted in cycles,
 * except Bell, which computes its sines straight from time. Thump builds on Glide, and Arpeggio
 * mixes its tones into one signal. Oscillators, filters and noise are local to each call, so calls
 * share no state.
 */
#include "content/sound_shapes.h"

#include <cmath>

namespace z3::content {

namespace {
// dt is the phase advance per sample, in cycles. A full-scale square has an RMS of 1 against the
// sine's 0.707, so 0.7 brings them level.
double WaveAt(Wave wave, double phase, double dt) {
    switch (wave) {
    case Wave::Sine: return SineWave(phase);
    case Wave::Triangle: return TriangleWave(phase);
    case Wave::Square: return SquareWave(phase, dt) * 0.7;
    case Wave::Saw: return SawWave(phase, dt) * 0.7;
    }
    return 0;
}
} // namespace

Signal Glide(double rate, double seconds, double from, double to, Wave wave, double attack, double decay) {
    Signal s = Silence(seconds, rate);
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        // Equal times give equal ratios, so 400 to 1200 Hz passes 693 Hz halfway. Both ends must
        // be above zero.
        const double hz = from * std::pow(to / from, t / seconds);
        const double dt = hz / rate;
        s[i] = WaveAt(wave, phase, dt) * Attack(t, attack) * (decay > 0 ? Decay(t, decay) : 1.0);
        // Summing the steps keeps the wave continuous while the pitch changes.
        phase += dt;
    }
    return s;
}

Signal Bell(double rate, double seconds, double hz, double decay, std::initializer_list<std::pair<double, double>> partials) {
    Signal s = Silence(seconds, rate);
    for (const auto& [ratio, weight] : partials) {
        const double f = hz * ratio;
        // Partials close to half the rate are dropped, as they would alias: at 22050 Hz the limit
        // is 9922.5 Hz.
        if (f >= rate * 0.45) continue;
        const double d = decay / std::sqrt(ratio);
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = double(i) / rate;
            s[i] += weight * std::sin(kTwoPi * f * t) * Decay(t, d) * Attack(t, 0.002);
        }
    }
    return s;
}

Signal NoiseBurst(double rate, double seconds, double fromHz, double toHz, double decay, std::uint32_t seed) {
    Signal s = Silence(seconds, rate);
    Noise noise(seed);
    SweepFilter filter;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        const double cutoff = fromHz * std::pow(toHz / fromHz, t / seconds);
        s[i] = filter.LowPass(noise.Next(), rate, cutoff, 0.2) * Decay(t, decay) * Attack(t, 0.001);
    }
    return s;
}

Signal NoiseSweep(double rate, double seconds, double fromHz, double peakHz, double toHz, double q, std::uint32_t seed) {
    Signal s = Silence(seconds, rate);
    Noise noise(seed);
    const double resonance = 1.0 - 1.0 / (2.0 * q);
    SweepFilter filter;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / seconds / rate; // 0..1
        const double hz = t < 0.5 ? fromHz * std::pow(peakHz / fromHz, t * 2) : peakHz * std::pow(toHz / peakHz, t * 2 - 1);
        // Run for the filter state it advances; BandPass then reads the band from that same step.
        filter.LowPass(noise.Next(), rate, hz, resonance);
        s[i] = filter.BandPass() * std::sin(3.14159265 * t);
    }
    return s;
}

Signal Thump(double rate, double seconds, double from, double to, double decay) {
    Signal s = Glide(rate, seconds, from, to, Wave::Sine, 0.001, decay);
    Noise noise(77);
    // The cap keeps the click inside a very short thump.
    const std::size_t click = std::min(s.size(), Frames(0.004, rate));
    for (std::size_t i = 0; i < click; ++i) s[i] += noise.Next() * 0.5 * (1.0 - double(i) / double(click));
    return s;
}

Signal Arpeggio(double rate, std::initializer_list<double> notes, double step, double tail, Wave wave, double vibrato) {
    Signal out;
    std::size_t k = 0;
    for (double note : notes) {
        const bool last = k + 1 == notes.size();
        // Earlier notes last 2.5 steps and so overlap the next ones.
        const double length = last ? tail : step * 2.5;
        const double hz = NoteHz(note);
        Signal tone = Silence(length, rate);
        double phase = 0;
        for (std::size_t i = 0; i < tone.size(); ++i) {
            const double t = double(i) / rate;
            const double wobble = last ? 1.0 + vibrato * std::sin(kTwoPi * 6.0 * t) * Attack(t, 0.15) : 1.0;
            const double dt = hz * wobble / rate;
            tone[i] = WaveAt(wave, phase, dt) * Attack(t, 0.004) * Decay(t, last ? tail * 0.45 : step * 1.2);
            phase += dt;
        }
        MixInto(out, tone, Frames(step * double(k), rate), 1.0);
        ++k;
    }
    return out;
}

} // namespace z3::content
