// The GO button driven frame by frame: clicks, refusals with their sounds on the players' sides,
// the appearing bounce and the code written once the button has shrunk away.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/frame_clock.h"
#include "core/game_state.h"
#include "gfx/hit_test.h"
#include "gfx/screen_layers.h"
#include "input/input_reset.h"
#include "input/input_system.h"
#include "sound/sound_system.h"
#include "widgets/effect_slots_fixture.h"
#include "widgets/go_button.h"

namespace z3 {
namespace {

constexpr std::uint32_t kFrameMs = 16;

class GoButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        sound_ = std::make_unique<test::EffectSlots>();
        g_game = GameState{};
        g_game.GameMode = kTwoPlayerPractice;
        g_layers.main.Clear();
        ScreenResult = 0;
        ResetInputForScreen(g_input);
        g_framePointer = {0, 0, false};
        g_clock.frameDelta = kFrameMs;
    }
    void TearDown() override {
        g_layers.main.Clear();
        sound_.reset();
        g_game = GameState{};
        ScreenResult = 0;
    }

    void Frame() {
        g_input.UpdateScreen(kFrameMs);
        g_layers.main.Update();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    static void Point(std::int32_t x, std::int32_t y) { g_framePointer = {x, y, false}; }
    static void Mouse(bool down) {
        if (down) g_input.Press(keys::MouseB1, 0, 0);
        else g_input.Release(keys::MouseB1, 0, 0);
    }
    void Click() {
        Mouse(true);
        Frames(2);
        Mouse(false);
        Frames(2);
    }
    static int EffectOn(int slot) { return test::EffectSlots::EffectOn(slot); }

    std::unique_ptr<test::EffectSlots> sound_;
};

// A press over the button, moved off and released elsewhere, is no click; a click is, and the code
// comes once the button has shrunk to nothing.
TEST_F(GoButtonTest, AClickShrinksTheButtonThenWritesItsCode) {
    GoButton* go = CreateGoButton(1, 320, 149, GoButtonMode::PlayerSelection);
    Frames(80);
    Point(330, 160);
    Frame();
    Mouse(true);
    Frames(2);
    Point(100, 400);
    Frames(2);
    Mouse(false);
    Frames(30);
    EXPECT_FALSE(GoClicked);
    EXPECT_EQ(ScreenResult, 0u);

    Point(320 - 70, 149 + 50);  // a corner of the 149 x 103 box
    Frame();
    Click();
    EXPECT_TRUE(GoClicked);
    EXPECT_EQ(EffectOn(1), 7);
    EXPECT_EQ(EffectOn(13), 7);
    int frames = 0;
    while (ScreenResult == 0 && frames++ < 200) {
        EXPECT_GT(go->scale.current, 0) << "the code came before the button was gone";
        Frame();
    }
    EXPECT_EQ(ScreenResult, 1u);
    EXPECT_EQ(go->scale.current, 0);

    // A new button clears the flag.
    CreateGoButton(1, 320, 149, GoButtonMode::PlayerSelection);
    EXPECT_FALSE(GoClicked);
}

// On the display confirmation the button is usable at once, while it still grows.
TEST_F(GoButtonTest, UsableWhileItAppears) {
    GoButton* go = CreateGoButton(1, 578, 413, GoButtonMode::DisplayCheck);
    Point(578, 413);
    Frame();
    Click();
    EXPECT_TRUE(GoClicked);
    EXPECT_LT(go->scale.current, 100);
}

// It grows past full size to 120, then swings around 100 with swings four fifths of the last.
TEST_F(GoButtonTest, AppearsWithADyingBounce) {
    GoButton* go = CreateGoButton(1, 320, 130, GoButtonMode::Versus);
    std::vector<std::int32_t> turns;
    std::int32_t last = go->scale.current, direction = 1;
    for (int i = 0; i < 400; ++i) {
        Frame();
        const std::int32_t now = go->scale.current;
        const std::int32_t d = now > last ? 1 : now < last ? -1 : 0;
        if (d != 0 && d != direction) {
            turns.push_back(last);
            direction = d;
        }
        last = now;
    }
    turns.push_back(last);
    EXPECT_EQ(turns, (std::vector<std::int32_t>{120, 84, 112, 91, 107, 95, 104, 97, 102, 99, 100}));
}

// A beaten character holds the button back: no click, and the refusal sounds on the side of each
// player who cannot confirm; on a network host, before the joining side has confirmed, on both.
TEST_F(GoButtonTest, RefusalSoundsOnTheBlockedPlayersSides) {
    struct Case {
        const char* what;
        bool beaten1, beaten2;
        bool netHost;
        int slot4, slot10;  // effect expected there, -1 none
    };
    const Case cases[] = {
        {"player 1 beaten", true, false, false, 3, -1},
        {"player 2 beaten", false, true, false, -1, 3},
        {"both beaten", true, true, false, 3, 3},
        {"host before the joiner confirmed", false, false, true, 3, 3},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        g_game.character = {4, 9};
        g_game.beaten[0][4] = c.beaten1;
        g_game.beaten[1][9] = c.beaten2;
        g_game.NetGame = g_game.NetHost = c.netHost;
        CreateGoButton(1, 320, 149, GoButtonMode::PlayerSelection);
        Frames(80);
        Point(320, 149);
        Frame();
        Click();
        EXPECT_FALSE(GoClicked) << c.what;
        EXPECT_EQ(EffectOn(4), c.slot4) << c.what;
        EXPECT_EQ(EffectOn(10), c.slot10) << c.what;
        // A new press refuses again; holding it does not.
        const int refusals = (c.slot4 >= 0) + (c.slot10 >= 0);
        const std::uint16_t played = g_sound.effects[3].playCount;
        Mouse(true);
        Frames(2);
        EXPECT_EQ(g_sound.effects[3].playCount, played + refusals) << c.what;
        Frames(10);
        EXPECT_EQ(g_sound.effects[3].playCount, played + refusals) << c.what;
        Mouse(false);
        Frame();
    }
}

TEST_F(GoButtonTest, EnablingFollowsTheChoicesOfTheConfirmingPlayers) {
    g_game.character = {2, 3};
    EXPECT_TRUE(GoButtonEnabled(GoButtonMode::PlayerSelection));
    g_game.beaten[0][2] = true;
    EXPECT_FALSE(GoButtonEnabled(GoButtonMode::PlayerSelection));
    g_game.NetGame = g_game.NetClient = true;  // the joining side confirms only its own choice
    EXPECT_TRUE(GoButtonEnabled(GoButtonMode::PlayerSelection));
    g_game.NetClient = false;
    g_game.NetHost = true;  // the host waits for the joining side
    EXPECT_FALSE(GoButtonEnabled(GoButtonMode::Versus));
    EXPECT_TRUE(GoButtonEnabled(GoButtonMode::DisplayCheck));
    g_game = GameState{};
    g_game.character = {0, kNoCharacter};
    EXPECT_FALSE(GoButtonEnabled(GoButtonMode::PlayerSelection)) << "no character chosen yet";
}

} // namespace
} // namespace z3
