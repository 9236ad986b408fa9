#pragma once
// Keys, modes and chords as the composer counts them: pitches are MIDI numbers (60 = C-4 in the
// module's naming, XM note 49), melodies move in steps of the scale.
#include <array>
#include <vector>

namespace z3::content {

enum class Mode { Major, Minor, Dorian, Phrygian, Lydian, Mixolydian, HarmonicMinor };

struct Key {
    int tonic = 0; // 0 C .. 11 B
    Mode mode = Mode::Major;

    // The pitch of scale step `degree` (0 the tonic, 7 an octave up, negative below) in the octave
    // whose tonic is at or just above MIDI `base`.
    int Pitch(int degree, int base = 60) const;
    // The scale step nearest to a pitch, rounding down between two.
    int DegreeOf(int pitch, int base = 60) const;
    // Whether the chord on `root` (a scale step) is minor (its third three semitones up).
    bool MinorChord(int root) const;
};

// A chord built on a scale step: root, third and fifth (and the seventh when asked), as steps.
std::vector<int> ChordSteps(int root, bool seventh);
// Whether a step belongs to the chord, whatever its octave.
bool InChord(int step, int root, bool seventh);
// The chord tone nearest to a step (the lower one on a tie).
int NearestChordTone(int step, int root, bool seventh);
// The first chord tone strictly above (direction > 0) or below (direction < 0) a step.
int NextChordTone(int step, int root, bool seventh, int direction);

int XmNote(int midi); // 1..96

} // namespace z3::content
