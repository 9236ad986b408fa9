#pragma once
// The music's instruments, synthesised: drums as one-shot samples, everything with a pitch as an
// additive tone whose last stretch loops seamlessly, shaped by volume (and panning) envelopes.
#include "content/xm_writer.h"

#include <cstdint>
#include <string>

namespace z3::content {

enum class ToneShape {
    Saw,         // bright, all harmonics
    Square,      // hollow, odd harmonics
    Pulse,       // a narrow pulse, nasal
    Triangle,    // soft
    SubBass,     // a sine with a little second harmonic
    Organ,       // drawbars 16', 8', 5 1/3', 4', 2'
    Choir,       // a sung "aah": harmonics through the resonances of the vowel
    Strings,     // a saw, softened, three voices beating slowly
    Brass,       // a saw whose brightness swells in at the start
    Pluck,       // bright at the strike, fading to a soft tail
    ElectricPiano, // a struck tine: a bell-like start over a round tone
    Bell,        // inharmonic partials, long ring
    Mallet,      // a marimba's wooden bar: fundamental and the fourth harmonic, short
};

struct ToneRecipe {
    std::string name;
    ToneShape shape = ToneShape::Saw;
    double brightness = 1.0; // 0.3 dull .. 2 very bright: where the harmonics roll off
    bool chorus = false;     // three detuned voices beating slowly
    bool sixteenBit = false;
    // Volume envelope in ticks: attack to full, decay to the sustain level (0..64), held while the
    // key is down; after the key, the fadeout (per tick, out of 32768) ends the note.
    int attack = 1, decay = 8, sustain = 48;
    std::uint16_t fadeout = 1024;
    bool percussive = false; // no sustain: the envelope runs down to silence by itself
    // The instrument's own vibrato: depth 0 none.
    std::uint8_t vibratoDepth = 0, vibratoRate = 0, vibratoSweep = 0;
    bool autoPan = false; // a slow panning envelope loop
    std::uint32_t seed = 1;
};

// Both makers fail (false, with the instrument named in `error`) when the synthesis gives a value
// that is not a finite number, instead of levelling it into silence.
bool MakeTone(const ToneRecipe& recipe, XmInstrumentData& out, std::string& error);

enum class DrumKind { Kick, Snare, Clap, ClosedHat, OpenHat, Tom, Crash, Shaker, Rim, Metal, Timpani };

struct DrumRecipe {
    std::string name;
    DrumKind kind = DrumKind::Kick;
    double tone = 1.0;  // pitch and length scale: below 1 deeper and longer
    double punch = 1.0; // how hard the attack is
    std::uint32_t seed = 1;
};

// A drum sounds as synthesised when played at C-4; other notes tune it.
bool MakeDrum(const DrumRecipe& recipe, XmInstrumentData& out, std::string& error);

// Relative note and finetune that make C-4 play a sample at `hz` samples a second.
void TuneToRate(XmSampleData& sample, double hz);

} // namespace z3::content
