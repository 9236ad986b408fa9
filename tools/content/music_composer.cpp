#include "content/music_composer.h"

#include "content/synth_kit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>

namespace z3::content {

namespace {

// What a channel plays. Layouts leave some out; their notes then go to a neighbour or nowhere.
enum Role : int { kHat, kKick, kSnare, kPerc, kBass, kLead, kEcho, kPadA, kPadB, kFigure, kRoleCount };

// The game spreads channels evenly from left to right: kick, bass and lead sit in the middle,
// the lighter parts at the sides.
const std::vector<Role>& Layout(int channels) {
    static const std::vector<Role> six = {kPadA, kLead, kKick, kBass, kFigure, kPadB};
    static const std::vector<Role> eight = {kHat, kPadA, kLead, kKick, kBass, kSnare, kFigure, kPadB};
    static const std::vector<Role> ten = {kHat, kPadA, kFigure, kLead, kKick, kBass, kSnare, kEcho, kPadB, kPerc};
    return channels <= 6 ? six : channels <= 8 ? eight : ten;
}

constexpr double kMixLevel = 0.75;

// Instrument numbers of every module.
enum Instrument : std::uint8_t {
    kLeadIns = 1, kPadIns, kBassIns, kFigureIns, kKickIns, kSnareIns, kHatIns, kOpenHatIns, kCrashIns, kTomIns, kExtraIns, kBridgeIns
};

enum class Part { Intro, Verse, Chorus, Bridge };

struct Section {
    Part part;
    int firstBar;
    int bars;
    int occurrence; // 0 the first time this part comes, 1 the second, ...
    int energy;     // 0 sparse .. 3 everything
    std::vector<int> chords; // a scale step per bar
};

struct ThemeNote {
    int row;    // within the section
    int length;
    int degree; // scale step from the melody's tonic
};

struct Hit {
    int row;
    int length;
};

// One bar's rhythm cells: (onset, length) in rows.
using Cell = std::vector<Hit>;

const std::vector<Cell>& Rhythms(Metre metre) {
    static const std::vector<Cell> common = {
        {{0, 4}, {4, 4}, {8, 4}, {12, 4}},
        {{0, 6}, {6, 2}, {8, 8}},
        {{0, 2}, {2, 2}, {4, 4}, {8, 2}, {10, 2}, {12, 4}},
        {{0, 3}, {3, 3}, {6, 2}, {8, 8}},
        {{0, 8}, {8, 4}, {12, 4}},
        {{0, 4}, {4, 2}, {6, 6}, {12, 4}},
        {{0, 2}, {2, 2}, {4, 2}, {6, 2}, {8, 8}},
        {{2, 2}, {4, 4}, {8, 4}, {12, 4}},
        {{0, 3}, {3, 1}, {4, 4}, {8, 3}, {11, 1}, {12, 4}},
        {{0, 4}, {4, 4}, {8, 2}, {10, 6}},
    };
    static const std::vector<Cell> waltz = {
        {{0, 4}, {4, 4}, {8, 4}},
        {{0, 8}, {8, 4}},
        {{0, 6}, {6, 2}, {8, 4}},
        {{0, 4}, {4, 2}, {6, 2}, {8, 4}},
        {{0, 2}, {2, 2}, {4, 4}, {8, 4}},
    };
    static const std::vector<Cell> compound = {
        {{0, 6}, {6, 6}},
        {{0, 4}, {4, 2}, {6, 4}, {10, 2}},
        {{0, 2}, {2, 2}, {4, 2}, {6, 6}},
        {{0, 6}, {6, 2}, {8, 2}, {10, 2}},
        {{0, 4}, {4, 2}, {6, 6}},
    };
    return metre == Metre::Common ? common : metre == Metre::Waltz ? waltz : compound;
}

// The cadence bars: a few notes and a long one.
const std::vector<Cell>& Cadences(Metre metre) {
    static const std::vector<Cell> common = {{{0, 4}, {4, 12}}, {{0, 2}, {2, 2}, {4, 12}}, {{0, 16}}, {{0, 6}, {6, 10}}};
    static const std::vector<Cell> twelve = {{{0, 4}, {4, 8}}, {{0, 12}}, {{0, 2}, {2, 2}, {4, 8}}};
    return metre == Metre::Common ? common : twelve;
}

// Four-chord progressions (scale steps), one chord a bar, by the colour of the harmony.
const std::vector<std::array<int, 4>>& Progressions(Harmony harmony) {
    static const std::vector<std::array<int, 4>> bright = {{0, 4, 5, 3}, {0, 5, 3, 4}, {3, 0, 4, 5}, {5, 3, 0, 4}, {0, 3, 5, 4}, {0, 2, 3, 4}, {3, 4, 2, 5}, {0, 3, 1, 4}};
    static const std::vector<std::array<int, 4>> dark = {{0, 5, 2, 6}, {0, 3, 4, 0}, {0, 6, 5, 6}, {0, 3, 6, 2}, {5, 6, 0, 0}, {0, 5, 3, 4}, {3, 4, 0, 5}, {5, 3, 0, 6}};
    static const std::vector<std::array<int, 4>> tense = {{0, 1, 0, 6}, {0, 5, 1, 4}, {0, 3, 1, 4}, {5, 4, 0, 1}, {0, 6, 5, 4}, {3, 1, 4, 0}};
    static const std::vector<std::array<int, 4>> calm = {{0, 3, 0, 4}, {0, 5, 3, 0}, {3, 0, 5, 4}, {0, 2, 5, 3}, {5, 3, 4, 0}, {0, 4, 3, 3}};
    static const std::vector<std::array<int, 4>> jazzy = {{1, 4, 0, 5}, {0, 5, 1, 4}, {3, 2, 1, 0}, {0, 3, 6, 2}, {2, 5, 1, 4}, {3, 4, 2, 5}};
    switch (harmony) {
    case Harmony::Bright: return bright;
    case Harmony::Dark: return dark;
    case Harmony::Tense: return tense;
    case Harmony::Calm: return calm;
    case Harmony::Jazzy: return jazzy;
    }
    return bright;
}

// A drum groove: one character a step ('X' accent, 'x' normal, 'g' ghost, '.' rest).
struct Groove16 {
    const char* kick;
    const char* snare;
    const char* hat;
    const char* open;  // open hi-hat, over the closed one
    const char* extra; // the groove's own colour: clap, shaker, tom, rim, metal or timpani
    DrumKind extraKind;
};

Groove16 GrooveOf(Groove g) {
    switch (g) {
    case Groove::Ambient: return {"X...............", "................", "..x...x...x...x.", "................", "......x.......x.", DrumKind::Rim};
    case Groove::Rock: return {"X.......x.x.....", "....X.......X...", "x.x.x.x.x.x.x.x.", "..............o.", "................", DrumKind::Clap};
    case Groove::FourFloor: return {"X...X...X...X...", "................", "x.x.x.x.x.x.x.x.", "..o...o...o...o.", "....X.......X...", DrumKind::Clap};
    case Groove::Breakbeat: return {"X.....x...x.....", "....X..g.g..X..g", "x.x.x.x.x.x.xxx.", "................", "................", DrumKind::Clap};
    case Groove::HalfTime: return {"X.....x...x.....", "........X.......", "x.x.x.x.x.x.x.x.", "......o.........", "................", DrumKind::Clap};
    case Groove::March: return {"X.......X.......", "X.gg..g.X.gg.gxg", "................", "................", "x.......x.......", DrumKind::Timpani};
    case Groove::Waltz: return {"X...........", "....x...x...", "x.x.x.x.x.x.", "............", "............", DrumKind::Shaker};
    case Groove::Shuffle: return {"X.........x.", "......X.....", "x.x.x.x.x.x.", "....o.......", "XggxggXggxgg", DrumKind::Shaker};
    case Groove::Techno: return {"X...X...X...X...", "....x.......x...", "xxxxxxxxxxxxxxxx", "..o...o...o...o.", "................", DrumKind::Clap};
    case Groove::Funk: return {"X..x..x...x..x..", "....X..g.g..X..g", "x.x.x.x.x.x.x.x.", "......o.........", "................", DrumKind::Clap};
    case Groove::Tribal: return {"X.....x...x.....", "................", "................", "................", "x..x..x.x..x.x..", DrumKind::Tom};
    case Groove::Industrial: return {"X...x..x.X..x...", "....X.......X..x", "x.x.x.x.x.x.x.x.", "................", "..x.......x.....", DrumKind::Metal};
    }
    return {"X...............", "................", "................", "................", "................", DrumKind::Rim};
}

struct Grid {
    int channels = 0;
    int rows = 0;
    std::vector<XmCellData> cells;
    XmCellData& at(int row, int channel) { return cells[std::size_t(row) * std::size_t(channels) + std::size_t(channel)]; }
};

class Composer {
public:
    explicit Composer(const TrackPlan& plan) : plan_(plan), dice_(plan.seed * 7919u + 17u) {
        rowsPerBar_ = plan.metre == Metre::Common ? 16 : 12;
        beatRows_ = plan.metre == Metre::Compound ? 6 : 4;
        const std::vector<Role>& layout = Layout(plan.channels);
        channelOf_.fill(-1);
        for (std::size_t c = 0; c < layout.size(); ++c) channelOf_[layout[c]] = int(c);
        channels_ = int(layout.size());
    }

    bool Compose(ComposedTrack& track, std::string& error);

private:
    int Pick(int n) { return int((dice_.Next() * 0.5 + 0.5) * n) % std::max(n, 1); }
    bool Chance(double p) { return dice_.Next() * 0.5 + 0.5 < p; }
    double RowSeconds() const { return 60.0 / (plan_.tempo * beatRows_); }
    int Bpm() const { return plan_.tempo * beatRows_ / 4; }

    void PlanSections();
    std::vector<ThemeNote> MakeTheme(Part part, const std::vector<int>& chords);
    std::vector<ThemeNote> Vary(const std::vector<ThemeNote>& theme, int occurrence, const std::vector<int>& chords);
    void WriteLead(const Section& s, const std::vector<ThemeNote>& notes, std::uint8_t instrument);
    void WriteEcho(const Section& s);
    void WriteBass(const Section& s);
    void WritePads(const Section& s);
    void WriteFigure(const Section& s);
    void WriteDrums(const Section& s);
    bool Instruments(std::vector<XmInstrumentData>& list, std::string& error) const;

    int Channel(Role role) const { return channelOf_[role]; }
    // The first channel present among the roles.
    int ChannelFor(std::initializer_list<Role> roles) const {
        for (Role r : roles)
            if (channelOf_[r] >= 0) return channelOf_[r];
        return -1;
    }
    void Note(int channel, int row, int pitch, std::uint8_t instrument, int volume, std::uint8_t effect = 0, std::uint8_t parameter = 0);
    void KeyOff(int channel, int row);
    // An effect on a cell whose effect column is free; false when it is taken.
    bool Effect(int channel, int row, std::uint8_t effect, std::uint8_t parameter);
    // An effect that concerns the whole song (jump, break): any channel with a free column.
    void SongEffect(int row, std::uint8_t effect, std::uint8_t parameter);
    int Volume(double base, int energy) const;

    const TrackPlan& plan_;
    Noise dice_;
    int rowsPerBar_ = 16, beatRows_ = 4, channels_ = 8;
    std::array<int, kRoleCount> channelOf_{};
    int introBars_ = 4;
    std::vector<Section> sections_; // the intro first
    std::map<Part, std::vector<ThemeNote>> themes_;
    Grid grid_;
    std::vector<MelodyNote> melody_;
    std::array<int, 2> padVoice_ = {64, 68};
};

int Composer::Volume(double base, int energy) const {
    static constexpr double kEnergy[4] = {0.7, 0.85, 1.0, 1.08};
    return std::clamp(int(std::lround(base * kEnergy[std::clamp(energy, 0, 3)])), 1, 64);
}

void Composer::Note(int channel, int row, int pitch, std::uint8_t instrument, int volume, std::uint8_t effect, std::uint8_t parameter) {
    if (channel < 0 || row < 0 || row >= grid_.rows) return;
    XmCellData& c = grid_.at(row, channel);
    c.note = static_cast<std::uint8_t>(XmNote(pitch));
    c.instrument = instrument;
    // The parts' levels are written as if each played alone; together they are brought down so
    // that ten channels at their loudest do not clip the mixer.
    c.volume = static_cast<std::uint8_t>(0x10 + std::clamp(int(std::lround(volume * kMixLevel)), 0, 64));
    c.effect = effect;
    c.parameter = parameter;
}

void Composer::KeyOff(int channel, int row) {
    if (channel < 0 || row < 0 || row >= grid_.rows) return;
    XmCellData& c = grid_.at(row, channel);
    if (c.note) return; // a new note ends the old one anyway
    c.note = kXmKeyOff;
}

bool Composer::Effect(int channel, int row, std::uint8_t effect, std::uint8_t parameter) {
    if (channel < 0 || row < 0 || row >= grid_.rows) return false;
    XmCellData& c = grid_.at(row, channel);
    if (c.effect || c.parameter) return false;
    c.effect = effect;
    c.parameter = parameter;
    return true;
}

void Composer::SongEffect(int row, std::uint8_t effect, std::uint8_t parameter) {
    for (int c = channels_ - 1; c >= 0; --c)
        if (Effect(c, row, effect, parameter)) return;
    // Every column taken: the song effect matters more than a flourish.
    XmCellData& c = grid_.at(row, channels_ - 1);
    c.effect = effect;
    c.parameter = parameter;
}

void Composer::PlanSections() {
    // Enough eight-bar sections for a loop of at least 62 seconds.
    const double sectionSeconds = 8 * rowsPerBar_ * RowSeconds();
    const int count = std::max(3, int(std::ceil(62.0 / sectionSeconds)));
    static const std::vector<std::vector<Part>> forms = {
        {Part::Verse, Part::Chorus, Part::Verse},
        {Part::Verse, Part::Chorus, Part::Bridge, Part::Chorus},
        {Part::Verse, Part::Chorus, Part::Verse, Part::Bridge, Part::Chorus},
        {Part::Verse, Part::Chorus, Part::Verse, Part::Chorus, Part::Bridge, Part::Chorus},
        {Part::Verse, Part::Chorus, Part::Verse, Part::Bridge, Part::Chorus, Part::Verse, Part::Chorus},
    };
    std::vector<Part> form = forms[std::size_t(std::min(count, 7) - 3)];
    while (int(form.size()) < count) {
        form.push_back(Part::Verse);
        form.push_back(Part::Chorus);
    }

    // A progression for each part, no two alike.
    const auto& pool = Progressions(plan_.harmony);
    std::map<Part, std::array<int, 4>> progression;
    std::vector<int> used;
    for (Part p : {Part::Verse, Part::Chorus, Part::Bridge}) {
        int k = Pick(int(pool.size()));
        while (std::find(used.begin(), used.end(), k) != used.end()) k = (k + 1) % int(pool.size());
        used.push_back(k);
        progression[p] = pool[std::size_t(k)];
    }
    auto eightBars = [&](Part p) {
        const auto& q = progression[p];
        std::vector<int> chords = {q[0], q[1], q[2], q[3], q[0], q[1], q[2], q[3]};
        // The second half closes: onto the tonic for a verse or a chorus, onto the fifth for the bridge.
        if (p == Part::Bridge) chords[7] = 4;
        else if (q[3] != 4) chords[7] = q[2] == 4 ? 0 : 4;
        return chords;
    };

    introBars_ = plan_.shortIntro ? 2 : 4;
    Section intro{Part::Intro, 0, introBars_, 0, 0, {}};
    for (int b = 0; b < introBars_; ++b) intro.chords.push_back(progression[Part::Verse][std::size_t(b)]);
    sections_.push_back(intro);
    int bar = 4; // the intro's pattern is four bars long even when a break cuts it short
    std::map<Part, int> seen;
    for (std::size_t i = 0; i < form.size(); ++i) {
        const Part p = form[i];
        const int energy = p == Part::Bridge ? 0 : p == Part::Verse ? 1 : (i + 1 == form.size() ? 3 : 2);
        sections_.push_back({p, bar, 8, seen[p]++, energy, eightBars(p)});
        bar += 8;
    }
    // The loop's last bar leads back to its first chord.
    sections_.back().chords.back() = sections_[1].chords.front() == 4 ? 0 : 4;
    grid_.channels = channels_;
    grid_.rows = bar * rowsPerBar_;
    grid_.cells.assign(std::size_t(grid_.rows) * std::size_t(channels_), XmCellData{});
}

// A theme of eight bars: a motif, its answer, the motif again and a half close; then the motif,
// its answer, a contrasting bar and the full close. The pitches follow the chords: strong beats
// land on chord tones, the motif's shape is kept as it moves.
std::vector<ThemeNote> Composer::MakeTheme(Part part, const std::vector<int>& chords) {
    const auto& rhythms = Rhythms(plan_.metre);
    const auto& cadences = Cadences(plan_.metre);
    const int n = int(rhythms.size());
    // A chorus sings higher and in longer notes, a bridge longer still.
    int motif = Pick(n), answer = Pick(n), contrast = Pick(n);
    if (part != Part::Verse) {
        const int longest = plan_.metre == Metre::Common ? 4 : plan_.metre == Metre::Waltz ? 1 : 0;
        motif = Chance(0.5) ? longest : motif;
    }
    if (answer == motif) answer = (answer + 1) % n;
    if (contrast == motif || contrast == answer) contrast = (contrast + 2) % n;
    const int half = Pick(int(cadences.size())), close = Pick(int(cadences.size()));
    const int lo = part == Part::Chorus ? 2 : 0, hi = part == Part::Chorus ? 11 : 9;

    auto contour = [&](std::size_t notes) {
        std::vector<int> steps;
        static const int choices[] = {1, -1, 2, -2, 1, -1, 3, -3, 0, 4, -2, 1};
        for (std::size_t i = 0; i + 1 < notes; ++i) steps.push_back(choices[Pick(12)]);
        return steps;
    };
    const Cell& motifCell = rhythms[std::size_t(motif)];
    const std::vector<int> motifSteps = contour(motifCell.size());
    std::vector<int> answerSteps = motifSteps; // the answer echoes the motif's shape, turned round
    for (int& s : answerSteps) s = -s;
    const std::vector<int> contrastSteps = contour(rhythms[std::size_t(contrast)].size());

    struct BarPlan {
        const Cell* cell;
        const std::vector<int>* steps;
        int close; // 0 none, 1 half close, 2 full close
    };
    const std::vector<int> none;
    const BarPlan bars[8] = {
        {&motifCell, &motifSteps, 0}, {&rhythms[std::size_t(answer)], &answerSteps, 0}, {&motifCell, &motifSteps, 0},
        {&cadences[std::size_t(half)], &none, 1}, {&motifCell, &motifSteps, 0}, {&rhythms[std::size_t(answer)], &answerSteps, 0},
        {&rhythms[std::size_t(contrast)], &contrastSteps, 0}, {&cadences[std::size_t(close)], &none, 2},
    };
    std::vector<ThemeNote> theme;
    int degree = part == Part::Chorus ? 4 : 2;
    const bool seventh = plan_.harmony == Harmony::Jazzy;
    for (int b = 0; b < 8; ++b) {
        const BarPlan& plan = bars[b];
        const int root = chords[std::size_t(b)];
        for (std::size_t i = 0; i < plan.cell->size(); ++i) {
            const Hit& hit = (*plan.cell)[i];
            const int before = degree;
            int step = 0;
            if (i == 0) {
                // Each bar starts on a chord tone near where the melody is.
                degree = NearestChordTone(degree + (b % 2 == 0 ? 1 : -1), root, seventh);
            } else if (i - 1 < plan.steps->size()) {
                step = (*plan.steps)[i - 1];
                degree += step;
            } else {
                step = plan.close ? -1 : 1;
                degree += step;
            }
            if (degree > hi) degree -= 3, step = -1;
            if (degree < lo) degree += 3, step = 1;
            const bool strong = hit.row % beatRows_ == 0;
            if (strong) {
                degree = NearestChordTone(degree, root, seventh);
                // A step the motif takes stays a step: the chord tone lies the way it was going.
                if (degree == before && step != 0) degree = NextChordTone(before, root, seventh, step);
            }
            const bool last = i + 1 == plan.cell->size();
            if (last && plan.close == 1) degree = NearestChordTone(Chance(0.5) ? 4 : 1, root, seventh);
            if (last && plan.close == 2) degree = NearestChordTone(Chance(0.5) ? 0 : 7, root, seventh);
            theme.push_back({b * rowsPerBar_ + hit.row, hit.length, degree});
        }
    }
    return theme;
}

// The same theme when its part comes back: first with ornaments (long notes broken by a
// neighbour), later with its second half raised a third.
std::vector<ThemeNote> Composer::Vary(const std::vector<ThemeNote>& theme, int occurrence, const std::vector<int>& chords) {
    if (occurrence == 0) return theme;
    std::vector<ThemeNote> out;
    const bool seventh = plan_.harmony == Harmony::Jazzy;
    for (std::size_t i = 0; i < theme.size(); ++i) {
        ThemeNote n = theme[i];
        const int bar = n.row / rowsPerBar_;
        if (occurrence >= 2 && bar >= 4) {
            n.degree += 2;
            if (n.row % beatRows_ == 0) n.degree = NearestChordTone(n.degree, chords[std::size_t(bar)], seventh);
        }
        const bool lastNote = i + 1 == theme.size();
        if (n.length >= 4 && !lastNote && Chance(0.45)) {
            // Break a long note: the note, then a step toward the next one.
            const int next = theme[i + 1].degree + (occurrence >= 2 && theme[i + 1].row / rowsPerBar_ >= 4 ? 2 : 0);
            const int toward = next > n.degree ? n.degree + 1 : next < n.degree ? n.degree - 1 : n.degree + 1;
            const int first = n.length - 2;
            out.push_back({n.row, first, n.degree});
            out.push_back({n.row + first, 2, toward});
            continue;
        }
        out.push_back(n);
    }
    return out;
}

void Composer::WriteLead(const Section& s, const std::vector<ThemeNote>& notes, std::uint8_t instrument) {
    const int channel = Channel(kLead);
    const int base = s.firstBar * rowsPerBar_;
    const bool bell = instrument == kBridgeIns;
    const std::uint8_t vibrato = static_cast<std::uint8_t>(0x40 + (plan_.tempo > 130 ? 0x10 : 0) + 3);
    int previousPitch = -1, previousEnd = -1;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const ThemeNote& n = notes[i];
        const int row = base + n.row;
        const int pitch = plan_.key.Pitch(n.degree, plan_.leadBase);
        // The phrase swells toward its middle and the downbeats lean.
        const int bar = n.row / rowsPerBar_;
        const double arch = 1.0 + 0.08 * std::sin(3.14159 * (bar % 4 + 0.5) / 4.0);
        const int volume = Volume(42 * arch + (n.row % rowsPerBar_ == 0 ? 3 : 0), s.energy);
        const bool slide = plan_.slides && !bell && previousEnd == row && pitch - previousPitch >= 3 && Chance(0.5);
        if (slide) {
            // Glide up from the note before instead of striking the new one.
            Note(channel, row, pitch, instrument, volume, 3, 0x10);
            Effect(channel, row + 1, 3, 0x00);
        } else {
            Note(channel, row, pitch, instrument, volume);
        }
        melody_.push_back({row, n.length, pitch});
        const int end = row + n.length;
        const bool rest = i + 1 == notes.size() || base + notes[i + 1].row > end;
        if (!bell && n.length >= 6) {
            // Long notes open into a vibrato; the last one of a phrase also fades.
            const bool fading = rest && n.length >= 10;
            for (int r = row + 2; r < end - 1; ++r) {
                const bool tail = fading && r >= end - 5;
                Effect(channel, r, tail ? 6 : 4, tail ? 0x02 : (r == row + 2 ? vibrato : 0x00));
            }
        }
        if (rest && !bell) KeyOff(channel, end - (n.length > 2 ? 1 : 0));
        previousPitch = pitch;
        previousEnd = end;
    }
}

// The lead again, a dotted eighth later and softer, on the other side of the stereo picture.
void Composer::WriteEcho(const Section& s) {
    const int from = Channel(kLead), to = Channel(kEcho);
    if (from < 0 || to < 0) return;
    const int delay = plan_.metre == Metre::Compound ? 4 : 3;
    const int first = s.firstBar * rowsPerBar_, last = (s.firstBar + s.bars) * rowsPerBar_;
    for (int row = first; row < last; ++row) {
        const XmCellData source = grid_.at(row, from);
        if (!source.note || row + delay >= last) continue;
        XmCellData& c = grid_.at(row + delay, to);
        c.note = source.note;
        c.instrument = source.instrument;
        if (source.volume >= 0x10 && source.volume <= 0x50) c.volume = static_cast<std::uint8_t>(0x10 + (source.volume - 0x10) / 2);
    }
}

void Composer::WriteBass(const Section& s) {
    const int channel = Channel(kBass);
    const bool seventh = plan_.harmony == Harmony::Jazzy;
    for (int b = 0; b < s.bars; ++b) {
        const int root = s.chords[std::size_t(b)];
        const int nextRoot = b + 1 < s.bars ? s.chords[std::size_t(b + 1)] : root;
        const int row = (s.firstBar + b) * rowsPerBar_;
        auto pitch = [&](int step) {
            int p = plan_.key.Pitch(step, 36);
            while (p > 52) p -= 12;
            while (p < 31) p += 12;
            return p;
        };
        const int r = pitch(root), fifth = pitch(root + 4), octave = r + 12 <= 60 ? r + 12 : r;
        const int third = pitch(root + 2), seventhTone = pitch(root + 6);
        const int approach = pitch(nextRoot) + (pitch(nextRoot) > r ? -1 : 1);
        const int v = Volume(46, s.energy);
        struct B { int at, length, pitch, volume; };
        std::vector<B> line;
        const BassLine style = s.energy == 0 && s.part != Part::Intro ? BassLine::Sustain : plan_.bass;
        switch (style) {
        case BassLine::Sustain: line = {{0, rowsPerBar_, r, v}}; break;
        case BassLine::Eighths:
            for (int k = 0; k < 8; ++k) line.push_back({k * 2, 2, k == 7 ? approach : (k == 6 ? fifth : r), v - (k % 2) * 6});
            break;
        case BassLine::Octaves:
            for (int k = 0; k < 8; ++k) line.push_back({k * 2, 2, k % 2 ? octave : r, v - (k % 2) * 4});
            break;
        case BassLine::Walking: line = {{0, 4, r, v}, {4, 4, Chance(0.5) ? third : fifth, v - 4}, {8, 4, fifth, v - 2}, {12, 4, approach, v - 4}}; break;
        case BassLine::Funk:
            line = {{0, 3, r, v}, {3, 1, octave, v - 10}, {6, 2, fifth, v - 4}, {8, 2, r, v}, {10, 1, octave, v - 10},
                    {11, 1, seventh ? seventhTone : fifth, v - 8}, {14, 2, approach, v - 6}};
            break;
        case BassLine::Pulse:
            for (int k = 0; k < 16; ++k) line.push_back({k, 1, k % 4 == 2 ? octave : r, k % 4 == 0 ? v : v - 12});
            break;
        case BassLine::Waltz: line = {{0, 4, r, v}, {8, 4, fifth, v - 8}}; break;
        case BassLine::Shuffle: line = {{0, 4, r, v}, {4, 2, fifth, v - 8}, {6, 4, octave, v - 4}, {10, 2, approach, v - 8}}; break;
        case BassLine::March: line = {{0, 3, r, v}, {4, 3, fifth, v - 6}, {8, 3, r, v}, {12, 3, fifth, v - 6}}; break;
        case BassLine::Arpeggio:
            for (int k = 0; k < rowsPerBar_ / 2; ++k) {
                const int tones[4] = {r, fifth, octave, third + 12 <= 60 ? third + 12 : third};
                line.push_back({k * 2, 2, tones[k % 4], v - (k % 2) * 5});
            }
            break;
        }
        for (const B& n : line) {
            if (n.at >= rowsPerBar_) continue;
            Note(channel, row + n.at, n.pitch, kBassIns, n.volume);
            // Short notes are let go before the next one: the line breathes.
            if (n.length <= 3 && style != BassLine::Pulse) KeyOff(channel, row + n.at + n.length - 1);
        }
        // Into a chorus the bass drops away under the fill.
        if (b == s.bars - 1 && (plan_.groove == Groove::Rock || plan_.groove == Groove::Breakbeat || plan_.groove == Groove::Industrial)) {
            for (int k = rowsPerBar_ - 3; k < rowsPerBar_; ++k) Effect(channel, row + k, 2, 0x08);
        }
    }
}

void Composer::WritePads(const Section& s) {
    const int channels[2] = {Channel(kPadA), Channel(kPadB)};
    const bool seventh = plan_.harmony == Harmony::Jazzy;
    for (int b = 0; b < s.bars; ++b) {
        const int root = s.chords[std::size_t(b)];
        const int row = (s.firstBar + b) * rowsPerBar_;
        // Third and fifth (third and seventh in a jazzy harmony): the bass has the root.
        const int steps[2] = {root + 2, root + (seventh ? 6 : 4)};
        int pitches[2];
        for (int v = 0; v < 2; ++v) {
            // The octave nearest to where this voice was: common tones hold, others move by step.
            const int p = plan_.key.Pitch(steps[v], 48);
            int best = p;
            for (int o = -2; o <= 3; ++o)
                if (std::abs(p + 12 * o - padVoice_[std::size_t(v)]) < std::abs(best - padVoice_[std::size_t(v)])) best = p + 12 * o;
            pitches[v] = std::clamp(best, 52, 76);
        }
        if (pitches[0] > pitches[1]) std::swap(pitches[0], pitches[1]);
        for (int v = 0; v < 2; ++v) {
            const bool held = b > 0 && pitches[v] == padVoice_[std::size_t(v)];
            padVoice_[std::size_t(v)] = pitches[v];
            if (held || channels[v] < 0) continue;
            if (s.energy == 0) {
                // In the quiet parts the pads swell in over the bar.
                Note(channels[v], row, pitches[v], kPadIns, 10);
                for (int r = 1; r <= 4; ++r) Effect(channels[v], row + r, 10, 0x10);
            } else {
                Note(channels[v], row, pitches[v], kPadIns, Volume(30, s.energy));
            }
        }
    }
}

void Composer::WriteFigure(const Section& s) {
    const int channel = Channel(kFigure);
    if (channel < 0) return;
    const bool seventh = plan_.harmony == Harmony::Jazzy;
    const bool fast = plan_.groove == Groove::Techno || plan_.groove == Groove::FourFloor || plan_.groove == Groove::Breakbeat;
    const int step = fast && plan_.metre == Metre::Common ? 1 : 2;
    const int v = Volume(s.part == Part::Bridge ? 30 : 24, std::max(s.energy, 1));
    for (int b = 0; b < s.bars; ++b) {
        const int root = s.chords[std::size_t(b)];
        const int row = (s.firstBar + b) * rowsPerBar_;
        std::vector<int> tones;
        for (int octave = 0; octave < 2; ++octave)
            for (int t : ChordSteps(root, seventh)) tones.push_back(plan_.key.Pitch(t + 7 * octave, 60));
        switch (plan_.figure) {
        case Figure::ArpUp:
        case Figure::ArpUpDown:
        case Figure::ArpBroken: {
            const int count = rowsPerBar_ / step;
            const int n = int(tones.size());
            for (int k = 0; k < count; ++k) {
                int index = k % n;
                if (plan_.figure == Figure::ArpUpDown) {
                    const int cycle = 2 * n - 2;
                    const int m = k % cycle;
                    index = m < n ? m : cycle - m;
                } else if (plan_.figure == Figure::ArpBroken) {
                    static const int broken[] = {0, 2, 1, 2, 3, 2, 1, 2};
                    index = broken[k % 8] % n;
                }
                Note(channel, row + k * step, tones[std::size_t(index)], kFigureIns, v - (k % (beatRows_ / step) ? 4 : 0));
            }
            break;
        }
        case Figure::Chip: {
            // One note a beat, turned into its chord by the arpeggio effect.
            const int third = plan_.key.Pitch(root + 2) - plan_.key.Pitch(root);
            const int fifth = plan_.key.Pitch(root + 4) - plan_.key.Pitch(root);
            const auto chord = static_cast<std::uint8_t>((third << 4) | fifth);
            for (int beat = 0; beat < rowsPerBar_ / beatRows_; ++beat) {
                const int at = row + beat * beatRows_;
                Note(channel, at, tones[0] + 12, kFigureIns, v, 0, chord);
                for (int r = 1; r < beatRows_; ++r) Effect(channel, at + r, 0, chord);
            }
            break;
        }
        case Figure::Counter: {
            // Slow chord tones under the melody, moving against it.
            for (int beat = 0; beat < rowsPerBar_; beat += beatRows_ * 2) {
                int leadPitch = 72;
                for (const MelodyNote& m : melody_)
                    if (m.row <= row + beat) leadPitch = m.pitch;
                int best = tones[0];
                for (int t : tones) {
                    const int below = t - 12;
                    for (int p : {t, below})
                        if (p < leadPitch - 2 && std::abs(p - (leadPitch - 5)) < std::abs(best - (leadPitch - 5))) best = p;
                }
                Note(channel, row + beat, best, kFigureIns, v + 4);
            }
            break;
        }
        }
    }
}

// The kick's body is a full-scale sine that lands with the bass, and the kick, the snare, a clap
// and a crash may all strike on one row: these levels leave the busiest mixes (four on the floor
// under a loud chorus) under full scale.
constexpr int kKickLevel = 42;
constexpr double kDrumMix = 0.9;

void Composer::WriteDrums(const Section& s) {
    const Groove16 g = GrooveOf(plan_.groove);
    const int kick = Channel(kKick), snare = ChannelFor({kSnare, kKick}), hat = ChannelFor({kHat, kKick});
    const int perc = ChannelFor({kPerc, kHat, kSnare, kKick});
    const int steps = int(std::string(g.kick).size());
    const int stride = std::max(1, rowsPerBar_ / steps);
    auto level = [](char c, int base) { return c == 'X' ? base + 6 : c == 'g' ? base / 3 : base; };
    auto hit = [&](int channel, int row, int pitch, std::uint8_t instrument, int volume, std::uint8_t effect = 0, std::uint8_t parameter = 0) {
        Note(channel, row, pitch, instrument, std::max(1, int(std::lround(volume * kDrumMix))), effect, parameter);
    };
    for (int b = 0; b < s.bars; ++b) {
        const int row = (s.firstBar + b) * rowsPerBar_;
        const bool fillBar = b == s.bars - 1;
        const int fillFrom = fillBar ? rowsPerBar_ / 2 : rowsPerBar_;
        // A crash marks the start of a section, and every second phrase of the last one; on a
        // shared drum channel the kick written after it wins.
        if (b == 0 && s.part != Part::Intro) hit(perc, row, 60, kCrashIns, Volume(34, s.energy));
        if (s.energy >= 3 && b % 4 == 0 && b > 0) hit(perc, row, 60, kCrashIns, Volume(28, s.energy));
        for (int k = 0; k < steps; ++k) {
            const int at = k * stride;
            if (at >= fillFrom) break;
            const int r = row + at;
            // Lightest first: a louder part on a shared channel takes the cell.
            if (g.hat[k] != '.' && (s.energy >= 1 || s.part == Part::Intro || k % 2 == 0))
                hit(hat, r, 60, kHatIns, Volume(level(g.hat[k], 24) - (k % 2 ? 4 : 0), s.energy));
            if (g.open[k] != '.' && s.energy >= 2) hit(hat, r, 60, kOpenHatIns, Volume(24, s.energy));
            if (g.extra[k] != '.' && (s.energy >= 1 || g.extraKind == DrumKind::Rim || g.extraKind == DrumKind::Shaker)) {
                const int tomPitch = g.extraKind == DrumKind::Tom ? 60 - 5 * (k % 3) : 60;
                hit(perc, r, tomPitch, kExtraIns, Volume(level(g.extra[k], 30), s.energy));
            }
            if (s.energy >= 1 && g.kick[k] != '.') hit(kick, r, 60, kKickIns, Volume(level(g.kick[k], kKickLevel), s.energy));
            if (s.energy >= 1 && g.snare[k] != '.' && (s.energy >= 2 || g.snare[k] != 'g'))
                hit(snare, r, 60, kSnareIns, Volume(level(g.snare[k], 42), s.energy));
            if (s.part == Part::Bridge && s.energy == 0 && k == 0 && b % 2 == 0) hit(kick, r, 60, kKickIns, 30);
        }
        if (!fillBar) continue;
        // The fill: snare sixteenths swelling, a run down the toms, or a roll from one struck note.
        const int kind = Pick(3);
        const int half = rowsPerBar_ / 2;
        hit(kick, row + half, 60, kKickIns, kKickLevel - 4);
        for (int at = half; at < rowsPerBar_; ++at) {
            const int r = row + at;
            const double rise = double(at - half) / half;
            if (kind == 0) {
                hit(snare, r, 60, kSnareIns, int(18 + 34 * rise));
            } else if (kind == 1) {
                if (at % 2 == 0) hit(perc, r, 67 - (at - half) * 2, kTomIns, 44);
                else hit(snare, r, 60, kSnareIns, int(14 + 20 * rise));
            } else {
                // Multi retrigger: every three ticks, two steps louder each time.
                if (at == half) hit(snare, r, 60, kSnareIns, 18, 27, 0xA3);
                else Effect(snare, r, 27, 0xA3);
            }
        }
    }
}

bool Composer::Instruments(std::vector<XmInstrumentData>& list, std::string& error) const {
    const std::uint32_t seed = plan_.seed;
    const double bright = plan_.brightness;
    auto tone = [&](const char* name, ToneShape shape, double brightness) {
        ToneRecipe r;
        r.name = name;
        r.shape = shape;
        r.brightness = brightness;
        r.seed = seed + static_cast<std::uint32_t>(std::string(name).size());
        return r;
    };
    auto add = [&](auto make, const auto& recipe) {
        list.emplace_back();
        return make(recipe, list.back(), error);
    };
    list.clear();
    ToneRecipe lead = tone("lead", plan_.lead, bright);
    lead.attack = 1;
    lead.decay = 14;
    lead.sustain = 50;
    lead.fadeout = 1400;
    lead.vibratoDepth = 3;
    lead.vibratoRate = 36;
    lead.vibratoSweep = 40;
    if (plan_.lead == ToneShape::Pluck || plan_.lead == ToneShape::ElectricPiano || plan_.lead == ToneShape::Mallet || plan_.lead == ToneShape::Bell) {
        lead.percussive = true;
        lead.decay = 10;
        lead.vibratoDepth = 0;
    }
    if (!add(MakeTone, lead)) return false;

    ToneRecipe pad = tone("pad", plan_.pad, bright * 0.8);
    pad.chorus = true;
    pad.sixteenBit = true;
    pad.attack = 14;
    pad.decay = 40;
    pad.sustain = 52;
    pad.fadeout = 500;
    pad.autoPan = true;
    if (!add(MakeTone, pad)) return false;

    ToneRecipe bass = tone("bass", plan_.bassTone, 0.7);
    bass.attack = 0;
    bass.decay = 12;
    bass.sustain = 44;
    bass.fadeout = 2400;
    if (!add(MakeTone, bass)) return false;

    ToneRecipe figure = tone("figure", plan_.figureTone, bright);
    figure.attack = 0;
    figure.percussive = plan_.figure != Figure::Counter && plan_.figure != Figure::Chip;
    figure.decay = plan_.figure == Figure::Counter ? 20 : 6;
    figure.sustain = 44;
    figure.fadeout = 1800;
    if (!add(MakeTone, figure)) return false;

    const double deep = plan_.groove == Groove::Industrial || plan_.groove == Groove::Rock ? 0.9 : 1.0;
    const DrumRecipe drums[] = {
        {"kick", DrumKind::Kick, deep, plan_.groove == Groove::Ambient ? 0.6 : 1.0, seed + 1},
        {"snare", DrumKind::Snare, 1.0, 1.0, seed + 2},
        {"closed hat", DrumKind::ClosedHat, 1.0, 1.0, seed + 3},
        {"open hat", DrumKind::OpenHat, 1.0, 1.0, seed + 4},
        {"crash", DrumKind::Crash, 1.0, 1.0, seed + 5},
        {"tom", DrumKind::Tom, 1.0, 1.0, seed + 6},
        {"colour", GrooveOf(plan_.groove).extraKind, 1.0, 1.0, seed + 7},
    };
    for (const DrumRecipe& d : drums)
        if (!add(MakeDrum, d)) return false;

    ToneRecipe bridge = tone("bridge bell", ToneShape::Bell, bright);
    bridge.percussive = true;
    bridge.decay = 18;
    return add(MakeTone, bridge);
}

bool Composer::Compose(ComposedTrack& track, std::string& error) {
    PlanSections();
    for (const Section& s : sections_) {
        if (s.part != Part::Intro) {
            if (!themes_.count(s.part)) themes_[s.part] = MakeTheme(s.part, s.chords);
            const auto notes = Vary(themes_[s.part], s.occurrence, s.chords);
            WriteLead(s, notes, s.part == Part::Bridge ? kBridgeIns : kLeadIns);
            if (s.energy >= 2 || s.part == Part::Bridge) WriteEcho(s);
        }
        WritePads(s);
        WriteFigure(s);
        WriteBass(s);
        // Every section ends in a fill, the loop's last one too: it leads into the crash where the
        // loop starts again.
        WriteDrums(s);
    }

    // The intro may be two bars: a pattern break ends its pattern halfway.
    if (plan_.shortIntro) SongEffect(introBars_ * rowsPerBar_ - 1, 13, 0x00);
    // The loop closes with a jump back to its first pattern (the restart position says the same).
    SongEffect(grid_.rows - 1, 11, 1);

    track = {};
    XmSong& song = track.song;
    song.name = plan_.title;
    song.channels = static_cast<std::uint16_t>(channels_);
    song.speed = 6;
    song.bpm = static_cast<std::uint16_t>(Bpm());
    song.restart = 1;
    const int patternRows = 4 * rowsPerBar_;
    for (int start = 0; start < grid_.rows; start += patternRows) {
        XmPatternData p;
        p.rows = static_cast<std::uint16_t>(patternRows);
        p.cells.assign(grid_.cells.begin() + long(start) * channels_, grid_.cells.begin() + long(start + patternRows) * channels_);
        // A pattern met before is played again rather than stored twice.
        std::size_t index = song.patterns.size();
        for (std::size_t k = 0; k < song.patterns.size(); ++k) {
            const auto& q = song.patterns[k].cells;
            if (std::equal(q.begin(), q.end(), p.cells.begin(), p.cells.end(), [](const XmCellData& a, const XmCellData& b) {
                    return a.note == b.note && a.instrument == b.instrument && a.volume == b.volume && a.effect == b.effect && a.parameter == b.parameter;
                }))
                index = k;
        }
        if (index == song.patterns.size()) song.patterns.push_back(std::move(p));
        song.order.push_back(static_cast<std::uint8_t>(index));
    }
    if (!Instruments(song.instruments, error)) {
        error = std::string("MUSIQUE/") + plan_.file + ": " + error;
        return false;
    }
    track.melody = melody_;
    track.introSeconds = introBars_ * rowsPerBar_ * RowSeconds();
    track.loopSeconds = (grid_.rows - 4 * rowsPerBar_) * RowSeconds();
    return true;
}

} // namespace

bool Compose(const TrackPlan& plan, ComposedTrack& track, std::string& error) { return Composer(plan).Compose(track, error); }

} // namespace z3::content
