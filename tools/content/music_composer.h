#pragma once
// The composer: from a track's plan (tempo, metre, key, harmony, groove, instruments) to a whole
// extended module. The song is an intro played once and a loop of eight-bar sections (verse,
// chorus, bridge) that returns to its start through a position jump; the harmony changes every
// bar, the melody grows from a motif that each section varies, and the arrangement thins and
// fills from section to section.
#include "content/instrument_synth.h"
#include "content/music_theory.h"
#include "content/xm_writer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace z3::content {

enum class Metre { Common, Waltz, Compound }; // 4/4, 3/4, 6/8
enum class Harmony { Bright, Dark, Tense, Calm, Jazzy };
enum class Groove { Ambient, Rock, FourFloor, Breakbeat, HalfTime, March, Waltz, Shuffle, Techno, Funk, Tribal, Industrial };
enum class BassLine { Sustain, Eighths, Octaves, Walking, Funk, Pulse, Waltz, Shuffle, March, Arpeggio };
enum class Figure { ArpUp, ArpUpDown, ArpBroken, Chip, Counter };

struct TrackPlan {
    const char* file;  // "TITLE.XM"
    const char* title; // as the music table lists it
    const char* mood;  // a few words for content/README.md
    int tempo;         // beats a minute (a dotted quarter in 6/8)
    Metre metre;
    Key key;
    Harmony harmony;
    Groove groove;
    BassLine bass;
    Figure figure;
    ToneShape lead, pad, figureTone, bassTone;
    double brightness; // of the lead and the pads
    int channels;      // 6, 8 or 10
    int leadBase;      // MIDI pitch at or below the melody's tonic
    bool slides;       // the lead slides up into its leaps
    bool shortIntro;   // a two-bar intro, cut short by a pattern break
    std::uint32_t seed;
};

struct MelodyNote {
    int row;    // from the start of the song
    int length; // rows
    int pitch;  // MIDI
};

struct ComposedTrack {
    XmSong song;
    std::vector<MelodyNote> melody; // the lead's notes, in order
    double introSeconds = 0;
    double loopSeconds = 0;
};

// false, with the track and the sound named in `error`, when an instrument cannot be made.
bool Compose(const TrackPlan& plan, ComposedTrack& track, std::string& error);

} // namespace z3::content
