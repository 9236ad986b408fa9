/*
 * Holds the table of musical plans and renders it into the pack. MusicPlans gives one shared,
 * constant list; AddMusic walks it in order, has Compose build a module from each plan, turns the
 * song into bytes with XmFileBytes and stores them in the PackOutput under the plan's file name.
 * Nothing is written to disk here. A plan only describes a track, so changing how one track sounds
 * means editing its row.
 */
#include "content/music_tracks.h"

#include <string>

namespace z3::content {

namespace {

using M = Mode;
using T = ToneShape;
// Semitones above C, as Key::tonic counts them, so that a row can read {Bb, M::Dorian}. There is
// no name for 8, and a plan on that tonic needs one added first. The unnamed namespace keeps such
// short names from clashing with those of other sources.
constexpr int C = 0, Db = 1, D = 2, Eb = 3, E = 4, F = 5, Gb = 6, G = 7, A = 9, Bb = 10, B = 11;

} // namespace

// The rows fill TrackPlan by position, so a field added or moved in the struct must move in every
// row. The compiler catches a groove put in the bass line's place, as the enums are scoped, but
// not two swapped tones, the two bools, or channels and lead base. Each lead base is the tonic
// itself: Bb is 10 and 58 is 4 * 12 + 10, so Key::Pitch(0, 58) returns 58. Waltz rows pair their
// metre with the waltz groove and bass, and six-eight rows with the shuffle ones. Each row has its
// own seed and file name.
const std::vector<TrackPlan>& MusicPlans() {
    // file, title, mood, tempo, metre, key, harmony, groove, bass line, figure,
    // lead, pad, figure tone, bass tone, brightness, channels, lead base, slides, short intro, seed
    static const std::vector<TrackPlan> plans = {
        {"TITLE.XM", "ZANDREL RISING", "heroic and driving, brass over strings", 124, Metre::Common, {D, M::Minor}, Harmony::Dark,
         Groove::Rock, BassLine::Eighths, Figure::ArpUp, T::Brass, T::Strings, T::Pluck, T::Saw, 1.1, 10, 62, true, false, 101},
        {"STAGE00.XM", "ORBITAL GATE", "bright space pop, a square lead over a choir", 122, Metre::Common, {E, M::Major}, Harmony::Bright,
         Groove::FourFloor, BassLine::Octaves, Figure::ArpUpDown, T::Square, T::Choir, T::Pluck, T::SubBass, 1.0, 10, 64, false, false, 102},
        {"STAGE01.XM", "RED PITS", "aggressive pit rock, chip arpeggios", 148, Metre::Common, {E, M::Phrygian}, Harmony::Tense,
         Groove::Rock, BassLine::Eighths, Figure::Chip, T::Saw, T::Strings, T::Square, T::Saw, 1.3, 10, 64, true, true, 103},
        {"STAGE02.XM", "SOLAR SAILS", "airy and gliding, lydian sunlight", 112, Metre::Common, {F, M::Lydian}, Harmony::Bright,
         Groove::HalfTime, BassLine::Arpeggio, Figure::ArpUp, T::Pulse, T::Choir, T::Mallet, T::SubBass, 0.9, 8, 65, true, false, 104},
        {"STAGE03.XM", "GLASS LAB", "quirky bubbling experiment, electric piano", 118, Metre::Common, {G, M::Dorian}, Harmony::Jazzy,
         Groove::Breakbeat, BassLine::Funk, Figure::ArpBroken, T::ElectricPiano, T::Organ, T::Mallet, T::SubBass, 1.0, 10, 67, false, true, 105},
        {"STAGE04.XM", "SCRAP YARD", "clanking machinery, metal hits", 132, Metre::Common, {C, M::Minor}, Harmony::Dark,
         Groove::Industrial, BassLine::Pulse, Figure::Chip, T::Square, T::Strings, T::Square, T::Saw, 1.2, 10, 60, true, false, 106},
        {"STAGE05.XM", "PALE MOON", "an ethereal temple waltz, bells", 92, Metre::Waltz, {A, M::Minor}, Harmony::Calm,
         Groove::Waltz, BassLine::Waltz, Figure::ArpUp, T::Triangle, T::Choir, T::Bell, T::SubBass, 0.8, 8, 69, false, false, 107},
        {"STAGE06.XM", "CARGO DOCK", "a heavy funk groove, brass and organ", 108, Metre::Common, {A, M::Mixolydian}, Harmony::Bright,
         Groove::Funk, BassLine::Funk, Figure::Counter, T::Brass, T::Organ, T::Pluck, T::Saw, 1.0, 10, 57, true, false, 108},
        {"STAGE07.XM", "VEX TOWER", "slick and expensive, dorian glass", 120, Metre::Common, {Bb, M::Dorian}, Harmony::Jazzy,
         Groove::FourFloor, BassLine::Octaves, Figure::ArpUp, T::Pulse, T::Strings, T::ElectricPiano, T::SubBass, 1.0, 10, 58, false, true, 109},
        {"STAGE08.XM", "STONE GARDEN", "calm and patient, marimba in the moss", 86, Metre::Common, {D, M::Major}, Harmony::Calm,
         Groove::Ambient, BassLine::Sustain, Figure::Counter, T::Mallet, T::Choir, T::Bell, T::SubBass, 0.8, 6, 62, false, false, 110},
        {"STAGE09.XM", "COMET LANES", "breakneck racing, saw lead", 168, Metre::Common, {B, M::Major}, Harmony::Bright,
         Groove::Techno, BassLine::Pulse, Figure::ArpUpDown, T::Saw, T::Strings, T::Pluck, T::Saw, 1.2, 10, 59, true, true, 111},
        {"STAGE10.XM", "PIRATE COVE", "a rolling shanty in six-eight", 84, Metre::Compound, {G, M::Minor}, Harmony::Dark,
         Groove::Shuffle, BassLine::Shuffle, Figure::ArpBroken, T::Organ, T::Strings, T::Pluck, T::Saw, 1.0, 8, 67, false, false, 112},
        {"STAGE11.XM", "HOLO STUDIO", "a showbiz number, walking bass and brass", 136, Metre::Common, {C, M::Major}, Harmony::Jazzy,
         Groove::Rock, BassLine::Walking, Figure::Counter, T::Brass, T::Organ, T::Strings, T::SubBass, 1.1, 10, 60, true, false, 113},
        {"SELECT.XM", "CHOOSE YOUR FIGHTER", "eager and bouncing, chip arpeggios", 132, Metre::Common, {F, M::Mixolydian}, Harmony::Bright,
         Groove::Breakbeat, BassLine::Octaves, Figure::Chip, T::Square, T::Strings, T::Square, T::SubBass, 1.1, 10, 65, false, true, 114},
        {"DRAW.XM", "NO WINNER", "undecided, suspended dorian", 88, Metre::Common, {B, M::Dorian}, Harmony::Calm,
         Groove::HalfTime, BassLine::Sustain, Figure::ArpUpDown, T::Triangle, T::Choir, T::ElectricPiano, T::SubBass, 0.8, 8, 59, false, false, 115},
        {"DEFEAT.XM", "DEFEAT", "slow and sorrowful, strings and bells", 72, Metre::Common, {F, M::Minor}, Harmony::Dark,
         Groove::Ambient, BassLine::Sustain, Figure::Counter, T::Strings, T::Organ, T::Bell, T::SubBass, 0.7, 6, 65, false, false, 116},
        {"VICTORY.XM", "VICTORY", "triumphant fanfare rock", 128, Metre::Common, {Bb, M::Major}, Harmony::Bright,
         Groove::Rock, BassLine::Octaves, Figure::ArpUp, T::Brass, T::Strings, T::Pluck, T::Saw, 1.2, 10, 58, true, true, 117},
        {"CREDITS.XM", "ROLL CREDITS", "warm and nostalgic, electric piano", 100, Metre::Common, {G, M::Major}, Harmony::Jazzy,
         Groove::HalfTime, BassLine::Walking, Figure::Counter, T::ElectricPiano, T::Strings, T::Organ, T::SubBass, 0.9, 10, 67, false, false, 118},
        {"VERSUS.XM", "FACE TO FACE", "tense and pulsing, harmonic minor", 140, Metre::Common, {Db, M::HarmonicMinor}, Harmony::Tense,
         Groove::Techno, BassLine::Pulse, Figure::ArpUpDown, T::Saw, T::Strings, T::Pluck, T::Saw, 1.1, 10, 61, true, true, 119},
        {"STAGE12.XM", "JELLY SEAS", "warm and wobbly, a six-eight sway", 70, Metre::Compound, {E, M::Major}, Harmony::Calm,
         Groove::Shuffle, BassLine::Shuffle, Figure::ArpUpDown, T::Triangle, T::Choir, T::Mallet, T::SubBass, 0.9, 8, 64, true, false, 120},
        {"STAGE13.XM", "DATA CORE", "cold techno, pulse lead and arpeggios", 138, Metre::Common, {A, M::Minor}, Harmony::Dark,
         Groove::Techno, BassLine::Pulse, Figure::ArpUp, T::Pulse, T::Strings, T::Square, T::Saw, 1.2, 10, 57, false, true, 121},
        {"STAGE14.XM", "ICE THRONE", "a cold, majestic waltz", 104, Metre::Waltz, {D, M::HarmonicMinor}, Harmony::Tense,
         Groove::Waltz, BassLine::Waltz, Figure::ArpUp, T::Bell, T::Strings, T::Mallet, T::SubBass, 1.0, 8, 62, false, false, 122},
        {"STAGE15.XM", "GEM MINES", "driving toms deep underground", 126, Metre::Common, {Gb, M::Dorian}, Harmony::Dark,
         Groove::Tribal, BassLine::Eighths, Figure::ArpBroken, T::Square, T::Organ, T::Mallet, T::Saw, 1.0, 10, 66, false, false, 123},
        {"STAGE18.XM", "SECURITY DECK", "a stern march, snare rudiments", 116, Metre::Common, {G, M::Minor}, Harmony::Dark,
         Groove::March, BassLine::March, Figure::Counter, T::Brass, T::Strings, T::Strings, T::Saw, 1.0, 10, 55, false, false, 124},
        {"STAGE16.XM", "STAR OPERA", "a grand waltz, a choir sings", 96, Metre::Waltz, {Eb, M::Major}, Harmony::Bright,
         Groove::Waltz, BassLine::Waltz, Figure::Counter, T::Choir, T::Strings, T::Bell, T::SubBass, 1.0, 10, 63, false, false, 125},
        {"STAGE17.XM", "GHOST RING", "haunted half-time, trembling triangle", 110, Metre::Common, {Db, M::Minor}, Harmony::Tense,
         Groove::HalfTime, BassLine::Arpeggio, Figure::ArpUpDown, T::Triangle, T::Choir, T::Bell, T::SubBass, 0.8, 8, 61, true, false, 126},
        {"STORY.XM", "THE VORTEX", "mysterious and drifting, lydian bells", 80, Metre::Common, {D, M::Lydian}, Harmony::Calm,
         Groove::Ambient, BassLine::Sustain, Figure::ArpUpDown, T::Pulse, T::Choir, T::Bell, T::SubBass, 0.6, 6, 62, false, false, 127},
        {"STAGE19.XM", "THE CORE", "the final fight, fast and fierce", 156, Metre::Common, {Bb, M::HarmonicMinor}, Harmony::Tense,
         Groove::Breakbeat, BassLine::Pulse, Figure::Chip, T::Saw, T::Strings, T::Square, T::Saw, 1.3, 10, 58, true, true, 129},
    };
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The order of rows is not that of the file numbers: STAGE18 stands before STAGE16, and
    // STAGE12 follows VERSUS. Tempos compare only within a metre: eight bars at 84 in six-eight
    // are 16 dotted quarters, about 11.4 seconds, while eight at 86 in 4/4 are 32 beats, about
    // 22.3.
    return plans;
}

// Stops at the first plan that fails, leaving the tracks before it in `out` and the message as
// Compose set it, so after false the pack holds only part of the music.
bool AddMusic(PackOutput& out, std::string& error) {
    for (const TrackPlan& plan : MusicPlans()) {
        // A fresh track for each plan, so no melody note or part of a song carries over from the
        // one before.
        ComposedTrack track;
        if (!Compose(plan, track, error)) return false;
        // Only the song goes into the pack; the melody and the two durations are dropped with the
        // track. TITLE.XM is stored as MUSIQUE/TITLE.XM. A file name used by two plans would keep
        // just the later track, because Add replaces what a path held.
        out.Add(std::string("MUSIQUE/") + plan.file, XmFileBytes(track.song));
    }
    return true;
}

} // namespace z3::content
