#include "content/sound_effects.h"

#include "content/sound_shapes.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace z3::content {

namespace {
void Clean(Signal& s, double rate) {
    // A gentle high-pass takes away any offset, which would click when the effect starts.
    Biquad dc = Biquad::HighPass(rate, 25.0);
    for (double& v : s) v = dc.Process(v);
    FadeEnds(s, rate, 0.002, 0.02);
}
} // namespace

bool LevelEffect(Signal& s, double rate, double level, std::string_view sound, std::string& error) {
    if (!CheckFinite(s, sound, error)) return false;
    Clean(s, rate);
    const double loud = LoudestRms(s, rate, 0.1);
    if (loud > 0) Scale(s, level / loud);
    if (Peak(s) > kEffectPeak) NormalizePeak(s, kEffectPeak);
    return true;
}

namespace {

struct Stereo {
    Signal left, right; // right empty: the same as left
};

// Semitones from A-4 of some notes the jingles use.
constexpr double C5 = 3, D5 = 5, E5 = 7, G5 = 10, A5 = 12, B5 = 14, C6 = 15, E6 = 19, G6 = 22, B6 = 26, C7 = 27;

Signal Clear(double r) {
    // Three quick rising chimes and a spray of glitter.
    Signal s = Arpeggio(r, {C6, E6, G6}, 0.06, 0.35, Wave::Triangle, 0.0);
    Signal glitter = Silence(0.45, r);
    Noise dice(5);
    for (int k = 0; k < 14; ++k) {
        Signal ping = Bell(r, 0.12, 2500 + dice.Range(0, 3500), 0.03, {{1.0, 1.0}});
        MixInto(glitter, ping, Frames(dice.Range(0.0, 0.3), r), 0.25);
    }
    MixInto(s, glitter, 0, 1.0);
    return s;
}

Stereo Detonate(double r) {
    // A falling boom under a burst of rubble that darkens as it dies; the two sides' rubble differs.
    Stereo out;
    for (std::uint32_t side = 0; side < 2; ++side) {
        Signal s = Thump(r, 1.1, 90, 28, 0.35);
        Scale(s, 1.2);
        MixInto(s, NoiseBurst(r, 1.1, 6000, 150, 0.25, 11 + side), 0, 0.9);
        MixInto(s, NoiseBurst(r, 0.5, 1800, 300, 0.08, 21 + side), Frames(0.05, r), 0.5);
        for (double& v : s) v = SoftClip(v);
        (side == 0 ? out.left : out.right) = std::move(s);
    }
    return out;
}

Signal Rise(double r) {
    // Grinding stone pushed upwards: a buzzing rising saw with a click at every row.
    Signal s = Silence(0.7, r);
    double phase = 0;
    SweepFilter filter;
    Noise noise(3);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / r;
        const double hz = 70 * std::pow(3.0, t / 0.7);
        const double v = SawWave(phase, hz / r) + 0.3 * noise.Next();
        s[i] = filter.LowPass(v, r, 400 + 2500 * t, 0.3) * Window(t, 0, 0.03, 0.15, 0.7);
        phase += hz / r;
    }
    for (int k = 0; k < 5; ++k) MixInto(s, NoiseBurst(r, 0.03, 3000, 800, 0.008, 40 + k), Frames(0.1 + k * 0.12, r), 0.8);
    return s;
}

Signal Duel(double r) {
    // Two blades meet twice: bright metallic strikes over a short whoosh.
    Signal s = NoiseSweep(r, 0.3, 400, 2500, 900, 2.0, 8);
    Scale(s, 0.6);
    const auto metal = {std::pair{1.0, 1.0}, {2.41, 0.7}, {3.77, 0.5}, {5.93, 0.35}, {8.12, 0.2}};
    MixInto(s, Bell(r, 0.6, 820, 0.12, metal), Frames(0.18, r), 1.0);
    MixInto(s, Bell(r, 0.6, 1040, 0.15, metal), Frames(0.42, r), 1.0);
    MixInto(s, NoiseBurst(r, 0.05, 9000, 2000, 0.01, 9), Frames(0.18, r), 0.6);
    MixInto(s, NoiseBurst(r, 0.05, 9000, 2000, 0.01, 10), Frames(0.42, r), 0.6);
    return s;
}

Signal LevelUp(double r) { return Arpeggio(r, {C5, E5, G5, C6, E6}, 0.07, 0.45, Wave::Square, 0.012); }
Signal LevelDown(double r) { return Arpeggio(r, {C6, G5, E5 - 1, C5}, 0.09, 0.5, Wave::Square, 0.0); }

Signal PowerDown(double r) {
    // A falling wobble, like a machine losing its charge.
    return Render(r, 0.8, [r, phase = 0.0](double t) mutable {
        const double hz = 900 * std::pow(150.0 / 900.0, t / 0.8) * (1.0 + 0.06 * std::sin(kTwoPi * 9 * t));
        phase += hz / r;
        return (SquareWave(phase, hz / r) * 0.5 + SineWave(phase) * 0.5) * Window(t, 0, 0.01, 0.25, 0.8);
    });
}

Signal PowerUp(double r) {
    Signal s = Render(r, 0.8, [r, phase = 0.0](double t) mutable {
        const double hz = 220 * std::pow(6.0, t / 0.8) * (1.0 + 0.03 * std::sin(kTwoPi * 12 * t));
        phase += hz / r;
        return (SawWave(phase, hz / r) * 0.4 + SineWave(phase * 2) * 0.3) * Window(t, 0, 0.02, 0.2, 0.8);
    });
    Noise dice(14);
    for (int k = 0; k < 8; ++k) MixInto(s, Bell(r, 0.1, 1500 + 400 * k, 0.03, {{1.0, 1.0}}), Frames(0.08 * k + dice.Range(0, 0.03), r), 0.3);
    return s;
}

Signal Click(double r) {
    Signal s = NoiseBurst(r, 0.04, 5000, 2000, 0.006, 15);
    MixInto(s, Bell(r, 0.03, 2000, 0.008, {{1.0, 1.0}}), 0, 0.8);
    return s;
}

Signal Move(double r) {
    Signal s = Bell(r, 0.05, 1200, 0.01, {{1.0, 1.0}, {2.0, 0.3}});
    MixInto(s, NoiseBurst(r, 0.02, 3000, 1500, 0.004, 16), 0, 0.4);
    return s;
}

Signal Armed(double r) {
    // Two sharp beeps and the click of a catch.
    Signal s = Silence(0.4, r);
    for (int k = 0; k < 2; ++k) {
        Signal beep = Glide(r, 0.08, 1250, 1250, Wave::Square, 0.002, 0.0);
        FadeEnds(beep, r, 0.002, 0.01);
        MixInto(s, beep, Frames(0.02 + 0.14 * k, r), 0.8);
    }
    MixInto(s, NoiseBurst(r, 0.03, 6000, 2500, 0.005, 17), Frames(0.32, r), 0.15);
    return s;
}

Signal Rotate(double r) { return Glide(r, 0.08, 600, 950, Wave::Triangle, 0.003, 0.03); }

Stereo Figure(double r) {
    // A shining major-seventh chord struck on bells, spread across both sides.
    Stereo out;
    const double notes[] = {C6, E6, G6, B6, C7};
    for (int side = 0; side < 2; ++side) {
        Signal s;
        for (int k = 0; k < 5; ++k) {
            const double pan = (k % 2 == side) ? 1.0 : 0.45;
            MixInto(s, Bell(r, 0.9, NoteHz(notes[k]), 0.35), Frames(0.035 * k, r), 0.35 * pan);
        }
        (side == 0 ? out.left : out.right) = std::move(s);
    }
    return out;
}

Signal Drop(double r) { return Thump(r, 0.16, 150, 55, 0.05); }

Signal Fanfare(double r) {
    // G, G, C' on a bright brass of saws whose filter opens on every note, over a held fifth.
    Signal s;
    struct Note { double start, length, semitones; };
    const Note notes[] = {{0.0, 0.16, G5 - 12}, {0.2, 0.16, G5 - 12}, {0.4, 1.1, C5}};
    for (const Note& n : notes) {
        for (int voice = 0; voice < 3; ++voice) {
            const double interval = voice == 0 ? 0 : voice == 1 ? -5 : 4;
            const double hz = NoteHz(n.semitones + interval) * (1.0 + 0.003 * voice);
            SweepFilter filter;
            Signal tone = Render(r, n.length + 0.1, [&, phase = 0.0](double t) mutable {
                phase += hz / r;
                const double cutoff = 500 + 4000 * Decay(t, 0.12) + 1000 * Attack(t, 0.05);
                return filter.LowPass(SawWave(phase, hz / r), r, cutoff, 0.2) * Window(t, 0, 0.015, 0.08, n.length + 0.1);
            });
            MixInto(s, tone, Frames(n.start, r), voice == 0 ? 0.5 : 0.3);
        }
    }
    return s;
}

Signal Ready(double r) {
    Signal s = Bell(r, 0.6, NoteHz(E6), 0.25);
    MixInto(s, Bell(r, 0.5, NoteHz(B6), 0.2), Frames(0.1, r), 0.8);
    return s;
}

Signal MenuMove(double r) { return Bell(r, 0.06, 880, 0.018, {{1.0, 1.0}, {3.0, 0.15}}); }

Stereo Counter(double r) {
    // The count before a match: a round "boop" with a touch of square.
    Signal s = Glide(r, 0.25, 660, 640, Wave::Sine, 0.003, 0.09);
    MixInto(s, Glide(r, 0.25, 660, 640, Wave::Square, 0.003, 0.05), 0, 0.25);
    return {s, {}};
}

Stereo Whoosh(double r) {
    // A banner flies across: filtered noise that swells and moves from left to right.
    Signal s = NoiseSweep(r, 0.6, 300, 3000, 500, 1.6, 18);
    Stereo out{s, s};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double x = double(i) / double(s.size());
        out.left[i] *= std::cos(x * 1.5707963);
        out.right[i] *= std::sin(x * 1.5707963);
    }
    return out;
}

Signal Blocked(double r) {
    return Render(r, 0.3, [r, phase = 0.0](double t) mutable {
        phase += 110.0 / r;
        return SquareWave(phase, 110.0 / r) * (0.7 + 0.3 * std::sin(kTwoPi * 25 * t)) * Window(t, 0, 0.005, 0.05, 0.3);
    });
}

Signal Freeze(double r) {
    // Ice closing in: a falling cluster of high glassy bells over a crackle.
    Signal s = NoiseBurst(r, 1.0, 12000, 4000, 0.3, 19);
    Scale(s, 0.25);
    Noise dice(20);
    for (int k = 0; k < 9; ++k) {
        const double hz = 3200 * std::pow(0.82, k) * (1.0 + dice.Range(-0.02, 0.02));
        MixInto(s, Bell(r, 0.5, hz, 0.15, {{1.0, 1.0}, {2.76, 0.4}}), Frames(0.07 * k, r), 0.45);
    }
    return s;
}

Signal Thaw(double r) {
    // Melting: a warm glide upwards, then drops falling into water.
    Signal s = Glide(r, 0.6, 300, 900, Wave::Triangle, 0.05, 0.3);
    Scale(s, 0.5);
    for (int k = 0; k < 4; ++k) {
        Signal drop = Glide(r, 0.12, 900 + 200 * k, 1800 + 300 * k, Wave::Sine, 0.002, 0.03);
        MixInto(s, drop, Frames(0.3 + 0.14 * k, r), 0.7);
    }
    return s;
}

Signal Chain(double r) {
    Signal s = Glide(r, 0.3, NoteHz(G5), NoteHz(C7), Wave::Triangle, 0.002, 0.09);
    MixInto(s, Bell(r, 0.3, NoteHz(C7), 0.08), Frames(0.06, r), 0.6);
    return s;
}

Signal Meter(double r) {
    // The meter fills: a chord of saws opening and rising to a bright hold.
    Signal s;
    for (double interval : {0.0, 4.0, 7.0, 12.0}) {
        SweepFilter filter;
        const double hz = NoteHz(C5 + interval - 12);
        Signal voice = Render(r, 0.8, [&, phase = 0.0](double t) mutable {
            phase += hz * (1.0 + 0.06 * t) / r;
            // It swells over half a second, but is heard from the moment the meter starts.
            const double swell = 0.3 + 0.7 * std::min(1.0, t / 0.5);
            return filter.LowPass(SawWave(phase, hz / r), r, 300 + 5000 * t, 0.4) * swell * Window(t, 0, 0.01, 0.2, 0.8);
        });
        MixInto(s, voice, 0, 0.3);
    }
    return s;
}

Signal Select(double r) { return Arpeggio(r, {C6, G6}, 0.07, 0.13, Wave::Square, 0.0); }

Signal Junk(double r) {
    Signal s = Thump(r, 0.4, 120, 40, 0.1);
    MixInto(s, NoiseBurst(r, 0.4, 2500, 300, 0.09, 23), Frames(0.01, r), 0.8);
    return s;
}

Signal Cutter(double r) {
    // A laser cut: a frequency-modulated chirp falling fast.
    return Render(r, 0.35, [r, phase = 0.0, mod = 0.0](double t) mutable {
        const double hz = 3000 * std::pow(200.0 / 3000.0, t / 0.35);
        mod += hz * 1.5 / r;
        phase += hz * (1.0 + 0.6 * SineWave(mod)) / r;
        return SineWave(phase) * Window(t, 0, 0.003, 0.08, 0.35);
    });
}

Stereo Swap(double r) {
    // Two pieces change places: a rising chirp on one side, a falling one on the other.
    Signal up = Glide(r, 0.3, 400, 1200, Wave::Triangle, 0.01, 0.12);
    Signal down = Glide(r, 0.3, 1200, 400, Wave::Triangle, 0.01, 0.12);
    Stereo out{up, down};
    MixInto(out.left, down, 0, 0.3);
    MixInto(out.right, up, 0, 0.3);
    return out;
}

Signal Crash(double r) {
    // Glass and metal breaking: a noise crash and a scatter of short inharmonic pings.
    Signal s = NoiseBurst(r, 1.2, 14000, 1500, 0.3, 24);
    Noise dice(25);
    for (int k = 0; k < 24; ++k) {
        Signal ping = Bell(r, 0.3, dice.Range(1800, 7000), 0.05);
        MixInto(s, ping, Frames(dice.Range(0, 0.6) * dice.Range(0.2, 1.0), r), 0.35);
    }
    MixInto(s, Thump(r, 0.3, 100, 50, 0.08), 0, 0.7);
    return s;
}

// How each effect is made and stored. The layouts differ on purpose: every reader path is used.
struct EffectRecipe {
    const char* file;
    WaveLayout layout;
    double level;
    Stereo (*make)(double rate);
};

template <Signal (*F)(double)> Stereo Mono(double rate) { return {F(rate), {}}; }

const EffectRecipe kEffects[] = {
    {"CLEAR.WAV", {22050, 16, false}, kEffectLevel, Mono<Clear>},
    {"DETONATE.WAV", {22050, 16, true}, kEffectLevel, Detonate},
    {"RISE.WAV", {11025, 8, false}, kEffectLevel, Mono<Rise>},
    {"DUEL.WAV", {32000, 16, false}, kEffectLevel, Mono<Duel>},
    {"LEVELUP.WAV", {22050, 16, false}, kEffectLevel, Mono<LevelUp>},
    {"POWERDN.WAV", {22050, 8, false}, kEffectLevel, Mono<PowerDown>},
    {"POWERUP.WAV", {44100, 16, false}, kEffectLevel, Mono<PowerUp>},
    {"CLICK.WAV", {11025, 8, false}, kInterfaceLevel, Mono<Click>},
    {"MOVE.WAV", {22050, 8, false}, kInterfaceLevel, Mono<Move>},
    {"ARMED.WAV", {16000, 8, false}, kEffectLevel, Mono<Armed>},
    {"ROTATE.WAV", {22050, 8, false}, kInterfaceLevel, Mono<Rotate>},
    {"FIGURE.WAV", {44100, 16, true}, kEffectLevel, Figure},
    {"DROP.WAV", {22050, 16, false}, kInterfaceLevel, Mono<Drop>},
    {"FANFARE.WAV", {32000, 16, false}, kEffectLevel, Mono<Fanfare>},
    {"READY.WAV", {22050, 16, false}, kEffectLevel, Mono<Ready>},
    {"MENUMOVE.WAV", {22050, 8, false}, kInterfaceLevel, Mono<MenuMove>},
    {"COUNTER.WAV", {22050, 8, true}, kEffectLevel, Counter},
    {"WHOOSH.WAV", {22050, 16, true}, kEffectLevel, Whoosh},
    {"BLOCKED.WAV", {11025, 8, false}, kEffectLevel, Mono<Blocked>},
    {"FREEZE.WAV", {44100, 16, false}, kEffectLevel, Mono<Freeze>},
    {"THAW.WAV", {22050, 16, false}, kEffectLevel, Mono<Thaw>},
    {"LEVELDN.WAV", {22050, 8, false}, kEffectLevel, Mono<LevelDown>},
    {"CHAIN.WAV", {22050, 16, false}, kEffectLevel, Mono<Chain>},
    {"METER.WAV", {22050, 16, false}, kEffectLevel, Mono<Meter>},
    {"SELECT.WAV", {22050, 8, false}, kInterfaceLevel, Mono<Select>},
    {"JUNK.WAV", {16000, 8, false}, kEffectLevel, Mono<Junk>},
    {"CUTTER.WAV", {32000, 16, false}, kEffectLevel, Mono<Cutter>},
    {"SWAP.WAV", {11025, 8, true}, kEffectLevel, Swap},
    {"CRASH.WAV", {44100, 16, false}, kEffectLevel, Mono<Crash>},
};

} // namespace

bool AddSoundEffects(PackOutput& out, std::string& error) {
    for (const EffectRecipe& e : kEffects) {
        const double rate = e.layout.rate;
        const std::string path = std::string("SON/") + e.file;
        Stereo s = e.make(rate);
        if (!e.layout.stereo) {
            if (!LevelEffect(s.left, rate, e.level, path, error)) return false;
        } else {
            if (!CheckFinite(s.left, path, error) || !CheckFinite(s.right, path, error)) return false;
            // Both sides take one gain, measured on what a listener hears of them together, so
            // that the picture between them stays.
            if (s.right.empty()) s.right = s.left;
            Clean(s.left, rate);
            Clean(s.right, rate);
            Signal middle(std::max(s.left.size(), s.right.size()), 0.0);
            for (std::size_t i = 0; i < middle.size(); ++i)
                middle[i] = 0.5 * ((i < s.left.size() ? s.left[i] : 0) + (i < s.right.size() ? s.right[i] : 0));
            double gain = e.level / std::max(LoudestRms(middle, rate, 0.1), 1e-9);
            gain = std::min(gain, kEffectPeak / std::max({Peak(s.left), Peak(s.right), 1e-9}));
            Scale(s.left, gain);
            Scale(s.right, gain);
        }
        out.Add(path, WaveFileBytes(s.left, s.right, e.layout));
    }
    return true;
}

} // namespace z3::content
