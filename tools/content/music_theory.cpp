/*
 * Turns scale steps into MIDI pitches and back, and finds the steps that belong to a chord.
 * Key::Pitch is the base: DegreeOf searches over it and MinorChord measures with it. The chord
 * functions stay in step numbers, taken modulo 7, so one test serves every octave.
 */
#include "content/music_theory.h"

#include <algorithm>
#include <cstdlib>

namespace z3::content {

namespace {

// Indexed by Mode, so the rows must keep that enum's order.
constexpr std::array<std::array<int, 7>, 7> kModes = {{
    {0, 2, 4, 5, 7, 9, 11}, // major
    {0, 2, 3, 5, 7, 8, 10}, // natural minor
    {0, 2, 3, 5, 7, 9, 10}, // dorian
    {0, 1, 3, 5, 7, 8, 10}, // phrygian
    {0, 2, 4, 6, 7, 9, 11}, // lydian
    {0, 2, 4, 5, 7, 9, 10}, // mixolydian
    {0, 2, 3, 5, 7, 8, 11}, // harmonic minor
}};

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int Mod(int a, int b) { return ((a % b) + b) % b; }

} // namespace

int Key::Pitch(int degree, int base) const {
    const auto& steps = kModes[std::size_t(mode)];
    // D minor at base 60 puts the tonic at 62; step -1 falls an octave to 50 and adds 10, giving
    // 60.
    const int tonicPitch = base + Mod(tonic - base, 12);
    return tonicPitch + 12 * FloorDiv(degree, 7) + steps[std::size_t(Mod(degree, 7))];
}

int Key::DegreeOf(int pitch, int base) const {
    int best = 0, bestDistance = 1000;
    for (int d = -28; d <= 28; ++d) {
        const int distance = std::abs(Pitch(d, base) - pitch);
        // Strictly less, so on a tie the lower step, met first, stays.
        if (distance < bestDistance) {
            best = d;
            bestDistance = distance;
        }
    }
    return best;
}

bool Key::MinorChord(int root) const { return Pitch(root + 2) - Pitch(root) == 3; }

std::vector<int> ChordSteps(int root, bool seventh) {
    std::vector<int> steps = {root, root + 2, root + 4};
    if (seventh) steps.push_back(root + 6);
    return steps;
}

bool InChord(int step, int root, bool seventh) {
    const int d = Mod(step - root, 7);
    return d == 0 || d == 2 || d == 4 || (seventh && d == 6);
}

int NearestChordTone(int step, int root, bool seventh) {
    for (int distance = 0; distance < 7; ++distance) {
        if (InChord(step - distance, root, seventh)) return step - distance;
        if (InChord(step + distance, root, seventh)) return step + distance;
    }
    return step;
}

int NextChordTone(int step, int root, bool seventh, int direction) {
    const int d = direction < 0 ? -1 : 1;
    // Chord tones lie at most three steps apart, so the loop finds one before the fallback.
    for (int k = 1; k <= 7; ++k)
        if (InChord(step + d * k, root, seventh)) return step + d * k;
    return step + d;
}

int XmNote(int midi) { return std::clamp(midi - 11, 1, 96); }

} // namespace z3::content
