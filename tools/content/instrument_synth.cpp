/*
 * Synthesises instruments for an XM module, either looped tones or one-shot drums, from small
 * recipes. A tone is a sum of sine partials: the recipe's shape gives each partial an amplitude at
 * the strike and one for the loop, and the sample glides from the first to the second and then
 * repeats. A drum is rendered directly as a decaying signal from oscillators and filtered noise.
 * Both paths then check the signal, normalise it, quantise it and set its tuning, and they replace
 * the caller's instrument only after the check has passed.
 */
#include "content/instrument_synth.h"

#include "content/sound_shapes.h"
#include "content/synth_kit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace z3::content {

namespace {

constexpr double kC4 = 261.6255653;
constexpr double kDrumRate = 22050;
// Samples per cycle of a tone at C-4: 64 leaves room for 31 harmonics.
constexpr int kPeriod = 64;

// Because cycles is a whole number, the partial has the same phase at both ends of the loop and
// repeats without a click.
struct Partial {
    int cycles = 0;         // whole cycles in one loop
    double start = 0;       // amplitude at the strike
    double steady = 0;      // amplitude from the loop on
    double phase = 0;       // 0..1
};

// A smooth low-pass over harmonic numbers that halves the amplitude at h = 8 * brightness. At
// brightness 1, harmonic 8 keeps 0.5 and harmonic 16 about 0.06.
double Rolloff(double h, double brightness) {
    const double corner = 8.0 * brightness;
    return 1.0 / (1.0 + std::pow(h / corner, 4.0));
}

// The harmonic amplitudes of a shape: at the strike and held.
std::pair<double, double> Harmonic(ToneShape shape, int h, double brightness) {
    const double roll = Rolloff(h, brightness);
    const bool odd = h % 2 == 1;
    switch (shape) {
    case ToneShape::Saw: return {roll / h, roll / h};
    case ToneShape::Strings: return {roll / h, roll / h};
    case ToneShape::Square: return {odd ? roll / h : 0, odd ? roll / h : 0};
    case ToneShape::Pulse: {
        // The spectrum of a pulse that is high for a fifth of the cycle. Every fifth harmonic
        // vanishes, and Partials then skips it.
        const double a = std::abs(std::sin(3.14159265 * h * 0.2)) / h * roll;
        return {a, a};
    }
    case ToneShape::Triangle: return {odd ? 1.0 / (h * h) : 0, odd ? 1.0 / (h * h) : 0};
    case ToneShape::SubBass: {
        const double a = h == 1 ? 1.0 : h == 2 ? 0.3 * brightness : h == 3 ? 0.1 * brightness : 0;
        return {a, a};
    }
    case ToneShape::Organ: {
        double a = 0;
        switch (h) {
        case 1: a = 1.0; break;
        case 2: a = 0.7; break;
        case 3: a = 0.5; break;
        case 4: a = 0.35; break;
        case 6: a = 0.2 * brightness; break;
        case 8: a = 0.15 * brightness; break;
        default: break;
        }
        return {a, a};
    }
    case ToneShape::Choir: {
        // The formants are fixed in hertz for a note at C-4, so they move along when the sample is
        // played at another pitch. Harmonic 3, at 785 Hz, lies near the first one and is among the
        // strongest.
        const double f = h * kC4;
        const double formants[3][3] = {{730, 110, 1.0}, {1090, 130, 0.6}, {2440, 180, 0.25 * brightness}};
        double a = 0;
        for (const auto& fm : formants) a += fm[2] / (1.0 + std::pow((f - fm[0]) / fm[1], 2.0));
        return {a / std::sqrt(double(h)), a / std::sqrt(double(h))};
    }
    // The fundamental is there at once, while the upper harmonics begin at 15% of their held level
    // and swell during the strike.
    case ToneShape::Brass: return {h == 1 ? 1.0 : roll / h * 0.15, roll / h};
    // The strike is louder and brighter than the held tone, whose rolloff corner sits at 0.3 of
    // the brightness, so the upper harmonics die away first.
    case ToneShape::Pluck: return {roll / h * 1.4, Rolloff(h, brightness * 0.3) / h};
    case ToneShape::ElectricPiano: {
        const double held = h == 1 ? 1.0 : h == 2 ? 0.12 : h == 3 ? 0.04 : 0;
        const double strike = h == 1 ? 1.0 : h == 2 ? 0.45 : h == 3 ? 0.2 : h == 7 ? 0.5 * brightness : 0;
        return {strike, held};
    }
    case ToneShape::Bell:
    case ToneShape::Mallet: return {0, 0}; // inharmonic: made apart
    }
    return {0, 0};
}

// Cycles of the strike before the loop, per shape.
int StrikeCycles(ToneShape shape) {
    switch (shape) {
    case ToneShape::Brass: return 24;
    case ToneShape::Pluck: return 64;
    case ToneShape::ElectricPiano: return 64;
    case ToneShape::Bell: return 160;
    case ToneShape::Mallet: return 40;
    default: return 2;
    }
}

// Lists the sines that make up a tone, with frequencies in cycles per loop. Each partial that is
// kept draws its phase from one seeded generator, so adding or removing one shifts the draws of
// those after it.
std::vector<Partial> Partials(const ToneRecipe& r, int loopCycles) {
    std::vector<Partial> partials;
    Noise dice(r.seed * 2654435761u + 7u);
    auto add = [&](double ratio, double start, double steady) {
        // Inharmonic ratios are bent slightly to fit the loop: 2.76 over 16 cycles is 44.16, which
        // becomes 44, a ratio of 2.75. A longer loop bends them less.
        const int cycles = int(std::lround(ratio * loopCycles));
        if (cycles <= 0 || cycles * 2 >= kPeriod * loopCycles) return; // beyond the sample's Nyquist
        partials.push_back({cycles, start, steady, dice.Range(0, 1)});
    };
    if (r.shape == ToneShape::Bell) {
        const double ratios[][2] = {{1.0, 1.0}, {2.0, 0.35}, {2.76, 0.55}, {4.07, 0.25}, {5.40, 0.3}, {8.93, 0.15 * r.brightness}};
        // Only the first two partials live on into the loop; the others have faded to nothing by
        // the end of the strike.
        for (const auto& p : ratios) add(p[0], p[1], p[0] == 1.0 ? 0.5 : p[0] == 2.0 ? 0.12 : 0.0);
        return partials;
    }
    if (r.shape == ToneShape::Mallet) {
        add(1.0, 1.0, 0.7);
        add(3.93, 0.45 * r.brightness, 0.0);
        add(9.9, 0.15 * r.brightness, 0.0);
        return partials;
    }
    // Harmonics stop at 31, since the 32nd would lie exactly on half the sample rate.
    for (int h = 1; h < kPeriod / 2; ++h) {
        const auto [start, steady] = Harmonic(r.shape, h, r.brightness);
        if (start < 1e-4 && steady < 1e-4) continue;
        if (r.chorus) {
            // Three voices one cycle apart over the loop: they beat once a loop, slowly.
            for (int d : {-1, 0, 1}) {
                const double weight = d == 0 ? 1.0 : 0.7;
                // The offset is multiplied by h so that each voice stays harmonic in itself. With
                // 128 loop cycles, harmonic 2 gets 254, 256 and 258.
                const int cycles = h * (loopCycles + d);
                if (cycles * 2 >= kPeriod * loopCycles) continue;
                partials.push_back({cycles, start * weight, steady * weight, dice.Range(0, 1)});
            }
        } else {
            add(double(h), start, steady);
        }
    }
    return partials;
}

// Scales to the range of the chosen width, though 8-bit values also travel in 16-bit elements. A
// peak of 0.97 becomes 123 or 31784. The clamp keeps values beyond full scale from wrapping.
std::vector<std::int16_t> Quantise(const Signal& s, bool sixteenBit) {
    std::vector<std::int16_t> out(s.size());
    const double full = sixteenBit ? 32767.0 : 127.0;
    for (std::size_t i = 0; i < s.size(); ++i) out[i] = static_cast<std::int16_t>(std::lround(std::clamp(s[i], -1.0, 1.0) * full));
    return out;
}

XmEnvelopeData VolumeEnvelope(const ToneRecipe& r) {
    XmEnvelopeData e;
    // At least one tick, so that the points after it never share a position.
    const auto d = std::uint16_t(std::max(1, r.decay));
    const auto s = std::uint16_t(std::clamp(r.sustain, 0, 64));
    if (r.percussive) {
        // Full at once, then down to nothing along a curve of three straight pieces.
        e.points = {{0, 64}, {d, 40}, {std::uint16_t(d * 3), 16}, {std::uint16_t(d * 7), 0}};
        return e;
    }
    // Up to full, down to the sustain level, held there while the key is down; a long slow sag
    // after it, for notes tied over many bars.
    const auto a = std::uint16_t(std::max(0, r.attack));
    if (a > 0) e.points.push_back({0, 0});
    e.points.push_back({a, 64});
    e.points.push_back({std::uint16_t(a + d), s});
    e.points.push_back({std::uint16_t(a + d + 400), std::uint16_t(s * 3 / 4)});
    e.sustainOn = true;
    // The sustain point is the last but one. Attack 4, decay 10 and sustain 32 give (0,0), (4,64),
    // (14,32), (414,24), and index 2 is held; without an attack there is one point fewer and it is
    // index 1.
    e.sustain = static_cast<std::uint8_t>(e.points.size() - 2);
    return e;
}

} // namespace

void TuneToRate(XmSampleData& sample, double hz) {
    const double semitones = 12.0 * std::log2(hz / 8363.0);
    const double whole = std::round(semitones);
    sample.relativeNote = static_cast<std::int8_t>(whole);
    sample.finetune = static_cast<std::int8_t>(std::clamp<long>(std::lround((semitones - whole) * 128.0), -128, 127));
}

// Builds the strike followed by one loop in a single buffer. On failure the error is set and ins
// keeps its old contents.
bool MakeTone(const ToneRecipe& r, XmInstrumentData& ins, std::string& error) {
    const bool inharmonic = r.shape == ToneShape::Bell || r.shape == ToneShape::Mallet;
    // A chorus needs a long loop to give its detuned voices time to drift, and inharmonic shapes
    // need enough cycles to round their ratios to. Plain harmonics fit a short one.
    const int loopCycles = r.chorus ? 128 : inharmonic ? 16 : 4;
    const int strike = StrikeCycles(r.shape);
    const int loopLength = kPeriod * loopCycles;
    const int strikeLength = kPeriod * strike;
    const std::vector<Partial> partials = Partials(r, loopCycles);

    // One sine cycle spans the whole loop, so a partial steps through the table by its whole
    // number of cycles and needs no interpolation.
    std::vector<double> sine(static_cast<std::size_t>(loopLength));
    for (int i = 0; i < loopLength; ++i) sine[std::size_t(i)] = std::sin(kTwoPi * i / loopLength);
    Signal s(std::size_t(strikeLength + loopLength), 0.0);
    for (const Partial& p : partials) {
        const auto offset = std::int64_t(p.phase * loopLength);
        for (std::size_t n = 0; n < s.size(); ++n) {
            // From the strike's amplitude to the held one, reached exactly where the loop starts.
            double amplitude = p.steady;
            if (n < std::size_t(strikeLength)) {
                // The cube makes most of the change happen early: halfway through the strike only
                // an eighth of the difference is left.
                const double left = 1.0 - double(n) / strikeLength;
                amplitude += (p.start - p.steady) * left * left * left;
            }
            if (amplitude == 0) continue;
            s[n] += amplitude * sine[std::size_t((std::int64_t(p.cycles) * std::int64_t(n) + offset) % loopLength)];
        }
    }
    // A few samples of fade-in, so that a note never starts with a jump.
    for (int i = 0; i < 24 && i < strikeLength; ++i) s[std::size_t(i)] *= i / 24.0;
    if (!CheckFinite(s, "instrument \"" + r.name + "\"", error)) return false;
    NormalizePeak(s, 0.97);

    XmSampleData sample;
    sample.name = r.name;
    sample.values = Quantise(s, r.sixteenBit);
    sample.sixteenBit = r.sixteenBit;
    sample.loop = 1;
    // The shortest strike is 128 samples, so the 24-sample fade-in ends before the loop and cannot
    // spoil its seam.
    sample.loopStart = std::uint32_t(strikeLength);
    sample.loopLength = std::uint32_t(loopLength);
    // One cycle takes 64 samples, so C-4 needs about 16744 Hz, which comes out as relative note 12
    // and finetune 2.
    TuneToRate(sample, kC4 * kPeriod);

    ins = {};
    ins.name = r.name;
    ins.samples.push_back(std::move(sample));
    ins.volume = VolumeEnvelope(r);
    ins.fadeout = r.fadeout;
    ins.vibratoType = 0;
    ins.vibratoDepth = r.vibratoDepth;
    ins.vibratoRate = r.vibratoRate;
    ins.vibratoSweep = r.vibratoSweep;
    if (r.autoPan) {
        // A slow sway around the middle, looping for as long as the note lasts.
        ins.panning.points = {{0, 32}, {48, 44}, {144, 20}, {192, 32}};
        // The first and last points have the same value, so the loop between them closes without a
        // jump.
        ins.panning.loopOn = true;
        ins.panning.loopStart = 0;
        ins.panning.loopEnd = 3;
    }
    return true;
}

namespace {

// A sine falling from 188 Hz to 48 Hz at tone and punch 1. A higher tone raises the pitch and
// shortens the drum.
Signal Kick(double rate, const DrumRecipe& d) {
    const double length = 0.32 / d.tone;
    Signal s = Render(rate, length, [&, phase = 0.0](double t) mutable {
        // The pitch drops fast from the beater's knock to the drum's note, then holds.
        const double hz = (48.0 + 140.0 * d.punch * std::exp(-t / 0.03)) * d.tone;
        // The pitch changes all the time, so the phase is summed step by step; computing it as hz
        // * t would bend the sweep. This relies on the samples being rendered in order.
        phase += hz / rate;
        return SineWave(phase) * Decay(t, 0.16 / d.tone) * Attack(t, 0.001);
    });
    // The beater's click on top: a few milliseconds of bright noise, what small speakers hear of
    // a kick.
    MixInto(s, NoiseBurst(rate, 0.012, 9000, 2500, 0.003, d.seed), 0, 0.7 * d.punch);
    return s;
}

Signal Snare(double rate, const DrumRecipe& d) {
    const double length = 0.28 / d.tone;
    Signal body = Render(rate, length, [&](double t) {
        return (std::sin(kTwoPi * 185.0 * d.tone * t) + 0.5 * std::sin(kTwoPi * 330.0 * d.tone * t)) * Decay(t, 0.05);
    });
    Signal rattle = NoiseBurst(rate, length, 9000, 4000, 0.1 / d.tone, d.seed);
    // Takes the low end out of the rattle and leaves it to the two body tones.
    Biquad high = Biquad::HighPass(rate, 1200);
    for (double& v : rattle) v = high.Process(v);
    MixInto(body, rattle, 0, 1.6 * d.punch);
    return body;
}

// Three short bursts and a longer, decaying one start 11 ms apart and overlap, like several hands
// not quite together. Each has its own seed so that the bursts differ.
Signal Clap(double rate, const DrumRecipe& d) {
    Signal s;
    for (int k = 0; k < 4; ++k) {
        const bool tail = k == 3;
        Signal burst = NoiseSweep(rate, tail ? 0.22 : 0.025, 900, 1600 * d.tone, 1200, 3.0, d.seed + k);
        if (tail) {
            for (std::size_t i = 0; i < burst.size(); ++i) burst[i] *= Decay(double(i) / rate, 0.06);
        }
        MixInto(s, burst, Frames(0.011 * k, rate), 1.0);
    }
    return s;
}

// Six square waves at clashing frequencies through a high-pass: a cymbal's metal.
Signal Metal(double rate, double seconds, double decay, double tone, std::uint32_t seed) {
    const double freqs[] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    Noise noise(seed);
    // The squares' fundamentals lie between about 350 and 1360 Hz at tone 1, so mainly their upper
    // harmonics and the noise pass. Two filters in series make the cut steeper.
    Biquad high = Biquad::HighPass(rate, 6500);
    Biquad high2 = Biquad::HighPass(rate, 6500);
    double phases[6] = {};
    return Render(rate, seconds, [&](double t) {
        double v = 0;
        for (int k = 0; k < 6; ++k) {
            phases[k] += freqs[k] * tone * 1.7 / rate;
            v += SquareWave(phases[k], freqs[k] * tone * 1.7 / rate);
        }
        v = v / 6.0 + noise.Next() * 0.6;
        return high2.Process(high.Process(v)) * Decay(t, decay) * Attack(t, 0.0008);
    });
}

Signal Tom(double rate, const DrumRecipe& d) {
    Signal s = Render(rate, 0.45 / d.tone, [&, phase = 0.0](double t) mutable {
        const double hz = (120.0 + 90.0 * std::exp(-t / 0.05)) * d.tone;
        phase += hz / rate;
        return SineWave(phase) * Decay(t, 0.2 / d.tone);
    });
    MixInto(s, NoiseBurst(rate, 0.05, 5000, 1500, 0.015, d.seed), 0, 0.3 * d.punch);
    return s;
}

Signal Timpani(double rate, const DrumRecipe& d) {
    Signal s = Render(rate, 1.0, [&, phase = 0.0](double t) mutable {
        const double hz = 98.0 * d.tone * (1.0 + 0.04 * std::exp(-t / 0.1));
        phase += hz / rate;
        // The phase is left unwrapped because it is also multiplied by 1.5: wrapping it at 1 would
        // make that partial jump by half a cycle.
        return (SineWave(phase) + 0.35 * SineWave(phase * 1.5) + 0.2 * SineWave(phase * 2.0)) * Decay(t, 0.45) * Attack(t, 0.004);
    });
    MixInto(s, NoiseBurst(rate, 0.08, 3000, 500, 0.03, d.seed), 0, 0.4 * d.punch);
    return s;
}

} // namespace

// Renders the recipe's kind, then finishes all kinds alike. Tone divides many of the lengths and
// decays, so it must be above zero. On failure ins is left as it was.
bool MakeDrum(const DrumRecipe& d, XmInstrumentData& ins, std::string& error) {
    const double rate = kDrumRate;
    Signal s;
    switch (d.kind) {
    case DrumKind::Kick: s = Kick(rate, d); break;
    case DrumKind::Snare: s = Snare(rate, d); break;
    case DrumKind::Clap: s = Clap(rate, d); break;
    case DrumKind::ClosedHat: s = Metal(rate, 0.09 / d.tone, 0.022 / d.tone, d.tone, d.seed); break;
    case DrumKind::OpenHat: s = Metal(rate, 0.45 / d.tone, 0.16 / d.tone, d.tone, d.seed); break;
    case DrumKind::Crash: {
        s = Metal(rate, 1.6, 0.55, d.tone * 0.9, d.seed);
        // The noise takes the next seed, as Metal already uses d.seed for its own.
        MixInto(s, NoiseBurst(rate, 1.6, 12000, 5000, 0.4, d.seed + 1), 0, 0.5);
        break;
    }
    case DrumKind::Tom: s = Tom(rate, d); break;
    case DrumKind::Shaker: s = NoiseSweep(rate, 0.09 / d.tone, 4000, 7500, 6000, 2.0, d.seed); break;
    case DrumKind::Rim: {
        s = Bell(rate, 0.06, 1700 * d.tone, 0.012, {{1.0, 1.0}, {2.3, 0.5}});
        MixInto(s, NoiseBurst(rate, 0.02, 9000, 3000, 0.004, d.seed), 0, 0.6);
        break;
    }
    case DrumKind::Metal: s = Bell(rate, 0.5, 420 * d.tone, 0.18, {{1.0, 1.0}, {2.41, 0.8}, {3.77, 0.6}, {5.93, 0.45}, {8.12, 0.3}}); break;
    case DrumKind::Timpani: s = Timpani(rate, d); break;
    }
    if (!CheckFinite(s, "drum \"" + d.name + "\"", error)) return false;
    // Fading the last 10 ms avoids a click where the ring is cut off. It comes before normalising,
    // so the peak is measured on the finished signal.
    FadeEnds(s, rate, 0.0, 0.01);
    NormalizePeak(s, 0.97);

    XmSampleData sample;
    sample.name = d.name;
    // Drums are stored as 8-bit, with no loop or volume envelope set here, because the decay is
    // already in the samples.
    sample.values = Quantise(s, false);
    TuneToRate(sample, rate);
    ins = {};
    ins.name = d.name;
    ins.samples.push_back(std::move(sample));
    return true;
}

} // namespace z3::content
