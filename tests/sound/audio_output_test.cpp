/*
 * Checks the sound output layer through the wave file device, whose result can be read back byte
 * by byte. The tests follow the order the layer insists on: register the drivers, open a device,
 * open a pool of voices, take voices from it, and give everything back in reverse. Calls out of
 * that order are checked by their error codes. Device and mixing thread are shared by the whole
 * program, so the teardown stops the one and closes the other after each test.
 */
#include "sound/audio_error.h"
#include "sound/audio_output.h"
#include "sound/wave_file_driver.h"
#include "sound_fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace z3 {
namespace {

// With 500 turns the thread test waits at least five seconds before it gives up on the file.
void SleepForTest() { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }

struct AudioOutputTest : ::testing::Test {
    void SetUp() override { ASSERT_EQ(registerDrivers(), kAudioOk); }
    void TearDown() override {
        // The thread feeds the device, so it stops first. The results are ignored, because a test
        // may have closed the device itself.
        stopMixingThread();
        closeAudio();
        setWaveOutputPath("");
    }
    test::TempDir dir;
};

TEST_F(AudioOutputTest, ErrorTextsAndUnknownCodes) {
    EXPECT_STREQ(errorText(kAudioBadFileFormat), "Bad file format");
    EXPECT_STREQ(errorText(kAudioInvalidCall), "Invalid audio system call");
    EXPECT_STREQ(errorText(12), "Unknown audio system error");
    EXPECT_STREQ(errorText(-1), "Unknown audio system error");
}

TEST_F(AudioOutputTest, WaveDeviceIsFoundOnlyWithAFileAndRendersIntoIt) {
    AudioCaps caps;
    ASSERT_EQ(getAudioDevCaps(kWaveFileDevice, caps), kAudioOk);
    EXPECT_EQ(caps.name, "Wave File");
    EXPECT_EQ(getAudioDevCaps(9, caps), kAudioBadDevice);
    ASSERT_EQ(getAudioDevCaps(kSdlAudioDevice, caps), kAudioOk);
    EXPECT_EQ(caps.name, "SDL Audio");

    std::uint32_t id = 0;
    // The machine may or may not have another device that answers, so both results pass; only the
    // wave device is ruled out.
    if (pingAudio(id) == kAudioOk) {
        EXPECT_NE(id, kWaveFileDevice) << "no file named yet";
    }
    auto path = dir / "out.wav";
    setWaveOutputPath(path.string());
    ASSERT_EQ(pingAudio(id), kAudioOk);
    EXPECT_EQ(id, kWaveFileDevice);

    AudioDeviceRequest request{kAnyAudioDevice, kFormat16Bit | kFormatStereo, 22050};
    ASSERT_EQ(openAudio(request), kAudioOk);
    // The request goes in asking for any device and comes back with the one chosen.
    EXPECT_EQ(request.deviceId, kWaveFileDevice);
    EXPECT_EQ(openAudio(request), kAudioInvalidCall) << "one device at a time";
    EXPECT_EQ(pingAudio(id), kAudioInvalidCall);
    EXPECT_EQ(registerDrivers(), kAudioInvalidCall);

    ASSERT_EQ(openVoices(2), kAudioOk);
    int a = 0, b = 0, c = 0;
    ASSERT_EQ(createVoice(a), kAudioOk);
    ASSERT_EQ(createVoice(b), kAudioOk);
    EXPECT_EQ(createVoice(c), kAudioNoMemory);
    EXPECT_EQ(closeVoices(), kAudioInvalidCall) << "voices still taken";
    AudioSample sample = test::MakeSample8(std::vector<int>(400, 32));
    ASSERT_EQ(primeVoice(a, sample), kAudioOk);
    ASSERT_EQ(setVoiceFrequency(a, 22050), kAudioOk);
    ASSERT_EQ(setVoiceVolume(a, 64), kAudioOk);
    ASSERT_EQ(startVoice(a), kAudioOk);
    // 1000 frames of two 16-bit values, hence 4000 bytes.
    ASSERT_EQ(updateAudio(1000 * 4), kAudioOk);
    ASSERT_EQ(destroyVoice(a), kAudioOk);
    ASSERT_EQ(destroyVoice(b), kAudioOk);
    EXPECT_EQ(destroyVoice(b), kAudioBadHandle);
    ASSERT_EQ(closeVoices(), kAudioOk);
    ASSERT_EQ(closeAudio(), kAudioOk);

    auto bytes = test::ReadAll(path);
    ASSERT_EQ(bytes.size(), 44u + 4000u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // Low byte first: 0xA0 + 0x0F x 256 = 4000. The two upper bytes are not looked at.
    EXPECT_EQ(bytes[40] | bytes[41] << 8, 4000) << "data size patched at close";
    auto values = test::AsInt16(std::vector<std::uint8_t>(bytes.begin() + 44, bytes.end()));
    EXPECT_NE(values[0], 0);
    // Left and right alternate, so frame 400 starts at value 800. Sample and device both run at
    // 22050, which makes one sample value last one frame.
    EXPECT_EQ(values[2 * 400], 0) << "the sample ended after 400 frames";
}

TEST_F(AudioOutputTest, SilentTablesAnswerWhileNoDeviceIsOpen) {
    ASSERT_FALSE(audioDeviceOpen());
    ASSERT_EQ(openVoices(4), kAudioOk);
    int voice = 0;
    ASSERT_EQ(createVoice(voice), kAudioOk);
    EXPECT_EQ(setVoiceFrequency(voice, 1), kAudioOk) << "nothing is checked when nothing plays";
    bool stopped = false;
    EXPECT_EQ(getVoiceStatus(voice, stopped), kAudioOk);
    EXPECT_TRUE(stopped);
    ASSERT_EQ(destroyVoice(voice), kAudioOk);
    ASSERT_EQ(closeVoices(), kAudioOk);
    EXPECT_EQ(closeAudio(), kAudioInvalidCall);
}

TEST_F(AudioOutputTest, MixingThreadFeedsTheWaveDevice) {
    auto path = dir / "thread.wav";
    setWaveOutputPath(path.string());
    AudioDeviceRequest request{kWaveFileDevice, kFormat16Bit | kFormatStereo, 44100};
    ASSERT_EQ(openAudio(request), kAudioOk);
    startMixingThread();
    EXPECT_TRUE(mixingThreadRunning());
    // Wait on the file, not on a clock: the thread writes as time passes.
    for (int i = 0; i < 500 && std::filesystem::file_size(path) <= 44; ++i) SleepForTest();
    // The thread must be gone before the device it writes to is closed.
    stopMixingThread();
    EXPECT_FALSE(mixingThreadRunning());
    ASSERT_EQ(closeAudio(), kAudioOk);
    EXPECT_GT(test::ReadAll(path).size(), 44u);
}

} // namespace
} // namespace z3
