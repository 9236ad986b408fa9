/*
 * Builds small XM modules in memory, loads them and steps the player by hand to see what rows,
 * effects and envelopes do to its state and its voices. A song passes from XmModule through the
 * loader to the player, which drives the voices of an opened wave device. Nothing is rendered
 * between ticks, so sample positions and volumes can be compared exactly. The player and its
 * voices are global: each song has to be stopped, freed and its voices closed before the next one
 * starts. The loader tests at the end need no device.
 */
#include "data/memory_file.h"
#include "sound/audio_error.h"
#include "sound/audio_output.h"
#include "sound/module_player.h"
#include "sound/music_module.h"
#include "sound/pitch_tables.h"
#include "sound/wave_file_driver.h"
#include "support/temp_dir.h"
#include "xm_builder.h"

#include <gtest/gtest.h>

#include <functional>

namespace z3 {
namespace {

using test::SimpleInstrument;
using test::XmModule;

// Notes count from 1 in octaves of twelve, so C-4 is 4 x 12 + 1.
constexpr std::uint8_t kC4 = 49;
// One past the 96 notes that can sound.
constexpr std::uint8_t kKeyOff = 97;

int Load(const XmModule& xm, std::unique_ptr<MusicModule>& module) {
    MemoryFile file;
    file.Assign(xm.Build(), "TEST.XM");
    // The loader's code is returned rather than asserted, so that the tests for refused modules
    // can compare it.
    return loadModule(file, module);
}

// A real mixer behind the voices (the wave device), driven tick by tick without rendering.
struct PlayerTest : ::testing::Test {
    void SetUp() override {
        ASSERT_EQ(registerDrivers(), kAudioOk);
        setWaveOutputPath((dir / "out.wav").string());
        AudioDeviceRequest request{kWaveFileDevice, kFormat16Bit | kFormatStereo, 44100};
        ASSERT_EQ(openAudio(request), kAudioOk);
    }
    void TearDown() override {
        // The voices belong to the open device, so they are given back before it closes. After a
        // test that has unloaded already, the calls in Unload just return error codes, which are
        // ignored.
        Unload();
        closeAudio();
        setWaveOutputPath("");
    }
    void Start(const XmModule& xm) {
        // Loading also makes the module the current one, which is why playModule takes no
        // argument. It needs one free voice per channel, so the pool is opened between the two.
        ASSERT_EQ(Load(xm, module), kAudioOk);
        ASSERT_EQ(openVoices(xm.channels), kAudioOk);
        ASSERT_EQ(playModule(), kAudioOk);
    }
    // Stops and frees the module so that the next case can start another.
    void Unload() {
        // Stopping gives the voices back; closeVoices refuses while any of them is still taken.
        stopModule();
        freeModule(module);
        closeVoices();
    }
    void Ticks(int n) {
        // The ticks are called directly, without mixing, so a voice's sample position changes only
        // when the player sets it.
        for (int i = 0; i < n; ++i) playerTick();
    }
    bool Playing(int channel) {
        // Starts as true so that a failed query reads as not playing.
        bool stopped = true;
        getVoiceStatus(modulePlayerState().voice[std::size_t(channel)], stopped);
        return !stopped;
    }
    int Volume(int channel) {
        // -1 lies outside the volume range of 0 to 64, so a failed query cannot pass for a real
        // volume.
        int volume = -1;
        getVoiceVolume(modulePlayerState().voice[std::size_t(channel)], volume);
        return volume;
    }
    // Returns a copy: it keeps the values of this moment and does not follow later ticks.
    ChannelState Channel(int channel) { return modulePlayerState().channels[std::size_t(channel)]; }

    test::TempDir dir;
    std::unique_ptr<MusicModule> module;
};

TEST_F(PlayerTest, StartsAndRefusesInTheRightStates) {
    EXPECT_EQ(stopModule(), kAudioInvalidCall);
    // Makes sure that no module from an earlier test is still the current one.
    setCurrentModule(nullptr);
    EXPECT_EQ(playModule(), kAudioInvalidParameter);
    XmModule xm;
    xm.channels = 3;
    ASSERT_EQ(Load(xm, module), kAudioOk);
    ASSERT_EQ(openVoices(2), kAudioOk);
    EXPECT_EQ(playModule(), kAudioNoMemory) << "three channels, two voices";
    ASSERT_EQ(closeVoices(), kAudioOk) << "the voices taken before the failure were given back";
    ASSERT_EQ(openVoices(3), kAudioOk);
    ASSERT_EQ(playModule(), kAudioOk);
    EXPECT_EQ(playModule(), kAudioInvalidCall);
    EXPECT_EQ(pauseModule(), kAudioOk);
    EXPECT_TRUE(modulePlayerState().flags & kPlayerPaused);
    EXPECT_EQ(stopModule(), kAudioOk);
    // At tempo 125 there are 125 x 2 / 5 = 50 ticks a second, so 44100 / 50 = 882 samples each.
    EXPECT_EQ(timerSamplesPerTick(), 44100u * 5 / 250) << "stopping sets the timer back to 125";
}

TEST_F(PlayerTest, ASpeedSixModuleSoundsOnTheSixthTick) {
    XmModule xm;
    xm.instruments.push_back(SimpleInstrument());
    // The indices are pattern, row and channel; the cell's values are note, instrument, volume
    // column, effect and parameter, with those left out at zero.
    xm.cell(0, 0, 0) = {kC4, 1};
    Start(xm);
    // The player counts a full row of ticks before it reads the first one, so at speed 6 row 0
    // comes on tick 6. Other tests that keep this speed rely on the same offset.
    Ticks(5);
    EXPECT_FALSE(Playing(0));
    Ticks(1);
    EXPECT_TRUE(Playing(0));
    std::uint32_t hertz = 0;
    getVoiceFrequency(modulePlayerState().voice[0], hertz);
    EXPECT_NEAR(hertz, 8363u, 2u) << "C-4 without relative note or finetune";
    EXPECT_EQ(Volume(0), 64);
}

TEST_F(PlayerTest, SpeedAndTempoEffect) {
    struct Case { std::uint8_t parameter; int speed; int bpm; };
    // Parameters below 0x20 set the speed and those from 0x20 up set the tempo, so 0x1F and 0x20
    // sit on either side of the border. 0 changes neither.
    const Case cases[] = {{0x00, 6, 125}, {0x20, 6, 32}, {0x1F, 31, 125}, {0xFF, 6, 255}};
    for (const Case& c : cases) {
        XmModule xm;
        xm.cell(0, 0, 0) = {0, 0, 0, 15, c.parameter};
        Start(xm);
        Ticks(6);
        ModulePlayer p = modulePlayerState();
        EXPECT_EQ(p.speed, c.speed) << int(c.parameter);
        EXPECT_EQ(p.bpm, c.bpm) << int(c.parameter);
        // The division is whole, as in the player: tempo 32 gives 220500 / 64 = 3445 samples.
        EXPECT_EQ(timerSamplesPerTick(), 44100u * 5 / (unsigned(c.bpm) * 2)) << int(c.parameter);
        Unload();
    }
}

// Speed 1: every tick reads a row.
XmModule ThreeOrders(std::uint16_t rowsOfSecond = 16) {
    XmModule xm;
    xm.speed = 1;
    xm.order = {0, 1, 2};
    xm.patterns.assign(3, test::XmPattern{16});
    // Only the pattern in the middle varies, so that a break can aim past its end.
    xm.patterns[1].rows = rowsOfSecond;
    return xm;
}

TEST_F(PlayerTest, PositionJumpAndPatternBreak) {
    struct Case { const char* name; std::vector<test::XmCell> row0; std::uint16_t rowsOfSecond; int order; int row; };
    // A break's parameter is read as two decimal digits: 0x12 means row 12. 0x10 means row 10,
    // which a pattern of 8 rows does not have, so play starts at its row 0. Orders run from 0 to
    // 2, which makes a jump to 3 fall outside the song.
    const Case cases[] = {
        {"B and D on one row", {{0, 0, 0, 11, 2}, {0, 0, 0, 13, 0x05}}, 16, 2, 5},
        {"break to row 12", {{0, 0, 0, 13, 0x12}}, 16, 1, 12},
        {"break past the next pattern's end", {{0, 0, 0, 13, 0x10}}, 8, 1, 0},
        {"jump beyond the song is ignored", {{0, 0, 0, 11, 3}}, 16, 0, 1},
    };
    for (const Case& c : cases) {
        XmModule xm = ThreeOrders(c.rowsOfSecond);
        // Each cell goes into its own channel, so the jump and the break of the first case act
        // together on one row.
        for (std::size_t ch = 0; ch < c.row0.size(); ++ch) xm.cell(0, 0, ch) = c.row0[ch];
        Start(xm);
        // The first tick reads row 0 with its effect, the second reads the row the effect led to.
        Ticks(2);
        ModulePlayer p = modulePlayerState();
        EXPECT_EQ(p.order, c.order) << c.name;
        EXPECT_EQ(p.row, c.row) << c.name;
        Unload();
    }
}

TEST_F(PlayerTest, RestartPositionBeyondTheSongPausesAtTheEnd) {
    XmModule xm = ThreeOrders();
    xm.order = {0};
    xm.patterns[0].rows = 2;
    // A song of one order has only position 0, so 1 is the first value beyond it.
    xm.restart = 1;
    Start(xm);
    Ticks(2);
    EXPECT_FALSE(modulePlayerState().flags & kPlayerPaused);
    // Ticks 1 and 2 read the two rows; the third finds the song over, pauses and leaves the order
    // where it was.
    Ticks(1);
    ModulePlayer p = modulePlayerState();
    EXPECT_TRUE(p.flags & kPlayerPaused);
    EXPECT_EQ(p.order, 0);

    // A restart inside the song goes on there instead.
    stopModule();
    xm.order = {0, 1};
    xm.patterns[1].rows = 1;
    xm.restart = 1;
    freeModule(module);
    closeVoices();
    Start(xm);
    // Three ticks read the three rows of the song. The fourth restarts at order 1; a restart at
    // the beginning would show order 0 here.
    Ticks(4);
    p = modulePlayerState();
    EXPECT_FALSE(p.flags & kPlayerPaused);
    EXPECT_EQ(p.order, 1);
}

TEST_F(PlayerTest, SampleOffsetWithoutANoteRestartsTheSample) {
    XmModule xm;
    xm.speed = 1;
    xm.instruments.push_back(SimpleInstrument(2000));
    xm.cell(0, 0, 0) = {kC4, 1};
    // The offset counts in steps of 256 values: 2 x 256 = 512, well inside the 2000 values of the
    // sample.
    xm.cell(0, 1, 0) = {0, 0, 0, 9, 2};
    Start(xm);
    Ticks(1);
    ASSERT_TRUE(Playing(0));
    Ticks(1);
    EXPECT_TRUE(Playing(0));
    std::uint32_t position = 0;
    getVoicePosition(modulePlayerState().voice[0], position);
    EXPECT_EQ(position, 512u);
}

TEST_F(PlayerTest, KeyOffStopsAnInstrumentWithoutEnvelopeAndFadesOneWithIt) {
    XmModule xm;
    xm.speed = 1;
    // Both samples loop, so neither note can end by itself and a silent voice must come from the
    // key off.
    xm.instruments.push_back(SimpleInstrument(4000, 64, true));
    test::XmInstrument enveloped = SimpleInstrument(4000, 64, true);
    // A flat envelope at full volume: any drop in the second channel's volume comes from the fade
    // alone.
    enveloped.volume.points = {{0, 64}, {100, 64}};
    enveloped.volume.flags = 1;
    enveloped.fadeout = 8192;
    xm.instruments.push_back(enveloped);
    xm.patterns[0].rows = 16;
    xm.cell(0, 0, 0) = {kC4, 1};
    xm.cell(0, 0, 1) = {kC4, 2};
    xm.cell(0, 1, 0) = {kKeyOff};
    xm.cell(0, 1, 1) = {kKeyOff};
    Start(xm);
    Ticks(1);
    ASSERT_TRUE(Playing(0));
    ASSERT_TRUE(Playing(1));
    Ticks(1);
    EXPECT_FALSE(Playing(0));
    EXPECT_EQ(Volume(0), 0);
    EXPECT_TRUE(Playing(1)) << "the envelope keeps the note while it fades";
    EXPECT_LT(Channel(1).fadeLevel, 32767);
    EXPECT_GT(Volume(1), 0);
    // Four steps of 8192 already cover the full level of 32767, so after five ticks of fading the
    // level must rest at 0 and not go below it.
    Ticks(4);
    EXPECT_EQ(Channel(1).fadeLevel, 0);
    EXPECT_EQ(Volume(1), 0);
}

TEST_F(PlayerTest, EffectsMoveTheirValuesWithinLimits) {
    // Each case: the cell of row 0 (a C-4 of instrument 1 plus the effect), ticks to run at
    // speed 6, and what the channel must hold afterwards.
    const int c4 = 7680 - (kC4 * 64 - 64);
    struct Case {
        const char* name;
        test::XmCell cell;
        int ticks;
        int rows; // the effect stays on this many rows
        std::function<void(const ChannelState&)> check;
    };
    // Tick 6 reads the row, and most slides act only on the five ticks after it. Volume column
    // 0x40 sets 48, and 0x50 adds 5 five times: 73, held at 64. Plain portamento moves 4 times its
    // parameter, so 0x02 takes 5 x 8 = 40 off the period. The fine slide moves 3 x 4 = 12 and the
    // extra fine one 3, both on the tick that reads the row.
    const Case cases[] = {
        {"volume slide down stops at 0", {kC4, 1, 0x12, 10, 0x0F}, 12, 1, [](const ChannelState& ch) { EXPECT_EQ(ch.volume, 0); }},
        {"volume slide up stops at 64", {kC4, 1, 0x40, 10, 0x50}, 12, 1, [](const ChannelState& ch) { EXPECT_EQ(ch.volume, 64); }},
        {"set volume is capped", {kC4, 1, 0, 12, 0x70}, 6, 1, [](const ChannelState& ch) { EXPECT_EQ(ch.volume, 64); }},
        {"portamento up, five later ticks", {kC4, 1, 0, 1, 0x02}, 11, 1, [c4](const ChannelState& ch) { EXPECT_EQ(ch.period, c4 - 5 * 8); }},
        {"portamento down stops at 31999", {kC4, 1, 0, 2, 0xFF}, 6 * 8, 8, [](const ChannelState& ch) { EXPECT_EQ(ch.period, 31999); }},
        {"fine portamento up", {kC4, 1, 0, 14, 0x13}, 6, 1, [c4](const ChannelState& ch) { EXPECT_EQ(ch.period, c4 - 12); }},
        {"extra fine portamento down", {kC4, 1, 0, 33, 0x23}, 6, 1, [c4](const ChannelState& ch) { EXPECT_EQ(ch.period, c4 + 3); }},
        {"set panning", {kC4, 1, 0, 8, 0x30}, 6, 1, [](const ChannelState& ch) { EXPECT_EQ(ch.finalPanning, 0x30); }},
        {"volume column panning", {kC4, 1, 0xC4, 0, 0}, 6, 1, [](const ChannelState& ch) { EXPECT_EQ(ch.panning, 64); }},
        {"note cut on tick 2", {kC4, 1, 0, 14, 0xC2}, 8, 1, [](const ChannelState& ch) { EXPECT_EQ(ch.volume, 0); }},
        {"tremor off phase", {kC4, 1, 0, 29, 0x11}, 8, 1, [](const ChannelState& ch) { EXPECT_EQ(ch.outputVolume, 0); }},
        {"arpeggio raises the output by the high nibble", {kC4, 1, 0, 0, 0x40}, 7, 1,
         [c4](const ChannelState& ch) { EXPECT_EQ(ch.outputPeriod, c4 - 4 * 64); EXPECT_EQ(ch.period, c4); }},
        {"vibrato leaves the period alone", {kC4, 1, 0, 4, 0x8F}, 9, 1,
         [c4](const ChannelState& ch) { EXPECT_EQ(ch.period, c4); EXPECT_NE(ch.outputPeriod, c4); }},
    };
    for (const Case& c : cases) {
        XmModule xm;
        xm.instruments.push_back(SimpleInstrument(4000, 64, true));
        // Long enough that the longest case, 48 ticks or 8 rows, does not reach the end of the
        // pattern.
        xm.patterns[0].rows = 64;
        xm.cell(0, 0, 0) = c.cell;
        // The later rows carry the effect without a note, so the period goes on from where it is.
        // With 0xFF, seven rows of five slides add 35 x 1020 to 4608, which is past the limit of
        // 31999.
        for (int row = 1; row < c.rows; ++row) xm.cell(0, std::size_t(row), 0) = {0, 0, 0, c.cell.effect, c.cell.parameter};
        Start(xm);
        Ticks(c.ticks);
        SCOPED_TRACE(c.name);
        c.check(Channel(0));
        Unload();
    }
}

TEST_F(PlayerTest, TonePortamentoReachesTheTargetWithoutPassingIt) {
    XmModule xm;
    xm.instruments.push_back(SimpleInstrument(4000, 64, true));
    xm.patterns[0].rows = 8;
    xm.cell(0, 0, 0) = {kC4, 1};
    xm.cell(0, 1, 0) = {kC4 + 1, 1, 0, 3, 0x02}; // 8 a tick toward a target 64 below
    xm.cell(0, 2, 0) = {0, 0, 0, 3, 0x00};       // the same speed from memory
    Start(xm);
    // Tick 12 reads row 1. A tone portamento only notes its target there, so the period still has
    // to be that of C-4.
    Ticks(12);
    const int from = Channel(0).period;
    EXPECT_EQ(from, 7680 - (kC4 * 64 - 64)) << "the new note neither jumps nor retriggers";
    Ticks(5);
    EXPECT_EQ(Channel(0).period, from - 5 * 8);
    // Tick 18 reads row 2 and five more slides follow. They could move 40, but only 64 - 40 = 24
    // is left to the target.
    Ticks(6);
    EXPECT_EQ(Channel(0).period, from - 64) << "stops at the target";
    EXPECT_TRUE(Playing(0));
}

TEST_F(PlayerTest, PatternLoopAndPatternDelayRepeatRows) {
    // Row 0 marks the loop (E60), row 1 loops twice (E62): rows 0-1 play three times, so row 2
    // comes after 6 rows. With a pattern delay of 2 on row 0 instead, row 0 lasts three rows.
    {
        XmModule xm;
        xm.speed = 1;
        xm.patterns[0].rows = 8;
        xm.cell(0, 0, 0) = {0, 0, 0, 14, 0x60};
        xm.cell(0, 1, 0) = {0, 0, 0, 14, 0x62};
        Start(xm);
        // At speed 1 a tick is a row, so these six are rows 0, 1, 0, 1, 0, 1.
        Ticks(6);
        EXPECT_EQ(modulePlayerState().row, 1);
        Ticks(1);
        EXPECT_EQ(modulePlayerState().row, 2);
        Unload();
    }
    {
        XmModule xm;
        xm.speed = 1;
        xm.patterns[0].rows = 8;
        xm.cell(0, 0, 0) = {0, 0, 0, 14, 0xE2};
        Start(xm);
        // A delay of 2 adds two rows' time to the row's own, so row 1 is not read before the
        // fourth tick.
        Ticks(3);
        EXPECT_EQ(modulePlayerState().row, 0);
        Ticks(1);
        EXPECT_EQ(modulePlayerState().row, 1);
    }
}

TEST_F(PlayerTest, JumpToContinuesAtTheNextRow) {
    XmModule xm = ThreeOrders();
    Start(xm);
    Ticks(1);
    // The jump waits for the next row to be read and lands on row 3 itself, not on the row after
    // it.
    jumpTo(2, 3);
    Ticks(1);
    ModulePlayer p = modulePlayerState();
    EXPECT_EQ(p.order, 2);
    EXPECT_EQ(p.row, 3);
}

TEST_F(PlayerTest, ANoteWithoutASampleStopsThePreviousNote) {
    XmModule xm;
    xm.speed = 1;
    xm.instruments.push_back(SimpleInstrument(4000, 64, true));
    xm.instruments.push_back(test::XmInstrument{}); // no sample for any note
    xm.cell(0, 0, 0) = {kC4, 1};
    xm.cell(0, 1, 0) = {kC4, 2};
    Start(xm);
    Ticks(1);
    ASSERT_TRUE(Playing(0));
    Ticks(1);
    EXPECT_FALSE(Playing(0)) << "the looped note of instrument 1 must not ring on";
}

// C-4 is 8363 Hz in both frequency modes. In Amiga mode A-4's period, 16287 >> 4 = 1017.9, is cut to
// 1017, which puts it 0.1% above the linear table's 14064 Hz.
TEST_F(PlayerTest, NoteFrequenciesInBothModes) {
    struct Case { std::uint16_t flags; std::uint8_t note; std::uint32_t hertz; };
    // A nonzero flag selects the linear table, 0 the Amiga periods. Nine semitones above C-4 is
    // A-4: 8363 x 2^(9/12) is about 14064.
    const Case cases[] = {{1, kC4, 8363}, {1, kC4 + 9, 14064}, {0, kC4, 8363}, {0, kC4 + 9, 14078}};
    for (const Case& c : cases) {
        XmModule xm;
        xm.flags = c.flags;
        xm.instruments.push_back(SimpleInstrument());
        xm.cell(0, 0, 0) = {c.note, 1};
        Start(xm);
        Ticks(6);
        std::uint32_t hertz = 0;
        getVoiceFrequency(modulePlayerState().voice[0], hertz);
        // The mixer keeps the frequency as a 20.12 step per output frame: 44100 ÷ 4096, about 11 Hz.
        EXPECT_NEAR(double(hertz), double(c.hertz), 11.0) << "mode " << c.flags << ", note " << int(c.note);
        // The frequency worked out from the period has no mixer step in it, so it is compared
        // exactly.
        EXPECT_EQ(periodFrequency(Channel(0).finalPeriod, c.flags != 0), c.hertz) << "mode " << c.flags;
        Unload();
    }
}

// The envelope value (in volume steps) after each tick from the note on: a sustain point holds
// until key off (read on tick 8), a loop runs between its points for as long as the note lasts.
TEST_F(PlayerTest, VolumeEnvelopeTickByTick) {
    struct Case {
        const char* name;
        test::XmEnvelope envelope;
        std::vector<int> values;
    };
    // After the points come the sustain point, the loop's start and end, and the flags: 1 switches
    // the envelope on, 2 the sustain and 4 the loop. From 0 to 64 in four ticks is 16 a tick, and
    // from 64 to 32 in four is 8.
    const Case cases[] = {
        {"sustain on point 1", {{{0, 0}, {4, 64}, {8, 32}}, 1, 0, 0, 1 | 2},
         {0, 16, 32, 48, 64, 64, 64, 64, 64, 56, 48, 40, 32, 32}},
        {"loop from point 2 back to 0", {{{0, 64}, {2, 0}, {4, 64}}, 0, 0, 2, 1 | 4},
         {64, 32, 0, 32, 64, 32, 0, 32, 64, 32, 0, 32, 64, 32}},
    };
    for (const Case& c : cases) {
        XmModule xm;
        // Row 0 is read on tick 8 and the key off in row 1 on tick 16. That makes entry 8 of the
        // values the last one still held at 64.
        xm.speed = 8;
        test::XmInstrument ins = SimpleInstrument(4000, 64, true);
        ins.volume = c.envelope;
        xm.instruments.push_back(ins);
        xm.cell(0, 0, 0) = {kC4, 1};
        xm.cell(0, 1, 0) = {kKeyOff};
        Start(xm);
        Ticks(8);
        std::vector<int> seen;
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            // The value is kept in 256ths of a volume step. It is read before the next tick, so
            // entry 0 belongs to the tick that started the note.
            seen.push_back(Channel(0).volumeEnvelope.value / 256);
            Ticks(1);
        }
        EXPECT_EQ(seen, c.values) << c.name;
        Unload();
    }
}

TEST_F(PlayerTest, MultiRetriggerChangesTheVolumeAtEachRetrigger) {
    // A sample of volume 40, one row of six ticks: interval 2 retriggers on ticks 2 and 4.
    struct Case { std::uint8_t parameter; int volume; };
    // The high nibble picks the volume change and the low one the interval. With 0xE2, 40 becomes
    // 60 and then 90, which is held at 64; with 0xD3 only tick 3 retriggers, as the row ends
    // before tick 6.
    const Case cases[] = {
        {0x52, 8},  // -16 twice
        {0x72, 10}, // halved twice
        {0xE2, 64}, // 1.5 times, held at 64
        {0xD3, 56}, // +16 once, interval 3
        {0x02, 40}, // no change
    };
    for (const Case& c : cases) {
        XmModule xm;
        // Long and without a loop, so the sample does not run out during the row.
        test::XmInstrument ins = SimpleInstrument(20000, 64, false);
        ins.samples[0].volume = 40;
        xm.instruments.push_back(ins);
        xm.cell(0, 0, 0) = {kC4, 1, 0, 27, c.parameter};
        Start(xm);
        // Six ticks to read the row and the five that remain of it; one more would read row 1.
        Ticks(6 + 5);
        EXPECT_EQ(Channel(0).volume, c.volume) << std::hex << int(c.parameter);
        EXPECT_EQ(Volume(0), c.volume) << std::hex << int(c.parameter);
        std::uint32_t position = 0;
        getVoicePosition(modulePlayerState().voice[0], position);
        EXPECT_EQ(position, 0u) << "retriggered, and nothing mixed since";
        Unload();
    }
}

TEST_F(PlayerTest, GlobalVolumeReachesTheVoices) {
    XmModule xm;
    xm.instruments.push_back(SimpleInstrument(4000, 64, true));
    xm.patterns[0].rows = 8;
    xm.cell(0, 0, 0) = {kC4, 1, 0, 16, 0x20}; // G20: half
    xm.cell(0, 1, 0) = {0, 0, 0, 17, 0x04};   // H04: down 4 on each later tick
    Start(xm);
    Ticks(6);
    EXPECT_EQ(Volume(0), 32);
    // Tick 12 reads row 1 and the five ticks after it each take 4 off: 32 - 20 = 12.
    Ticks(11);
    EXPECT_EQ(modulePlayerState().globalVolume, 32 - 5 * 4);
    EXPECT_EQ(Volume(0), 64 * 12 / 64);
    setModuleVolume(48);
    // The new volume reaches the voice on the next tick. That tick reads row 2, which has no
    // effect to change it again.
    Ticks(1);
    EXPECT_EQ(Volume(0), 48);
}

TEST_F(PlayerTest, AutoVibratoSweepsUpToItsDepth) {
    // Sine, sweep 4, depth 8, rate 64: a quarter period a tick, the depth growing by 2 a tick for four
    // ticks. The period moves by wave × 4 × depth ÷ 256 ticks: -1, 0, 6, 0, then the full -7, 0, 8.
    XmModule xm;
    test::XmInstrument ins = SimpleInstrument(4000, 64, true);
    ins.vibratoType = 0;
    ins.vibratoSweep = 4;
    ins.vibratoDepth = 8;
    ins.vibratoRate = 64;
    xm.instruments.push_back(ins);
    xm.cell(0, 0, 0) = {kC4, 1};
    Start(xm);
    Ticks(6);
    std::vector<int> bends;
    for (int i = 0; i < 7; ++i) {
        const ChannelState ch = Channel(0);
        // The difference between the two periods is the automatic vibrato alone, whatever the
        // note's own period is.
        bends.push_back(ch.finalPeriod - ch.outputPeriod);
        Ticks(1);
    }
    EXPECT_EQ(bends, (std::vector<int>{-1, 0, 6, 0, -7, 0, 8}));
    // The depth is kept in 256ths. It grows by 8 x 256 / 4 = 512 a tick and must stay at its full
    // value once the sweep is over.
    EXPECT_EQ(Channel(0).autoVibratoDepth, 8 * 256);
}

TEST(ModuleLoader, RefusesWhatIsNotAVersion104Module) {
    // Each case spoils one thing in a module that is otherwise the builder's default, so the
    // refusal can only come from that.
    struct Case { const char* name; std::function<void(XmModule&)> spoil; };
    const Case cases[] = {
        {"version 0x0103", [](XmModule& xm) { xm.version = 0x0103; }},
        {"33 channels", [](XmModule& xm) { xm.channels = 33; }},
        {"packing type 1", [](XmModule& xm) { xm.patterns[0].packing = 1; }},
        {"17 samples", [](XmModule& xm) { xm.instruments.push_back(SimpleInstrument()); xm.instruments[0].sampleCountOverride = 17; }},
    };
    for (const Case& c : cases) {
        XmModule xm;
        c.spoil(xm);
        std::unique_ptr<MusicModule> module;
        int code = Load(xm, module);
        EXPECT_EQ(code, kAudioBadFileFormat) << c.name;
        EXPECT_STREQ(errorText(code), "Bad file format") << c.name;
        // A refused file must leave the caller's pointer empty, with no half-loaded module in it.
        EXPECT_EQ(module, nullptr) << c.name;
    }
    std::unique_ptr<MusicModule> module;
    MemoryFile text;
    // Five bytes are far too few for a module header, so the loader has to cope with a read that
    // comes up short.
    text.Assign(std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o'});
    EXPECT_EQ(loadModule(text, module), kAudioBadFileFormat);
    EXPECT_EQ(freeModule(module), kAudioInvalidParameter);
}

TEST(ModuleLoader, ReadsSamplesEnvelopesAndKeepsDamageInBounds) {
    XmModule xm;
    test::XmInstrument ins;
    test::XmSample s8;
    s8.values = {10, -20, 30, 127, -128};
    s8.type = 2; // ping-pong
    s8.loopStart = 1;
    // Start 1 plus length 100 would end at 101, but the sample has five values, so the loop end is
    // brought back to 5.
    s8.loopLength = 100; // runs past the end
    test::XmSample s16;
    s16.sixteenBit = true;
    s16.values = {1000, -1000, 32767};
    ins.samples = {s8, s16};
    ins.volume.points = {{0, 10}, {5, 60}};
    // An envelope holds at most 12 points. The loader cuts the count to 12 and brings the point
    // numbers below that instead of refusing the file.
    ins.volume.countOverride = 40;
    ins.volume.sustain = 200;
    ins.volume.loopEnd = 12;
    ins.volume.flags = 7;
    xm.instruments.push_back(ins);
    std::unique_ptr<MusicModule> module;
    ASSERT_EQ(Load(xm, module), kAudioOk);
    const ModuleInstrument& loaded = module->instruments[0];
    EXPECT_EQ(loaded.volumeEnvelope.count, 12);
    EXPECT_LT(loaded.volumeEnvelope.sustain, 12);
    EXPECT_LT(loaded.volumeEnvelope.loopEnd, 12);
    const AudioSample& a = loaded.samples[0].sample;
    // Lengths are in bytes: five 8-bit values make 5, and the three 16-bit values below make 6.
    ASSERT_EQ(a.length, 5u);
    EXPECT_EQ(std::vector<int>(a.data.begin(), a.data.begin() + 5),
              (std::vector<int>{10, 256 - 20, 30, 127, 128})) << "differences summed back";
    EXPECT_EQ(a.loopEnd, 5u) << "the loop is cut at the sample's end";
    EXPECT_TRUE(a.format & kSampleLooped);
    EXPECT_TRUE(a.format & kSamplePingPong);
    // Index 5 lies past the sample's length, so the buffer has to be larger than the length says.
    EXPECT_EQ(a.data[5], a.data[1]) << "guard bytes repeat the loop start";
    const AudioSample& w = loaded.samples[1].sample;
    ASSERT_EQ(w.length, 6u);
    EXPECT_EQ(std::int16_t(w.data[2] | w.data[3] << 8), -1000);
    EXPECT_EQ(std::int16_t(w.data[4] | w.data[5] << 8), 32767);

    // A file cut inside the sample data loads what is there.
    auto bytes = xm.Build();
    // The last six bytes of the file are the 16-bit sample. Cutting four leaves two, which is one
    // value.
    bytes.resize(bytes.size() - 4);
    MemoryFile cut;
    cut.Assign(bytes);
    // This replaces the module that loaded, a and w refer into, so they must not be read from here
    // on.
    ASSERT_EQ(loadModule(cut, module), kAudioOk);
    EXPECT_EQ(module->instruments[0].samples[1].sample.length, 2u);
}

TEST_F(PlayerTest, APatternWhosePackedDataEndsEarlyPlaysWhatItHas) {
    XmModule xm;
    xm.speed = 1;
    xm.instruments.push_back(SimpleInstrument());
    xm.patterns[0].rows = 64;
    xm.cell(0, 0, 0) = {kC4, 1};
    xm.patterns[0].cutPackedTo = 3;
    Start(xm);
    // At speed 1 this runs past the 64 rows and into the pattern a second time. The song has one
    // order, so the position must still be 0.
    Ticks(70);
    EXPECT_TRUE(Playing(0));
    EXPECT_EQ(modulePlayerState().order, 0);
}

} // namespace
} // namespace z3
