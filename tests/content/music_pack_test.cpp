// The pack's music as the game plays it: every track of the music table is a standard extended
// module of at least six channels, plays at least a minute of audible music before it loops back
// seamlessly, sounds to an independent player (openmpt123) as it sounds to ours, and carries a
// melody of its own.
#include "content/child_process.h"
#include "content/music_tracks.h"
#include "data/memory_file.h"
#include "sound/audio_output.h"
#include "sound/module_player.h"
#include "sound/music_module.h"
#include "sound/sound_system.h"
#include "sound/wave_file_driver.h"
#include "pack_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace z3::content {
namespace {

constexpr std::uint16_t kRate = 44100;
constexpr double kWindow = 0.05; // loudness is measured over 50 ms

// The game's player and mixer on a module held in memory, rendering block by block. The
// instruments `silenced` names are muted by zeroing their sample data, so that their notes still
// take their voices and the song runs exactly as before.
class PlayerRun {
public:
    PlayerRun(const std::vector<std::uint8_t>& bytes, std::uint16_t rate, bool stereo, const std::function<bool(std::size_t)>& silenced = {})
        : stereo_(stereo) {
        registerDrivers();
        setWaveOutputPath((dir_ / "unused.wav").string());
        AudioDeviceRequest request{kWaveFileDevice, std::uint16_t(kFormat16Bit | (stereo ? kFormatStereo : 0)), rate};
        EXPECT_EQ(openAudio(request), 0);
        MemoryFile file;
        file.Assign(bytes, "TRACK.XM");
        EXPECT_EQ(loadModule(file, module_), 0);
        if (!module_) return;
        for (std::size_t i = 0; silenced && i < module_->instruments.size(); ++i) {
            if (!silenced(i)) continue;
            for (ModuleSample& s : module_->instruments[i].samples) std::fill(s.sample.data.begin(), s.sample.data.end(), std::uint8_t(0));
        }
        setGameChannelPanning(*module_);
        openVoices(module_->channels);
        EXPECT_EQ(playModule(), 0);
    }
    ~PlayerRun() {
        if (module_) {
            stopModule();
            closeVoices();
            freeModule(module_);
        }
        closeAudio();
        setWaveOutputPath("");
    }
    PlayerRun(const PlayerRun&) = delete;
    PlayerRun& operator=(const PlayerRun&) = delete;

    const MusicModule* module() const { return module_.get(); }
    // The next `frames` frames, as (left, right) pairs of full scale (mono: both the same).
    const std::vector<std::pair<double, double>>& Next(std::size_t frames) {
        const std::size_t width = stereo_ ? 4 : 2;
        buffer_.resize(frames * width);
        renderAudio(buffer_.data(), buffer_.size());
        frames_.resize(frames);
        for (std::size_t i = 0; i < frames; ++i) {
            const std::uint8_t* f = buffer_.data() + i * width;
            const double l = std::int16_t(f[0] | f[1] << 8) / 32768.0;
            frames_[i] = {l, stereo_ ? std::int16_t(f[2] | f[3] << 8) / 32768.0 : l};
        }
        return frames_;
    }

private:
    test::TempDir dir_;
    bool stereo_;
    std::unique_ptr<MusicModule> module_;
    std::vector<std::uint8_t> buffer_;
    std::vector<std::pair<double, double>> frames_;
};

// One pass of a song through the game's player and mixer.
struct OurRender {
    std::vector<double> loudness; // RMS of each 50 ms window, of full scale (both sides averaged)
    double loopStart = -1;        // seconds at which the restart position was first reached
    double loopEnd = -1;          // seconds at which the song jumped back to it
    int orderAfterLoop = -1;
    int rowAfterLoop = -1;
    double peak = 0;
};

OurRender RenderOurs(const std::vector<std::uint8_t>& bytes, double maxSeconds) {
    OurRender out;
    PlayerRun run(bytes, kRate, true);
    if (!run.module()) return out;
    const int restart = run.module()->restartPosition;
    const std::size_t frames = std::size_t(kRate * kWindow);
    int previousOrder = -1;
    for (std::size_t w = 0; double(w) * kWindow < maxSeconds; ++w) {
        double sum = 0;
        for (const auto& [l, r] : run.Next(frames)) {
            out.peak = std::max({out.peak, std::abs(l), std::abs(r)});
            sum += (l + r) * (l + r) / 4;
        }
        out.loudness.push_back(std::sqrt(sum / double(frames)));
        const ModulePlayer p = modulePlayerState();
        const double now = double(w + 1) * kWindow;
        if (out.loopStart < 0 && p.order == restart) out.loopStart = now;
        if (out.loopStart >= 0 && p.order < previousOrder) {
            out.loopEnd = now;
            out.orderAfterLoop = p.order;
            out.rowAfterLoop = p.row;
            // A few seconds past the seam, to hear how it joins.
            if (maxSeconds > now + 3) maxSeconds = now + 3;
        }
        previousOrder = p.order;
    }
    return out;
}

double Mean(const std::vector<double>& v, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to && i < v.size(); ++i) sum += v[i];
    return to > from ? sum / double(to - from) : 0;
}

double Correlation(const std::vector<double>& a, const std::vector<double>& b, std::size_t lag) {
    const std::size_t n = std::min(a.size() > lag ? a.size() - lag : 0, b.size());
    if (n < 2) return 0;
    double ma = 0, mb = 0;
    for (std::size_t i = 0; i < n; ++i) ma += a[i + lag], mb += b[i];
    ma /= double(n), mb /= double(n);
    double sab = 0, saa = 0, sbb = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = a[i + lag] - ma, y = b[i] - mb;
        sab += x * y, saa += x * x, sbb += y * y;
    }
    return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0;
}

class MusicPack : public PackFixture {
protected:
    // Each track of the music table with its bytes.
    static std::vector<std::pair<std::string, std::vector<std::uint8_t>>> Tracks() {
        std::vector<std::pair<std::string, std::vector<std::uint8_t>>> tracks;
        for (const std::string& name : tables_->musicFileName) {
            auto bytes = Entry("MUSIQUE/" + name);
            EXPECT_TRUE(bytes.has_value()) << name << " is not in the pack";
            if (bytes) tracks.emplace_back(name, std::move(*bytes));
        }
        return tracks;
    }
};

// The cells of a pattern, unpacked the usual way.
std::vector<std::array<std::uint8_t, 5>> Cells(const ModulePattern& p) {
    std::vector<std::array<std::uint8_t, 5>> cells;
    std::size_t i = 0;
    auto next = [&]() -> std::uint8_t { return i < p.packed.size() ? p.packed[i++] : 0; };
    while (i < p.packed.size()) {
        std::array<std::uint8_t, 5> c{};
        const std::uint8_t first = next();
        if (first & 0x80) {
            for (int k = 0; k < 5; ++k)
                if (first & (1 << k)) c[std::size_t(k)] = next();
        } else {
            c = {first, next(), next(), next(), next()};
        }
        cells.push_back(c);
    }
    return cells;
}

TEST_F(MusicPack, EveryTrackIsAStandardModuleWithEnvelopesAndTheCommonEffects) {
    const auto tracks = Tracks();
    ASSERT_EQ(tracks.size(), kMusicTrackCount);
    std::set<std::string> used;
    for (const auto& [name, bytes] : tracks) {
        SCOPED_TRACE(name);
        ASSERT_EQ(std::string(bytes.begin() + 58, bytes.begin() + 60), std::string("\x04\x01", 2)) << "version 0x0104";
        MemoryFile file;
        file.Assign(bytes, name);
        std::unique_ptr<MusicModule> module;
        ASSERT_EQ(loadModule(file, module), 0);
        EXPECT_GE(module->channels, 6);
        EXPECT_LT(module->restartPosition, module->songLength) << "a song that loops";
        bool envelope = false, panningEnvelope = false;
        for (const ModuleInstrument& ins : module->instruments) {
            envelope |= (ins.volumeEnvelope.flags & kEnvelopeOn) && ins.fadeout > 0;
            panningEnvelope |= (ins.panningEnvelope.flags & kEnvelopeOn) != 0;
            for (const ModuleSample& s : ins.samples) {
                if (!s.sample.isLooped()) continue;
                // A seamless loop: the jump from its end back to its start is no bigger than the
                // steps inside it.
                const std::uint32_t width = s.sample.is16Bit() ? 2 : 1;
                auto at = [&](std::uint32_t byte) {
                    return width == 2 ? std::int16_t(s.sample.data[byte] | s.sample.data[byte + 1] << 8) / 256.0 : double(std::int8_t(s.sample.data[byte]));
                };
                double largestStep = 0;
                for (std::uint32_t b = s.sample.loopStart; b + width < s.sample.loopEnd; b += width)
                    largestStep = std::max(largestStep, std::abs(at(b + width) - at(b)));
                EXPECT_LE(std::abs(at(s.sample.loopStart) - at(s.sample.loopEnd - width)), largestStep + 1) << ins.name;
            }
        }
        EXPECT_TRUE(envelope);
        EXPECT_TRUE(panningEnvelope);
        for (const ModulePattern& p : module->patterns) {
            for (const auto& c : Cells(p)) {
                const std::uint8_t effect = c[3], parameter = c[4];
                if (c[0] == 97) used.insert("key off");
                if (c[2] >= 0x10 && c[2] <= 0x50) used.insert("volume column");
                if (effect == 0 && parameter) used.insert("arpeggio");
                if (effect == 1 || effect == 2) used.insert("portamento");
                if (effect == 3) used.insert("tone portamento");
                if (effect == 4 || effect == 6) used.insert("vibrato");
                if (effect == 6 || effect == 10) used.insert("volume slide");
                if (effect == 11) used.insert("position jump");
                if (effect == 13) used.insert("pattern break");
                if (effect == 27) used.insert("multi retrigger");
            }
        }
        freeModule(module);
    }
    EXPECT_EQ(used, (std::set<std::string>{"key off", "volume column", "arpeggio", "portamento", "tone portamento", "vibrato",
                                           "volume slide", "position jump", "pattern break", "multi retrigger"}));
}

TEST_F(MusicPack, EveryTrackPlaysAMinuteOfMusicThenLoopsSeamlessly) {
    for (const auto& [name, bytes] : Tracks()) {
        SCOPED_TRACE(name);
        const OurRender r = RenderOurs(bytes, 400);
        ASSERT_GT(r.loopStart, 0);
        ASSERT_GT(r.loopEnd, 0) << "the song never came back to its restart position";
        EXPECT_GE(r.loopEnd - r.loopStart, 60.0) << "the loop is shorter than a minute";
        const std::size_t from = std::size_t(r.loopStart / kWindow), to = std::size_t(r.loopEnd / kWindow);
        EXPECT_GT(Mean(r.loudness, from, to), 0.01) << "too quiet to be heard";
        EXPECT_LT(r.peak, 0.98) << "the mix clips";
        // No gap of silence anywhere in the loop.
        std::size_t quiet = 0, longestQuiet = 0;
        for (std::size_t i = from; i < to; ++i) {
            quiet = r.loudness[i] < 0.002 ? quiet + 1 : 0;
            longestQuiet = std::max(longestQuiet, quiet);
        }
        EXPECT_LT(double(longestQuiet) * kWindow, 1.0) << "a second of silence";
        // The jump lands on the loop's first row, and the music goes on as loud as it was.
        EXPECT_EQ(r.rowAfterLoop, 0);
        const std::size_t seam = to, second = std::size_t(1.0 / kWindow);
        const double before = Mean(r.loudness, seam - second, seam), after = Mean(r.loudness, seam, seam + second);
        EXPECT_GT(after, before / 3) << "the music drops away at the loop";
        EXPECT_LT(after, before * 3) << "the music jumps up at the loop";
    }
}

// What each instrument the composer makes is for: how long one strike of it lasts where it is
// one-shot (seconds at C-4), or that it holds a loop for notes of any length.
struct InstrumentRole {
    const char* name;
    bool looped;
    double shortest, longest; // seconds at C-4 of the whole sample
};
constexpr InstrumentRole kInstrumentRoles[] = {
    {"lead", true, 0.002, 1.0},   {"pad", true, 0.002, 1.0},         {"bass", true, 0.002, 1.0},
    {"figure", true, 0.002, 1.0}, {"bridge bell", true, 0.002, 1.0}, {"kick", false, 0.15, 0.6},
    {"snare", false, 0.12, 0.5},  {"closed hat", false, 0.03, 0.2},  {"open hat", false, 0.2, 0.8},
    {"crash", false, 0.8, 3.0},   {"tom", false, 0.2, 0.8},          {"colour", false, 0.04, 1.2},
};

// The share of a signal's energy that its loudest 1 % of values carry: near 1 for a lone spike
// in silence, a few per cent for a sound spread over time.
double LoudestPercentShare(std::vector<double> v) {
    double total = 0;
    for (double& x : v) total += x *= x;
    if (total <= 0) return 1;
    const std::size_t top = std::max<std::size_t>(1, v.size() / 100);
    std::nth_element(v.begin(), v.begin() + long(top - 1), v.end(), std::greater<>());
    double loudest = 0;
    for (std::size_t i = 0; i < top; ++i) loudest += v[i];
    return loudest / total;
}

TEST_F(MusicPack, EveryInstrumentHoldsSoundSpreadOverALengthThatFitsItsRole) {
    for (const auto& [name, bytes] : Tracks()) {
        MemoryFile file;
        file.Assign(bytes, name);
        std::unique_ptr<MusicModule> module;
        ASSERT_EQ(loadModule(file, module), 0) << name;
        for (const ModuleInstrument& ins : module->instruments) {
            SCOPED_TRACE(name + " " + ins.name);
            const auto role = std::find_if(std::begin(kInstrumentRoles), std::end(kInstrumentRoles),
                                           [&](const InstrumentRole& r) { return ins.name == r.name; });
            ASSERT_NE(role, std::end(kInstrumentRoles)) << "an instrument the table does not know";
            ASSERT_EQ(ins.samples.size(), 1u);
            const ModuleSample& sample = ins.samples[0];
            const std::vector<double> v = SampleValues(sample.sample);
            ASSERT_FALSE(v.empty());
            EXPECT_TRUE(std::any_of(v.begin(), v.end(), [](double x) { return x != 0; })) << "all zeros";
            EXPECT_LT(LoudestPercentShare(v), 0.5) << "one spike carries most of the sound";
            // C-4 plays the sample at 8363 Hz moved by its relative note and finetune.
            const double rate = 8363.0 * std::exp2((sample.relativeNote + sample.finetune / 128.0) / 12.0);
            const double seconds = double(v.size()) / rate;
            EXPECT_EQ(sample.sample.isLooped(), role->looped);
            EXPECT_GE(seconds, role->shortest);
            EXPECT_LE(seconds, role->longest);
            if (role->looped) {
                EXPECT_GE(sample.sample.loopEnd - sample.sample.loopStart, (sample.sample.is16Bit() ? 2u : 1u) * 128u) << "a loop too short for a tone";
            }
        }
        freeModule(module);
    }
}

// The instruments that the notes of a module play.
std::set<std::size_t> PlayedInstruments(const MusicModule& module) {
    std::set<std::size_t> played;
    for (const ModulePattern& p : module.patterns)
        for (const auto& c : Cells(p))
            if (c[0] >= 1 && c[0] <= 96 && c[1] >= 1 && c[1] <= module.instruments.size()) played.insert(c[1] - 1u);
    return played;
}

// Energy of each 50 ms window of one pass through the song (mono, 22 050 Hz: enough to weigh
// what is heard, at half the cost), with the instruments `silenced` names muted.
std::vector<double> WindowEnergies(const std::vector<std::uint8_t>& bytes, std::size_t windows, const std::function<bool(std::size_t)>& silenced) {
    constexpr std::uint16_t rate = 22050;
    PlayerRun run(bytes, rate, false, silenced);
    std::vector<double> energy;
    for (std::size_t w = 0; w < windows && run.module(); ++w) {
        double sum = 0;
        for (const auto& frame : run.Next(std::size_t(rate * kWindow))) sum += frame.first * frame.first;
        energy.push_back(sum);
    }
    return energy;
}

// Each instrument the notes play, heard alone, is loud enough against the whole mix where it
// plays: a drum that renders as silence or a lone click, or a part buried under the others, fails.
TEST_F(MusicPack, EveryInstrumentTheNotesPlayIsHeardInTheMix) {
    for (const auto& [name, bytes] : Tracks()) {
        SCOPED_TRACE(name);
        MemoryFile file;
        file.Assign(bytes, name);
        std::unique_ptr<MusicModule> module;
        ASSERT_EQ(loadModule(file, module), 0);
        const std::set<std::size_t> played = PlayedInstruments(*module);
        std::vector<std::string> names;
        for (const ModuleInstrument& ins : module->instruments) names.push_back(ins.name);
        freeModule(module);
        // One pass: the intro and the loop, as long as the song runs before it jumps back.
        const OurRender pass = RenderOurs(bytes, 400);
        ASSERT_GT(pass.loopEnd, 0);
        const std::size_t windows = std::size_t(pass.loopEnd / kWindow);
        const std::vector<double> mix = WindowEnergies(bytes, windows, {});
        for (std::size_t i : played) {
            const std::vector<double> alone = WindowEnergies(bytes, windows, [i](std::size_t k) { return k != i; });
            // Over the windows where it sounds (louder than -50 dBFS), its share of the mix.
            double own = 0, all = 0;
            std::size_t sounding = 0;
            const double floor = std::pow(10.0, -5.0) * 22050 * kWindow;
            for (std::size_t w = 0; w < alone.size() && w < mix.size(); ++w) {
                if (alone[w] < floor) continue;
                own += alone[w];
                all += mix[w];
                ++sounding;
            }
            const double shareDb = all > 0 && own > 0 ? 10 * std::log10(own / all) : -99.0;
            EXPECT_GT(sounding, 0u) << names[i] << " never sounds";
            // A hi-hat sits about 20 dB under the mix and is still heard; 25 dB under it, a part is lost.
            EXPECT_GT(shareDb, -25.0) << names[i] << " is not heard: " << sounding << " windows";
        }
    }
}

// openmpt123 plays the song once; its loudness, window by window, must follow ours. Our player
// reads the first row a row later (on the tick the speed names), so ours may lag by a row.
TEST_F(MusicPack, AnIndependentPlayerHearsTheSameSongs) {
    std::vector<std::uint8_t> probe;
    std::string error;
    if (!RunProgram("openmpt123", {"--version"}, {}, probe, error)) GTEST_SKIP() << "openmpt123 is not installed: " << error;
    test::TempDir dir;
    for (const auto& [name, bytes] : Tracks()) {
        SCOPED_TRACE(name);
        const auto path = dir.write(name, bytes);
        std::vector<std::uint8_t> pcm;
        ASSERT_TRUE(RunProgram("openmpt123", {"--batch", "--quiet", "--stdout", "--no-float", "--samplerate", "44100", "--channels", "1", path.string()},
                               {}, pcm, error))
            << error;
        std::vector<double> theirs;
        const std::size_t frames = std::size_t(kRate * kWindow);
        for (std::size_t start = 0; start + frames * 2 <= pcm.size(); start += frames * 2) {
            double sum = 0;
            for (std::size_t i = 0; i < frames; ++i) {
                const double v = std::int16_t(pcm[start + 2 * i] | pcm[start + 2 * i + 1] << 8) / 32768.0;
                sum += v * v;
            }
            theirs.push_back(std::sqrt(sum / double(frames)));
        }
        ASSERT_GT(theirs.size(), std::size_t(60 / kWindow)) << "openmpt played less than a minute";
        const OurRender ours = RenderOurs(bytes, double(theirs.size()) * kWindow + 1);
        double best = -1;
        for (std::size_t lag = 0; lag <= 6; ++lag) best = std::max(best, Correlation(ours.loudness, theirs, lag));
        EXPECT_GE(best, 0.8);
    }
}

// No two tracks share a melody: the longest run of notes with the same steps and lengths that
// one track's lead has in common with another's stays short.
TEST(MusicPlans, NoTwoTracksShareTheirMelody) {
    std::vector<std::vector<std::pair<int, int>>> shapes;
    for (const TrackPlan& plan : MusicPlans()) {
        ComposedTrack track;
        std::string error;
        ASSERT_TRUE(Compose(plan, track, error)) << error;
        std::vector<std::pair<int, int>> shape; // (step from the note before, length)
        for (std::size_t i = 1; i < track.melody.size(); ++i)
            shape.emplace_back(track.melody[i].pitch - track.melody[i - 1].pitch, track.melody[i].length);
        EXPECT_GT(shape.size(), 40u) << plan.file;
        shapes.push_back(std::move(shape));
    }
    const auto plans = MusicPlans();
    for (std::size_t a = 0; a < shapes.size(); ++a) {
        for (std::size_t b = a + 1; b < shapes.size(); ++b) {
            // Longest common run, by dynamic programming over both note lists.
            std::vector<int> row(shapes[b].size() + 1, 0), previous(row);
            int longest = 0;
            for (std::size_t i = 1; i <= shapes[a].size(); ++i) {
                for (std::size_t j = 1; j <= shapes[b].size(); ++j) {
                    row[j] = shapes[a][i - 1] == shapes[b][j - 1] ? previous[j - 1] + 1 : 0;
                    longest = std::max(longest, row[j]);
                }
                std::swap(row, previous);
            }
            EXPECT_LT(longest, 8) << plans[a].file << " and " << plans[b].file << " share " << longest << " notes";
        }
    }
}

} // namespace
} // namespace z3::content
