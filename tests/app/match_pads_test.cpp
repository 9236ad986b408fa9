// The pads of a match: which pad shakes for which board sound, the rumble switch, the watch that
// notices a pad unplugged mid-match and the pause that waits for it. Real SDL devices: virtual pads,
// one of them recording its rumble.
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <string>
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

// SDL's input with no stick in; pads are plugged and unplugged by instance id, since device
// indices move as sticks come and go.
class PadsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!InitVideo(VideoDriver::Offscreen)) GTEST_SKIP() << "no SDL video: " << LastPlatformError();
        ASSERT_TRUE(StartSdlInput(false));
        saved_ = g_settings;
    }
    void TearDown() override {
        g_settings = saved_;
        while (!plugged_.empty()) Unplug(plugged_.back());
        StopSdlInput();
        QuitVideo();
    }
    // A pad SDL knows, -1 when SDL has no virtual sticks; the game sees it at its next poll.
    SDL_JoystickID Plug(bool recordsRumble = false) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = 6;
        desc.nbuttons = 15;
        if (recordsRumble) desc.Rumble = &RecordRumble;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0) return -1;
        plugged_.push_back(SDL_JoystickGetDeviceInstanceID(index));
        PollInputDevices();
        return plugged_.back();
    }
    void Unplug(SDL_JoystickID pad) {
        for (int index = 0; index < SDL_NumJoysticks(); ++index)
            if (SDL_JoystickGetDeviceInstanceID(index) == pad) SDL_JoystickDetachVirtual(index);
        std::erase(plugged_, pad);
        PollInputDevices();
    }

    Match match_;
    std::vector<SDL_JoystickID> plugged_;
    GameSettings saved_;
};

class MatchPads : public PadsFixture {
protected:
    void SetUp() override {
        PadsFixture::SetUp();
        if (IsSkipped()) return;
        pad_ = Plug(true);
        if (pad_ < 0) GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
        ASSERT_TRUE(g_devices.joysticks[0].created());
        g_rumbles.clear();

        // Player 1 plays with the pad of joystick 1, player 2 with the keyboard.
        match_.Board(1).sourceKeys = HumanSourceKeys(PadDefaultKeys(0));
        match_.Board(2).sourceKeys = HumanSourceKeys(PlayerKeys{keys::Left, keys::Right, keys::Up, keys::Down, 0});
        match_.hooks.user = &sounds_;
        match_.hooks.playEffect = &PlaySound;
        InstallRumbleHooks(match_, match_.hooks);
    }
    void Sound(int slot, int effect) { match_.hooks.playEffect(match_.hooks.user, slot, effect); }

    std::vector<int> sounds_;
    SDL_JoystickID pad_ = -1;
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
    EXPECT_EQ(PadPausePlayer(match_), 0);
    Unplug(pad_);
    EXPECT_EQ(PadGonePlayer(match_), 1);
    EXPECT_FALSE(PlayerHasPad(match_, 1));
    EXPECT_TRUE(PlayerHasPad(match_, 2)) << "a keyboard player needs no pad";

    match_.Board(1).isComputer = true;  // the computer took over the board (test key F4)
    EXPECT_EQ(PadGonePlayer(match_), 0);
    match_.Board(1).isComputer = false;

    // Another pad plugged in takes player 1's slot.
    Plug();
    EXPECT_TRUE(PlayerHasPad(match_, 1));
    EXPECT_EQ(PadGonePlayer(match_), 0);
    ArmPadWatch(match_);
    EXPECT_EQ(PadGonePlayer(match_), 0);
}

// The pause does not end by itself: not when the pad comes back, not when the exit menu opened over
// it closes (the flow asks again then), only when its key is pressed.
TEST_F(MatchPads, ThePauseWaitsForItsPlayerUntilItsKeyWhateverHappensMeanwhile) {
    ArmPadWatch(match_);
    Unplug(pad_);
    EXPECT_EQ(PadPausePlayer(match_), 1);
    EXPECT_EQ(PadPausePlayer(match_), 1) << "asked again, as on leaving the exit menu";
    Plug();
    EXPECT_EQ(PadPausePlayer(match_), 1) << "his pad is back, the key is still to come";
    EndPadPause();
    EXPECT_EQ(PadPausePlayer(match_), 0);

    Unplug(plugged_.back());
    EXPECT_EQ(PadPausePlayer(match_), 1) << "the watch stays armed after a pause";
    ArmPadWatch(match_);
    EXPECT_EQ(PadPausePlayer(match_), 0) << "a new match forgets the pause and a pad that was out at its start";
}

// Both players set to play with a pad, the match started before any was plugged in: the first pad
// goes to player 1, the second to player 2, whichever joystick each one's keys name, and each
// unplug names its own player.
TEST_F(PadsFixture, TwoPadsGoToTheTwoPadPlayersInTurnAndTheNoticeNamesTheRightOne) {
    for (const std::array<int, 2> slots : {std::array{0, 1}, std::array{1, 0}}) {
        SCOPED_TRACE("player 1 on joystick " + std::to_string(slots[0] + 1));
        for (std::size_t i = 0; i < 2; ++i) {
            const PlayerKeys keys = PadDefaultKeys(slots[i]);
            g_settings.playerKeys[i] = {keys.left, keys.right, keys.permute, keys.down};
            match_.boards[i].sourceKeys = HumanSourceKeys(keys);
        }
        ArmPadWatch(match_);
        EXPECT_EQ(PadPausePlayer(match_), 0) << "no pad was in at the start: nobody is waited for";

        const SDL_JoystickID first = Plug();
        if (first < 0) GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
        EXPECT_TRUE(PlayerHasPad(match_, 1));
        EXPECT_FALSE(PlayerHasPad(match_, 2));
        const SDL_JoystickID second = Plug();
        EXPECT_TRUE(PlayerHasPad(match_, 2));

        Unplug(second);
        EXPECT_EQ(PadGonePlayer(match_), 2);
        EXPECT_EQ(PadPausePlayer(match_), 2);
        EXPECT_TRUE(PlayerHasPad(match_, 1)) << "player 1 keeps his pad";

        // Both out: player 1 is named first; once his pad is back the pause moves on to player 2.
        Unplug(first);
        EndPadPause();
        EXPECT_EQ(PadPausePlayer(match_), 1);
        Plug();
        EXPECT_EQ(PadPausePlayer(match_), 2) << "the one pad back went to player 1's slot";
        EXPECT_FALSE(PlayerHasPad(match_, 2));
        while (!plugged_.empty()) Unplug(plugged_.back());
    }
}

} // namespace
} // namespace z3
