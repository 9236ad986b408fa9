// The player selection built as SetupEnterState builds it and driven frame by frame: the choices,
// the rows that answer in each game, the keys of each player, the random spin, the spoken names,
// the counters and the beaten marks.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/random_generator.h"
#include "data/game_tables.h"
#include "data/settings_file.h"
#include "frontend/player_selection.h"
#include "frontend/player_selection_parts.h"
#include "frontend/selection_button.h"
#include "gfx/hit_test.h"
#include "gfx/screen_layers.h"
#include "input/input_devices.h"
#include "input/input_reset.h"
#include "input/input_system.h"
#include "input/pad_menu.h"
#include "net/net_session.h"
#include "widgets/effect_slots_fixture.h"
#include "widgets/go_button.h"

namespace z3 {
namespace {

constexpr std::uint32_t kFrameMs = 10;

TEST(SelectionChoices, CharactersAndArenasWrap) {
    struct Case {
        int (*choose)(int);
        int from, to;
    };
    const Case characters[] = {{&NextCharacter, 18, 0}, {&PreviousCharacter, 0, 18}, {&PreviousCharacter, -1, 18},
                               {&NextCharacter, -1, 0}, {&NextCharacter, 6, 7},       {&PreviousCharacter, 7, 6}};
    for (const Case& c : characters) EXPECT_EQ(c.choose(c.from), c.to) << c.from;

    struct ArenaCase {
        int (*choose)(int, int);
        int from, count, to;
    };
    const ArenaCase arenas[] = {{&NextArena, 19, 20, 0},    {&NextArena, 18, 19, 0},     {&NextArena, 18, 20, 19},
                                {&PreviousArena, 0, 20, 19}, {&PreviousArena, 0, 19, 18}, {&PreviousArena, -1, 19, 18},
                                {&NextArena, -1, 19, 0}};
    for (const ArenaCase& c : arenas) EXPECT_EQ(c.choose(c.from, c.count), c.to) << c.from << " of " << c.count;
}

// A random character is never one the player has been beaten with; with all beaten it is 0.
TEST(SelectionChoices, RandomCharacterSkipsTheBeaten) {
    RandomGenerator generator;
    generator.Seed(7);
    std::array<bool, kCharacterCount> beaten{};
    for (std::size_t c = 0; c < kCharacterCount; ++c) beaten[c] = c % 3 != 1;
    for (int i = 0; i < 200; ++i) EXPECT_EQ(RandomCharacter(beaten, generator) % 3, 1);
    beaten.fill(true);
    EXPECT_EQ(RandomCharacter(beaten, generator), 0);
    beaten[11] = false;
    EXPECT_EQ(RandomCharacter(beaten, generator), 11);
}

class PlayerSelection : public ::testing::Test {
protected:
    void SetUp() override {
        sound_ = std::make_unique<test::EffectSlots>();
        savedSettings_ = g_settings;
        g_game = GameState{};
        g_game.GameMode = kTwoPlayerPractice;
        g_game.playerHuman = {true, true};
        g_game.character = {0, 0};
        g_game.arena = 0;
        g_game.arenaCount = 19;
        for (std::size_t c = 0; c < kCharacterCount; ++c) {
            g_tables.nameSfx[c] = int(20 + c);
            g_tables.characterInfo[c] = {"FIGHTER " + std::to_string(c), "A LINE"};
        }
        g_layers.main.Clear();
        ScreenResult = 0;
        ResetInputForScreen(g_input);
        g_framePointer = {0, 0, false};
        g_clock.frameDelta = kFrameMs;
        MatchRandom.Seed(1);
    }
    void TearDown() override {
        g_layers.main.Clear();
        g_settings = savedSettings_;
        g_game = GameState{};
        sound_.reset();
    }

    void Frame() {
        g_input.UpdateScreen(kFrameMs);
        g_padMenu.Step(g_input, kFrameMs, g_framePointer, false);
        g_layers.main.Update();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    static void Key(KeyCode code, bool down) {
        if (down) g_input.Press(code, 0, 0);
        else g_input.Release(code, 0, 0);
    }
    void Tap(KeyCode code) {
        Key(code, true);
        Frames(2);
        Key(code, false);
        Frames(2);
    }
    // Clicks the selection button with this id where the screen has it.
    void Click(std::int32_t id) {
        const ScreenObject* button = g_layers.main.FindById(id);
        ASSERT_NE(button, nullptr) << id;
        g_framePointer = {button->posX.current, button->posY.current, false};
        Frame();
        Tap(keys::MouseB1);
        g_framePointer = {0, 0, false};
        Frame();
    }

    std::unique_ptr<test::EffectSlots> sound_;
    GameSettings savedSettings_;
};

// In the one-player tournament only player 1's row answers; player 2 and the arena are the stage
// opponent's.
TEST_F(PlayerSelection, OnlyPlayerOneChoosesInTheTournament) {
    g_game.GameMode = kOnePlayerTournament;
    g_game.playerHuman = {true, false};
    g_game.character = {3, 8};
    g_game.arena = 8;
    BuildPlayerSelection();
    Frame();
    for (std::int32_t id : {7, 8, 9, 10, 11, 12}) Click(id);
    EXPECT_EQ(g_game.character[1], 8);
    EXPECT_EQ(g_game.arena, 8);
    EXPECT_EQ(g_layers.main.FindById(9)->image.frame, 3 + 2) << "player 2's next shows disabled";
    Click(6);
    EXPECT_EQ(g_game.character[0], 4);
    Click(4);
    Click(4);
    EXPECT_EQ(g_game.character[0], 2);
}

// A player whose bindings hold any mouse code chooses with the mouse alone; the other player's
// keys still work. By default player 1 has the arrows and player 2 the mouse.
TEST_F(PlayerSelection, KeysOnlyForPlayersWithoutMouseBindings) {
    BuildPlayerSelection();
    Frame();
    Tap(keys::Right);
    EXPECT_EQ(g_game.character[0], 1);
    Tap(keys::Left);
    Tap(keys::Left);
    EXPECT_EQ(g_game.character[0], 18);
    EXPECT_EQ(g_game.character[1], 0);

    TearDown();
    SetUp();
    g_settings.playerKeys[0] = {keys::Left, keys::Right, keys::Up, keys::MouseB2};
    g_settings.playerKeys[1] = {30, 32, 17, 31};  // A, D, W, S
    BuildPlayerSelection();
    Frame();
    Tap(keys::Right);
    EXPECT_EQ(g_game.character[0], 0) << "player 1 has a mouse binding";
    Tap(32);
    EXPECT_EQ(g_game.character[1], 1);
    Click(6);
    EXPECT_EQ(g_game.character[0], 1) << "the mouse still works for him";
}

// Holding the random key does nothing; its release starts ten picks, one per 100 ms; pressing and
// releasing again during the spin stops it.
TEST_F(PlayerSelection, RandomSpinsTenPicksOnRelease) {
    BuildPlayerSelection();
    Frame();
    const auto draws = [] { return MatchRandom.draws; };
    const std::uint64_t start = draws();
    Key(keys::Up, true);
    Frames(60);
    EXPECT_EQ(draws(), start) << "nothing while held";
    Key(keys::Up, false);
    Frames(2);
    Frames(120);  // 1.2 s
    EXPECT_EQ(draws() - start, 10u);

    const std::uint64_t second = draws();
    Tap(keys::Up);
    Frames(25);  // about 250 ms into the spin
    Tap(keys::Up);
    const std::uint64_t stopped = draws();
    EXPECT_GT(stopped - second, 0u);
    EXPECT_LT(stopped - second, 6u);
    Frames(150);
    EXPECT_EQ(draws(), stopped) << "the second press stopped the spin";
}

// Each player's own pad steers his own row: left and right his previous and next, X or Y the dice;
// down takes player 1's pad to the arena's row. A is GO's: it throws no dice although it is player
// 1's PERMUTE. B is ESCAPE.
TEST_F(PlayerSelection, EachPlayersPadSteersHisOwnRow) {
    g_settings.playerKeys[0] = {keys::JoyLeft, keys::JoyRight, keys::JoyB1, keys::JoyB1 + 1};
    g_settings.playerKeys[1] = {keys::Joy2Left, keys::Joy2Right, keys::Joy2B1, keys::Joy2B1 + 1};
    g_devices.Apply(DeviceEvent::JoyAttach(0, true));
    g_devices.Apply(DeviceEvent::JoyAttach(1, true));
    BuildPlayerSelection();
    Frame();
    const auto hat = [this](int slot, std::uint32_t bits) {
        g_devices.Apply(DeviceEvent::JoyHat(slot, bits));
        Frames(3);
        g_devices.Apply(DeviceEvent::JoyHat(slot, 0));
        Frames(3);
    };
    const auto button = [this](int slot, int number) {
        g_devices.Apply(DeviceEvent::JoyButton(slot, number, true));
        Frames(3);
        g_devices.Apply(DeviceEvent::JoyButton(slot, number, false));
        Frames(3);
    };
    const std::uint64_t start = MatchRandom.draws;
    button(0, kPadButtonA);
    Frames(120);
    EXPECT_EQ(MatchRandom.draws, start) << "A threw the dice";
    hat(0, JoystickDevice::kHatRight);
    hat(1, JoystickDevice::kHatLeft);
    EXPECT_EQ(g_game.character[0], 1);
    EXPECT_EQ(g_game.character[1], 18);
    hat(0, JoystickDevice::kHatDown);
    hat(0, JoystickDevice::kHatRight);
    EXPECT_EQ(g_game.arena, 1);
    EXPECT_EQ(g_game.character[0], 1) << "player 1's pad left his head for the arena";
    const std::uint64_t before = MatchRandom.draws;
    button(1, kPadButtonY);
    Frames(150);
    EXPECT_GE(MatchRandom.draws - before, 10u) << "Y spins player 2's dice";
    button(1, kPadButtonB);
    EXPECT_TRUE(g_input.IsPressed(keys::Escape));
    g_padMenu.HandBackToPointer();
    for (JoystickDevice& stick : g_devices.joysticks) {
        stick.Attach(false);
        stick.Detach();
    }
}

// Player 1's name is heard 100 ms after the build, player 2's 1100 ms after; quick changes give
// only the last name, 800 ms after the last change.
TEST_F(PlayerSelection, NamesAreSpokenAfterTheirDelays) {
    g_game.character = {2, 5};
    BuildPlayerSelection();
    int heard1 = -1, heard2 = -1;
    for (int frame = 1; frame <= 150; ++frame) {
        Frame();
        if (heard1 < 0 && test::EffectSlots::TimesPlayed(22) > 0) heard1 = frame;
        if (heard2 < 0 && test::EffectSlots::TimesPlayed(25) > 0) heard2 = frame;
    }
    // Each frame is 10 ms; an object's timers skip the frame it was made in.
    EXPECT_NEAR(heard1 * 10, 100, 20);
    EXPECT_NEAR(heard2 * 10, 1100, 20);
    EXPECT_EQ(test::EffectSlots::EffectOn(1), 22);
    EXPECT_EQ(test::EffectSlots::EffectOn(13), 25);

    // A name sounds on two voices of its slot (playEffectTwice), so each one counts twice.
    for (int i = 0; i < 3; ++i) Tap(keys::Right);  // 3, 4, 5
    int heard = -1;
    for (int frame = 1; frame <= 120; ++frame) {
        Frame();
        if (heard < 0 && test::EffectSlots::TimesPlayed(25) == 4) heard = frame;
    }
    EXPECT_EQ(test::EffectSlots::TimesPlayed(23), 0);
    EXPECT_EQ(test::EffectSlots::TimesPlayed(24), 0);
    EXPECT_NEAR(heard * 10, 800, 30);
}

TEST_F(PlayerSelection, CountersShowPositionAndTotal) {
    struct Case {
        SelectionSide side;
        int value, arenaCount;
        const char* text;
    };
    const Case cases[] = {
        {SelectionSide::Player1, 6, 19, "07/19"},  {SelectionSide::Player2, 18, 19, "19/19"},
        {SelectionSide::Arena, 19, 20, "20/20"},   {SelectionSide::Arena, 18, 19, "19/19"},
        {SelectionSide::Player1, -1, 19, "?\?/19"}, {SelectionSide::Arena, -1, 20, "?\?/20"},
    };
    for (const Case& c : cases) {
        g_game.arenaCount = c.arenaCount;
        if (c.side == SelectionSide::Arena) g_game.arena = c.value;
        else g_game.character[c.side == SelectionSide::Player1 ? 0 : 1] = c.value;
        EXPECT_EQ(CounterText(c.side), c.text);
    }
}

// The arena buttons go round the arenas there are: 20 once the extra arena is unlocked.
TEST_F(PlayerSelection, ArenaButtonsFollowTheArenaCount) {
    for (int count : {19, 20}) {
        TearDown();
        SetUp();
        g_game.arenaCount = count;
        BuildPlayerSelection();
        Frame();
        Click(10);
        EXPECT_EQ(g_game.arena, count - 1);
        Click(12);
        EXPECT_EQ(g_game.arena, 0);
    }
}

// A beaten character is crossed out and cannot be confirmed; none chosen shows the question mark.
// With the tester's marker F4 and F5 flip the entries.
TEST_F(PlayerSelection, BeatenCharactersAreCrossedOut) {
    g_game.GameMode = kOnePlayerTournament;
    g_game.character = {4, 9};
    g_game.beaten[0][4] = true;
    g_settings.TesterMarker = true;
    BuildPlayerSelection();
    Frame();
    auto mark = [](int index) -> const ScreenObject* {
        int seen = 0;
        for (std::size_t i = 0; i < g_layers.main.size(); ++i) {
            const ScreenObject* o = g_layers.main.GetAt(i);
            if (o->image.name == "CROSS" || o->image.name == "INTERO") {
                if (seen++ == index) return o;
            }
        }
        return nullptr;
    };
    ASSERT_NE(mark(0), nullptr);
    EXPECT_TRUE(mark(0)->visible);
    EXPECT_EQ(mark(0)->image.name, "CROSS");
    EXPECT_FALSE(mark(1)->visible);
    EXPECT_FALSE(GoButtonEnabled(GoButtonMode::PlayerSelection));

    Tap(keys::F1 + 3);  // F4: player 1's entry back
    EXPECT_FALSE(g_game.beaten[0][4]);
    EXPECT_FALSE(mark(0)->visible);
    EXPECT_TRUE(GoButtonEnabled(GoButtonMode::PlayerSelection));

    g_game.character[1] = kNoCharacter;
    Frame();
    EXPECT_TRUE(mark(1)->visible);
    EXPECT_EQ(mark(1)->image.name, "INTERO");
}

// On the host, player 2 stays unknown until the joining player is here and his character came; the
// host chooses his own character and the arena, never player 2's; GO waits for the joiner's.
TEST_F(PlayerSelection, TheHostWaitsForTheJoiningPlayer) {
    g_game.NetGame = g_game.NetHost = true;
    g_game.character = {3, kNoCharacter};
    g_netSession.PeerPresentEvent.Reset();
    g_netSession.SelectionDoneEvent.Reset();
    BuildPlayerSelection();
    Frame();
    EXPECT_EQ(CounterText(SelectionSide::Player2), "?\?/19");
    g_game.character[1] = 5;
    EXPECT_EQ(CounterText(SelectionSide::Player2), "?\?/19") << "not before the joiner is present";
    g_netSession.PeerPresentEvent.Set();
    EXPECT_EQ(CounterText(SelectionSide::Player2), "06/19");

    Click(9);
    Click(12);
    Click(6);
    EXPECT_EQ(g_game.character, (std::array<int, 2>{4, 5}));
    EXPECT_EQ(g_game.arena, 1);
    EXPECT_FALSE(GoButtonEnabled(GoButtonMode::PlayerSelection));
    const std::array<std::uint8_t, 1> selectionDone{8};
    g_netSession.ReceiveForTest(selectionDone);
    EXPECT_TRUE(GoButtonEnabled(GoButtonMode::PlayerSelection));
    g_netSession.PeerPresentEvent.Reset();
    g_netSession.SelectionDoneEvent.Reset();
}

// The joining side chooses only its own character (player 2), with its player-1 keys.
TEST_F(PlayerSelection, TheJoiningSideChoosesItsOwnCharacter) {
    g_game.NetGame = g_game.NetClient = true;
    g_game.character = {0, 0};
    BuildPlayerSelection();
    Frame();
    Click(6);
    Click(12);
    Tap(keys::Right);
    EXPECT_EQ(g_game.character, (std::array<int, 2>{0, 1}));
    EXPECT_EQ(g_game.arena, 0);
}

// Once GO has been clicked no row answers any more.
TEST_F(PlayerSelection, NothingChangesAfterGo) {
    BuildPlayerSelection();
    Frame();
    GoClicked = true;
    Tap(keys::Right);
    Click(6);
    Click(12);
    EXPECT_EQ(g_game.character[0], 0);
    EXPECT_EQ(g_game.arena, 0);
}

// A demonstration starts with all three random buttons spinning.
TEST_F(PlayerSelection, ADemoStartsSpinning) {
    g_settings.DemoMode = true;
    g_game.playerHuman = {false, false};
    BuildPlayerSelection();
    const std::uint64_t start = MatchRandom.draws;
    Frames(150);
    EXPECT_EQ(MatchRandom.draws - start, 30u);
}

} // namespace
} // namespace z3
