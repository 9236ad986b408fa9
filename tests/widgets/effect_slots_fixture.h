#pragma once
// A sound system that keeps every effect it plays: a data folder whose effects are all one long
// wave, the output into a wave file, the mixing thread stopped. Tests read which effect sounds on
// which stereo slot (EffectOn) and how often an effect was started (g_sound.effects[id].playCount).
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "data/game_tables.h"
#include "sound/audio_output.h"
#include "sound/sound_fixtures.h"
#include "sound/sound_system.h"
#include "sound/xm_builder.h"
#include "support/temp_dir.h"

namespace z3::test {

class EffectSlots {
public:
    EffectSlots() {
        previous_ = std::filesystem::current_path();
        XmModule silent;
        silent.channels = 1;
        dir_.write("MUSIQUE/MUSNULL.XM", silent.Build());
        dir_.write("SON/Long.wav", WaveFile({1, 1, 8, 8000, std::vector<std::uint8_t>(8000, 0xC0)}));
        std::filesystem::current_path(dir_.path());
        savedTables_ = g_tables;
        for (std::size_t i = 0; i < kSoundEffectCount; ++i) {
            g_tables.sfxFileName[i] = "LONG.WAV";
            g_tables.sfxPriority[i] = 5;
        }
        EXPECT_TRUE(StartSound({AudioOutputChoice::WaveFile, (dir_ / "out.wav").string()}));
        stopMixingThread();
        CreateSoundEffects();
        g_sound.PlayMusicTrack(0);
    }
    ~EffectSlots() {
        StopSound();
        g_tables = savedTables_;
        std::filesystem::current_path(previous_);
    }
    EffectSlots(const EffectSlots&) = delete;
    EffectSlots& operator=(const EffectSlots&) = delete;

    // The effect sounding on a stereo slot, -1 for none.
    static int EffectOn(int slot) {
        const SoundHandle h = g_sound.effectOnVoice[std::size_t(slot)];
        return h == kNoSound ? -1 : int(h >> 16);
    }
    static std::uint16_t TimesPlayed(int effect) { return g_sound.effects[std::size_t(effect)].playCount; }

private:
    TempDir dir_;
    std::filesystem::path previous_;
    GameTables savedTables_;
};

} // namespace z3::test
