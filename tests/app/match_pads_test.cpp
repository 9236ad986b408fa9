// The pads of a match: which pad shakes for which board sound, the rumble switch, and the watch
// that notices a pad unplugged mid-match. Real SDL devices: a virtual pad that records its rumble.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "app/match_pads.h"
#include "data/settings_file.h"
#include "input/board_keys.h"
#include "input/input_devices.h"
#include "input/pad_names.h"
#include "match/rules/match.h"
#include "platform/sdl_input.h"
#include "platform/window.h"

namespace z3 {
namespace {

std::vector<Uint16> g_rumbles;  // the low-frequency strength of every rumble the pad got

int RecordRumble(void*, Uint16 low, Uint16) {
    g_rumbles.push_back(low);
    return 0;
}

void PlaySound(void* user, int, int effect) { static_cast<std::vector<int>*>(user)->push_back(effect); }

class MatchPads : public ::testing::Test {
protected:
    void SetUp() override {
        if (!InitVideo(VideoDriver::Offscreen)) GTEST_SKIP() << "no SDL video: " << LastPlatformError();
        ASSERT_TRUE(StartSdlInput(false));
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = 6;
        desc.nbuttons = 15;
        desc.Rumble = &RecordRumble;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0) GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
        pad_ = SDL_JoystickGetDeviceInstanceID(index);
        PollInputDevices();
        ASSERT_TRUE(g_devices.joysticks[0].created());
        g_rumbles.clear();
        saved_ = g_settings;

        // Player 1 plays with the pad of joystick 1, player 2 with the keyboard.
        match_.Board(1).sourceKeys = HumanSourceKeys(PadDefaultKeys(0));
        match_.Board(2).sourceKeys = HumanSourceKeys(PlayerKeys{keys::Left, keys::Right, keys::Up, keys::Down, 0});
        match_.hooks.user = &sounds_;
        match_.hooks.playEffect = &PlaySound;
        InstallRumbleHooks(match_, match_.hooks);
    }
    void TearDown() override {
        g_settings = saved_;
        for (int index = 0; index < SDL_NumJoysticks(); ++index)
            if (SDL_JoystickGetDeviceInstanceID(index) == pad_) SDL_JoystickDetachVirtual(index);
        PollInputDevices();
        StopSdlInput();
        QuitVideo();
    }
    void Sound(int slot, int effect) { match_.hooks.playEffect(match_.hooks.user, slot, effect); }

    Match match_;
    std::vector<int> sounds_;
    SDL_JoystickID pad_ = -1;
    GameSettings saved_;
};

TEST_F(MatchPads, ADetonationAndATopOutShakeTheBoardsPadAndStillSound) {
    Sound(10, 1);  // a detonation on board 2: a keyboard player
    Sound(4, 7);   // a landing on board 1: no rumble
    EXPECT_TRUE(g_rumbles.empty());
    Sound(4, 1);
    ASSERT_EQ(g_rumbles.size(), 1u) << "a detonation on board 1";
    Sound(4, 75);
    ASSERT_EQ(g_rumbles.size(), 2u) << "board 1 topped out";
    EXPECT_GT(g_rumbles[1], g_rumbles[0]) << "losing shakes harder";
    EXPECT_EQ(sounds_, (std::vector<int>{1, 7, 1, 75})) << "every sound still plays";

    match_.Board(2).won = 1;
    RumbleLoser(match_);
    EXPECT_EQ(g_rumbles.size(), 2u) << "the top-out already shook for the loss";
}

TEST_F(MatchPads, ALossByTheLevelLimitShakesAtTheEndAndTheSwitchStopsAll) {
    match_.Board(2).won = 1;
    RumbleLoser(match_);
    RumbleLoser(match_);
    EXPECT_EQ(g_rumbles.size(), 1u) << "once";

    g_settings.rumbleOff = 1;
    InstallRumbleHooks(match_, match_.hooks);
    Sound(4, 1);
    Sound(4, 75);
    RumbleLoser(match_);
    EXPECT_EQ(g_rumbles.size(), 1u);
    EXPECT_EQ(sounds_, (std::vector<int>{1, 75})) << "the sounds are not stacked twice";
}

TEST_F(MatchPads, TheWatchNamesThePlayerWhosePadWentAndSeesItBack) {
    ArmPadWatch(match_);
    EXPECT_EQ(PadGonePlayer(match_), 0);
    SDL_JoystickDetachVirtual(0);
    PollInputDevices();
    EXPECT_EQ(PadGonePlayer(match_), 1);
    EXPECT_FALSE(PlayerHasPad(match_, 1));
    EXPECT_TRUE(PlayerHasPad(match_, 2)) << "a keyboard player needs no pad";

    match_.Board(1).isComputer = true;  // the computer took over the board (test key F4)
    EXPECT_EQ(PadGonePlayer(match_), 0);
    match_.Board(1).isComputer = false;

    // Another pad plugged in takes player 1's slot.
    pad_ = SDL_JoystickGetDeviceInstanceID(SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0));
    PollInputDevices();
    EXPECT_TRUE(PlayerHasPad(match_, 1));
    EXPECT_EQ(PadGonePlayer(match_), 0);
    ArmPadWatch(match_);
    EXPECT_EQ(PadGonePlayer(match_), 0);
}

} // namespace
} // namespace z3
