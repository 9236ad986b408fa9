/*
 * Runs the sound system as a whole, from music tracks and effect slots down to the voices, against
 * a small data folder built for each fixture test. SetUp writes the modules and the wave file,
 * points g_tables at them and starts output with the mixing thread stopped, so that tests drive
 * time through updateAudio or playerTick, or start the thread themselves. The fixture tests begin
 * with PlayMusicTrack, after which the effect voices are open. State lives in the globals g_sound,
 * g_tables and g_settings. The last test does without the folder and checks a system that has no
 * output.
 */
#include "data/game_tables.h"
#include "data/settings_file.h"
#include "sound/audio_output.h"
#include "sound/module_player.h"
#include "sound/sound_system.h"
#include "sound_fixtures.h"
#include "support/temp_dir.h"
#include "xm_builder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace z3 {
namespace {

// A data folder with a silent module, a four-channel module and long effect samples, made the
// working directory; the sound system renders into a wave file, one update at a time.
struct SoundSystemTest : ::testing::Test {
    // The order counts: files first, then the change of directory that lets relative names work,
    // then tables and settings, and only then StartSound and CreateSoundEffects. Names in the
    // tables differ in case from the files, LONG.WAV against Long.wav, so loading has to find them
    // regardless of case.
    void SetUp() override {
        previous = std::filesystem::current_path();
        test::XmModule silent;
        silent.channels = 1;
        dir.write("MUSIQUE/MUSNULL.XM", silent.Build());
        test::XmModule four;
        four.channels = 4;
        dir.write("MUSIQUE/Four.xm", four.Build());
        test::XmModule ends; // restart position beyond the song: it plays once
        ends.speed = 1;
        ends.patterns[0].rows = 2;
        ends.restart = 1;
        dir.write("MUSIQUE/Ends.xm", ends.Build());
        // 8000 bytes at 8000 Hz last one second, and 0xC0 is 64 once made signed, so the effect is
        // not silence.
        test::WaveFormat wave{1, 1, 8, 8000, std::vector<std::uint8_t>(8000, 0xC0)};
        dir.write("SON/Long.wav", test::WaveFile(wave));
        std::filesystem::current_path(dir.path());
        for (std::size_t i = 0; i < kSoundEffectCount; ++i) {
            g_tables.sfxFileName[i] = "LONG.WAV";
            g_tables.sfxPriority[i] = 5;
        }
        g_tables.sfxFileName[85] = "Missing.wav";
        // Effect 1 ranks below the common priority of 5 and effect 2 above it, which
        // SlotSearchAndPriorities relies on.
        g_tables.sfxPriority[1] = 1;
        g_tables.sfxPriority[2] = 9;
        g_tables.musicFileName[0] = "Gone.xm";
        g_tables.musicFileName[1] = "four.XM";
        g_tables.musicFileName[2] = "ENDS.XM";
        g_settings.musicVolume = 40;
        g_settings.soundVolume = 64;
        ASSERT_TRUE(StartSound({AudioOutputChoice::WaveFile, (dir / "out.wav").string()}));
        stopMixingThread(); // the test decides when sound is mixed
        CreateSoundEffects();
    }
    // Sound stops and the old working directory returns before dir is destroyed, as some systems
    // refuse to remove a directory that is in use.
    void TearDown() override {
        StopSound();
        std::filesystem::current_path(previous);
    }
    bool SlotPlaying(std::size_t slot) {
        // Starts as true, so a query that leaves it untouched counts as not playing.
        bool stopped = true;
        getVoiceStatus(g_sound.effectVoice[slot], stopped);
        return !stopped;
    }
    // Gives the slot that holds the handle, or -1. kNoSound matches no slot, so a failed request
    // is not mistaken for an idle slot.
    int SlotOf(SoundHandle handle) {
        for (std::size_t s = 0; s < kEffectSlots; ++s)
            if (g_sound.effectOnVoice[s] == handle && handle != kNoSound) return int(s);
        return -1;
    }
    // Asks for a slot, starts the effect and reports which slot it got, or -1 if it was refused.
    // Starting it keeps that slot busy for the next call.
    int Prepare(int id, int slot, bool centred = false) {
        SoundHandle handle = kNoSound;
        if (!g_sound.prepareEffect(id, slot, 64, handle, centred)) return -1;
        g_sound.startEffect(handle);
        return SlotOf(handle);
    }

    test::TempDir dir;
    std::filesystem::path previous;
};

TEST_F(SoundSystemTest, AMissingMusicFilePlaysTheSilentModuleAndEffectsStillSound) {
    // Track 0 names Gone.xm, which does not exist, so MUSNULL.XM with its single channel is
    // loaded, and the effect voices open along with it.
    g_sound.PlayMusicTrack(0);
    ASSERT_TRUE(g_sound.musicLoaded);
    EXPECT_TRUE(g_sound.effectVoicesOpen);
    EXPECT_EQ(modulePlayerState().channelCount, 1);
    EXPECT_EQ(modulePlayerState().globalVolume, 40);

    SoundHandle handle = kNoSound;
    ASSERT_TRUE(g_sound.prepareEffect(3, 4, 64, handle, false));
    // The effect number sits in the upper 16 bits: 3 << 16 is 196608, with 0 below it for this
    // first play.
    EXPECT_EQ(handle, (3u << 16) | 0u);
    g_sound.startEffect(handle);
    EXPECT_FALSE(g_sound.isEffectFinished(handle));
    EXPECT_GT(g_sound.totalSampleBytes, 0u);
    // 8000 samples at 8 kHz: one second of output and a little more.
    for (int i = 0; i < 12; ++i) updateAudio(44100 * 4 / 10);
    EXPECT_TRUE(g_sound.isEffectFinished(handle));

    SoundHandle none = kNoSound;
    EXPECT_FALSE(g_sound.prepareEffect(85, 4, 64, none, false)) << "no sample for a missing file";
    EXPECT_EQ(none, kNoSound);
    // Slots run from 0 to 14, so 15 is refused.
    EXPECT_FALSE(g_sound.prepareEffect(3, 15, 64, none, false));
}

TEST_F(SoundSystemTest, ChannelAndSlotPanning) {
    // The slots spread evenly over 0 to 255, rounded to the nearest value: slot 3 gives 3 × 255 /
    // 14 = 54.6, hence 55. Slot 7 lies at 127.5 and goes down to 127.
    const int expected[kEffectSlots] = {0, 18, 36, 55, 73, 91, 109, 127, 146, 164, 182, 200, 219, 237, 255};
    for (std::size_t s = 0; s < kEffectSlots; ++s) EXPECT_EQ(SoundSystem::slotPanning(s), expected[s]) << s;
    g_sound.PlayMusicTrack(1);
    ASSERT_TRUE(g_sound.musicLoaded);
    ASSERT_TRUE(g_sound.module);
    EXPECT_EQ(g_sound.module->channelPanning[0], 0);
    EXPECT_EQ(g_sound.module->channelPanning[1], 85);
    EXPECT_EQ(g_sound.module->channelPanning[2], 170);
    EXPECT_EQ(g_sound.module->channelPanning[3], 255);
    int panning = -1;
    // The voice already has the panning of its slot although no effect has been played.
    getVoicePanning(g_sound.effectVoice[13], panning);
    EXPECT_EQ(panning, 237);
}

TEST_F(SoundSystemTest, SlotSearchAndPriorities) {
    // Nothing is mixed in this test, so started effects do not run out and keep their slots.
    g_sound.PlayMusicTrack(0);
    ASSERT_TRUE(g_sound.effectVoicesOpen);
    // Effects 3.. have priority 5, effect 1 priority 1, effect 2 priority 9.
    EXPECT_EQ(Prepare(3, 3), 3);
    // Free slots are tried in the order wanted, one lower, one higher: with 3 taken, effect 4 goes
    // to 2 and effect 5 to 4.
    EXPECT_EQ(Prepare(4, 3), 2);
    EXPECT_EQ(Prepare(5, 3), 4);
    EXPECT_EQ(Prepare(1, 3), -1) << "all three neighbours hold higher priorities";
    EXPECT_EQ(Prepare(6, 3), 3) << "an equal priority cuts the first slot of the search order";
    EXPECT_EQ(Prepare(7, 0), 0) << "slot -1 is skipped";
    // Slot 0 holds an equal priority that could be cut, but the free slot 1 is preferred.
    EXPECT_EQ(Prepare(8, 0), 1);
    EXPECT_EQ(Prepare(2, 14), 14);
    EXPECT_EQ(Prepare(9, 14), 13);
    // Slot 14 holds priority 9, slot 13 priority 5, and there is no slot 15, so priority 1 finds
    // no place.
    EXPECT_EQ(Prepare(1, 14), -1);

    EXPECT_EQ(Prepare(10, 0, true), 7) << "centred mode takes slot 7 first";
    EXPECT_EQ(Prepare(11, 0, true), 6);
    EXPECT_EQ(Prepare(12, 0, true), 8);
}

TEST_F(SoundSystemTest, PlayEffectTwiceSoundsLeftAndRightTogether) {
    g_sound.PlayMusicTrack(0);
    // The mixing thread runs while the effect starts, so a voice started a pass late would lag.
    startMixingThread();
    g_sound.playEffectTwice(3, 1, 13);
    std::uint32_t left = 0, right = 0;
    // Waits about two seconds at most, 400 × 5 ms, for position 800, a tenth of a second into the
    // sample. The limit keeps the test from hanging if nothing is mixed.
    for (int wait = 0; wait < 400 && left < 800; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        getVoicePosition(g_sound.effectVoice[1], left);
    }
    // Mixing stops before the positions are compared, or a pass between the two reads could make
    // equal voices look different.
    stopMixingThread();
    EXPECT_TRUE(SlotPlaying(1));
    EXPECT_TRUE(SlotPlaying(13));
    EXPECT_EQ(g_sound.effectOnVoice[1] >> 16, 3u);
    EXPECT_EQ(g_sound.effectOnVoice[13] >> 16, 3u);
    EXPECT_EQ(g_sound.effects[3].playCount, 2);
    getVoicePosition(g_sound.effectVoice[1], left);
    getVoicePosition(g_sound.effectVoice[13], right);
    EXPECT_GT(left, 0u) << "the effect was mixed";
    EXPECT_EQ(left, right);
}

TEST_F(SoundSystemTest, ResumingLeavesASongThatEndedItselfEnded) {
    g_sound.PlayMusicTrack(2);
    ASSERT_TRUE(g_sound.musicLoaded);
    // At speed 1 each tick plays a row: two ticks use up the pattern, and the third finds the
    // restart position beyond the only order and pauses the player.
    for (int i = 0; i < 3; ++i) playerTick();
    ASSERT_TRUE(modulePlayerState().flags & kPlayerPaused) << "two rows, then nowhere to go on";
    g_sound.pauseOutput();
    g_sound.resumeOutput();
    // Ends mixing before the flags are read, so that no pass can change them meanwhile.
    stopMixingThread();
    EXPECT_TRUE(modulePlayerState().flags & kPlayerPaused) << "the song must not start over";
}

// The exit menu's "Restart Music": the song starts again from its first row, wherever it was.
TEST_F(SoundSystemTest, RestartingTheMusicGoesBackToItsStart) {
    test::XmModule song;   // two orders of 16 rows, 6 ticks a row
    song.channels = 1;
    song.order = {0, 1};
    song.patterns = {test::XmPattern{16}, test::XmPattern{16}};
    dir.write("MUSIQUE/Song.xm", song.Build());
    g_tables.musicFileName[3] = "Song.xm";
    g_sound.PlayMusicTrack(3);
    ASSERT_TRUE(g_sound.musicLoaded);
    // 120 ticks at 6 a row are 20 rows: the 16 of order 0 and four of order 1.
    for (int i = 0; i < 6 * 20; ++i) playerTick();
    ASSERT_EQ(modulePlayerState().order, 1) << "the song has moved on to its second order";
    g_sound.restartMusic();
    // One row's worth of ticks, so the player may stand on row 0 or already on row 1, which the
    // last check allows.
    for (int i = 0; i < 6; ++i) playerTick();
    EXPECT_EQ(modulePlayerState().order, 0) << "back to the start, not to the order before";
    EXPECT_LE(modulePlayerState().row, 1);
}

TEST_F(SoundSystemTest, MusicAndEffectSwitches) {
    g_sound.PlayMusicTrack(1);
    g_sound.toggleMusic();
    EXPECT_FALSE(g_sound.musicEnabled);
    EXPECT_EQ(modulePlayerState().globalVolume, 0);
    EXPECT_TRUE(modulePlayerState().flags & kPlayerPlaying) << "off silences, it does not stop";
    g_sound.toggleMusic();
    EXPECT_EQ(modulePlayerState().globalVolume, 40);

    g_sound.toggleEffects();
    int volume = -1;
    getVoiceVolume(g_sound.effectVoice[5], volume);
    EXPECT_EQ(volume, 0);
    g_sound.playEffect(3, 5);
    getVoiceVolume(g_sound.effectVoice[5], volume);
    EXPECT_EQ(volume, 0) << "an effect played while effects are off is silent";
    // Switching effects on again also raises the voice that was started in silence, back to the
    // full 64.
    g_sound.toggleEffects();
    getVoiceVolume(g_sound.effectVoice[5], volume);
    EXPECT_EQ(volume, 64);

    g_sound.pauseOutput();
    EXPECT_TRUE(modulePlayerState().flags & kPlayerPaused);
    g_sound.resumeOutput();
    EXPECT_FALSE(modulePlayerState().flags & kPlayerPaused);
    stopMixingThread();

    // Stopping the music closes the effect voices too, so effect 3, played above, counts as
    // finished by its handle 3 << 16.
    g_sound.stopMusic();
    EXPECT_FALSE(g_sound.musicLoaded);
    EXPECT_FALSE(g_sound.effectVoicesOpen);
    EXPECT_TRUE(g_sound.isEffectFinished(3u << 16));
}

TEST(SoundSystemSilent, WithoutADeviceEverythingIsQuiet) {
    // StartSound returns false here, and the calls that follow must still return, without music
    // loaded or an effect prepared.
    EXPECT_FALSE(StartSound({AudioOutputChoice::None, {}}));
    CreateSoundEffects();
    g_sound.PlayMusicTrack(0);
    EXPECT_FALSE(g_sound.musicLoaded);
    g_sound.playEffect(3, 7);
    SoundHandle handle = 0;
    EXPECT_FALSE(g_sound.prepareEffect(3, 7, 64, handle, false));
    // With no voice to play it, the effect counts as finished, so a caller waiting for its end
    // does not wait forever.
    EXPECT_TRUE(g_sound.isEffectFinished(handle));
    g_sound.pauseOutput();
    g_sound.resumeOutput();
    StopSound();
    EXPECT_STREQ(SoundSystem::errorText(5), "No audio device found");
}

} // namespace
} // namespace z3
