#include "content/character_voices.h"

#include "content/sound_effects.h"
#include "content/wave_writer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace z3::content {

namespace {

enum class Timbre { Human, Robot, Jelly, Ghost, Stone, Demon, Dome };

struct Formants {
    double f1, f2, f3;
};

// Resonances of a grown man's vowels; smaller voices scale them up.
constexpr Formants kA{730, 1090, 2440}, kO{570, 840, 2410}, kE{530, 1840, 2480}, kI{300, 2200, 2950}, kU{320, 870, 2240};

struct VoiceLook {
    const char* key;
    double pitch;      // Hz at rest
    double size;       // formant scale: 1 a man, 1.15 a woman, 1.3 a child or a small machine
    Formants vowel;    // the laugh's vowel
    int syllables;     // "ha"s in the laugh
    double pace;       // seconds per "ha"
    double breath;     // 0 all voice .. 1 all breath
    Timbre timbre;
    std::uint32_t seed;
};

constexpr VoiceLook kVoices[] = {
    {"KORVA", 105, 1.0, kA, 5, 0.17, 0.25, Timbre::Human, 1},
    {"MISTRAL", 230, 1.16, kA, 6, 0.13, 0.3, Timbre::Human, 2},
    {"ORBE", 140, 1.05, kE, 7, 0.11, 0.2, Timbre::Dome, 3},
    {"PIX", 520, 1.35, kI, 6, 0.09, 0.0, Timbre::Robot, 4},
    {"SELENE", 260, 1.18, kA, 4, 0.2, 0.45, Timbre::Human, 5},
    {"GRUMBO", 88, 0.95, kO, 4, 0.24, 0.2, Timbre::Human, 6},
    {"VEXA", 245, 1.15, kE, 5, 0.12, 0.35, Timbre::Human, 7},
    {"TOTEM", 62, 0.85, kO, 3, 0.36, 0.15, Timbre::Stone, 8},
    {"RIKKI", 150, 1.04, kE, 6, 0.1, 0.3, Timbre::Human, 9},
    {"NELL", 200, 1.1, kO, 5, 0.16, 0.45, Timbre::Human, 10},
    {"STELLAR", 125, 1.0, kO, 4, 0.19, 0.15, Timbre::Human, 11},
    {"OOZE", 180, 1.2, kU, 5, 0.15, 0.1, Timbre::Jelly, 12},
    {"HEXEN", 210, 1.14, kI, 7, 0.09, 0.35, Timbre::Human, 13},
    {"KRYO", 100, 1.0, kA, 4, 0.22, 0.3, Timbre::Human, 14},
    {"FLINT", 300, 1.3, kE, 6, 0.11, 0.25, Timbre::Human, 15},
    {"MAESTRA", 280, 1.17, kA, 5, 0.14, 0.2, Timbre::Human, 16},
    {"ZEPH", 160, 1.08, kO, 4, 0.22, 1.0, Timbre::Ghost, 17},
    {"WARDEN", 130, 1.1, kA, 3, 0.2, 0.0, Timbre::Robot, 18},
    {"ZANDREL", 78, 0.9, kA, 4, 0.3, 0.2, Timbre::Demon, 19},
};

const VoiceLook& Look(const std::string& key) {
    for (const VoiceLook& v : kVoices)
        if (key == v.key) return v;
    return kVoices[0];
}

// Pitch (Hz), vowel and loudness along the sound; the voice follows them sample by sample.
struct VoiceFrame {
    double pitch = 100;
    Formants vowel = kA;
    double voiced = 0;  // loudness of the buzz
    double breathy = 0; // loudness of the breath noise
};

Formants Blend(const Formants& a, const Formants& b, double x) {
    return {a.f1 + (b.f1 - a.f1) * x, a.f2 + (b.f2 - a.f2) * x, a.f3 + (b.f3 - a.f3) * x};
}

template <typename Track> Signal Speak(const VoiceLook& look, double rate, double seconds, Track&& track) {
    Signal s = Silence(seconds, rate);
    Noise noise(look.seed * 7919u + 1u);
    std::array<SweepFilter, 3> formant;
    Smoother smooth;
    double phase = 0, sub = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        const VoiceFrame f = track(t);
        const double dt = f.pitch / rate;
        double buzz = 0;
        switch (look.timbre) {
        case Timbre::Robot: buzz = SquareWave(phase, dt) * 0.6; break;
        case Timbre::Demon: buzz = SawWave(phase, dt) * 0.6 + SquareWave(sub, dt / 2) * 0.5; break;
        default: buzz = SawWave(phase, dt) * 0.7; break;
        }
        phase += dt;
        sub += dt / 2;
        const double source = smooth.Next(buzz, 0.35) * f.voiced + noise.Next() * 0.5 * f.breathy;
        const double f1 = f.vowel.f1 * look.size, f2 = f.vowel.f2 * look.size, f3 = f.vowel.f3 * look.size;
        double v = 0;
        const double centres[3] = {f1, f2, f3}, gains[3] = {1.0, 0.55, 0.25}, widths[3] = {90, 110, 150};
        for (int k = 0; k < 3; ++k) {
            const double q = std::max(1.0, centres[k] / (widths[k] * look.size));
            formant[std::size_t(k)].LowPass(source, rate, centres[k], 1.0 - 1.0 / (2.0 * q));
            v += formant[std::size_t(k)].BandPass() * gains[k] / std::sqrt(q);
        }
        s[i] = v;
    }
    return s;
}

// The finishing touch of a timbre: the robots' coarse steps, the dome's ring, the ghost's echo.
void Colour(const VoiceLook& look, Signal& s, double rate) {
    switch (look.timbre) {
    case Timbre::Robot: {
        // Held samples and few levels: a voice out of a small speaker.
        const std::size_t hold = 3;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double held = s[i - i % hold];
            s[i] = std::round(SoftClip(held * 2.0) * 12.0) / 12.0;
        }
        break;
    }
    case Timbre::Dome: {
        Signal dry = s;
        const std::size_t d = Frames(0.0045, rate);
        for (std::size_t i = d; i < s.size(); ++i) s[i] = dry[i] + 0.55 * s[i - d];
        break;
    }
    case Timbre::Ghost:
    case Timbre::Demon: {
        const Signal dry = s;
        const double delay = look.timbre == Timbre::Ghost ? 0.13 : 0.19;
        for (int tap = 1; tap <= 3; ++tap) MixInto(s, dry, Frames(delay * tap, rate), std::pow(0.45, tap));
        break;
    }
    case Timbre::Stone: {
        // A low rumble under the voice.
        Noise noise(look.seed);
        Biquad low = Biquad::LowPass(rate, 90);
        for (double& v : s) v += low.Process(noise.Next()) * 0.8;
        break;
    }
    default: break;
    }
}

} // namespace

Signal CharacterLaugh(const std::string& key, double rate) {
    const VoiceLook& look = Look(key);
    const double seconds = look.syllables * look.pace + 0.25;
    Signal s = Speak(look, rate, seconds, [&](double t) {
        VoiceFrame f;
        const int k = std::min(look.syllables - 1, int(t / look.pace));
        const double x = (t - k * look.pace) / look.pace; // 0..1 within the "ha"
        // Each "ha" a little lower and softer than the last; within it the pitch falls.
        const bool flat = look.timbre == Timbre::Robot;
        f.pitch = look.pitch * (flat ? 1.0 : (1.3 - 0.07 * k) * (1.0 - 0.12 * x));
        if (look.timbre == Timbre::Jelly) f.pitch *= 1.0 + 0.14 * std::sin(kTwoPi * 9.0 * t);
        f.vowel = look.vowel;
        const double fall = std::pow(0.86, k);
        const double h = 0.3; // the breathy "h" takes the start of each syllable
        const double shape = Window(x, 0, 0.05, 0.3, 0.85);
        f.breathy = (x < h ? 0.9 * Window(x, 0, 0.05, 0.05, h + 0.05) : look.breath * shape) * fall;
        f.voiced = (x < h ? 0.0 : (1.0 - look.breath * 0.7) * Window(x, h - 0.02, 0.06, 0.3, 0.85)) * fall;
        if (t > look.syllables * look.pace) f.voiced = f.breathy = 0;
        return f;
    });
    Colour(look, s, rate);
    return s;
}

Signal CharacterSigh(const std::string& key, double rate) {
    const VoiceLook& look = Look(key);
    const double seconds = look.timbre == Timbre::Stone || look.timbre == Timbre::Demon ? 1.5 : 1.1;
    Signal s = Speak(look, rate, seconds, [&](double t) {
        VoiceFrame f;
        const double x = t / seconds;
        // A breath let out: the pitch sinks, the mouth closes from "ah" to "uh", breath takes over.
        const bool robot = look.timbre == Timbre::Robot;
        f.pitch = look.pitch * (robot ? 1.2 * std::pow(0.35, x) : 1.12 - 0.32 * x);
        if (look.timbre == Timbre::Jelly) f.pitch *= 1.0 + 0.1 * std::sin(kTwoPi * 6.0 * t) * (1 - x);
        f.vowel = Blend(kA, kU, x);
        const double shape = Window(x, 0, 0.18, 0.55, 0.92);
        const double breath = std::min(1.0, look.breath + 0.35 + 0.3 * x);
        f.breathy = breath * shape;
        f.voiced = (1.0 - breath) * shape * 1.4;
        return f;
    });
    Colour(look, s, rate);
    return s;
}

bool AddCharacterVoices(PackOutput& out, std::string& error) {
    // Laughs in 16 bits, sighs in 8, at rates the wave reader meets nowhere else.
    const WaveLayout laugh{22050, 16, false}, sigh{16000, 8, false};
    for (const VoiceLook& v : kVoices) {
        const std::string laughPath = std::string("SON/LAUGH_") + v.key + ".WAV", sighPath = std::string("SON/SAD_") + v.key + ".WAV";
        Signal a = CharacterLaugh(v.key, laugh.rate);
        if (!LevelEffect(a, laugh.rate, kEffectLevel, laughPath, error)) return false;
        out.Add(laughPath, WaveFileBytes(a, {}, laugh));
        Signal b = CharacterSigh(v.key, sigh.rate);
        if (!LevelEffect(b, sigh.rate, kEffectLevel, sighPath, error)) return false;
        out.Add(sighPath, WaveFileBytes(b, {}, sigh));
    }
    return true;
}

} // namespace z3::content
