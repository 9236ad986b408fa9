// Where each screen's exit leads, for a local game, the host and the joining side: the states
// are run one at a time on the null graphics device, with no screen built, and the state they
// hand on to is compared with the table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/flow_controller.h"
#include "core/game_state.h"
#include "data/settings_file.h"
#include "gfx/graphics_device.h"
#include "gfx/screen_layers.h"
#include "platform/null_backend.h"

namespace z3 {

namespace {

std::string Name(FlowState s) { return s ? FlowStateName(s) : "nothing"; }

enum class Side { Local, Host, Joining };
const char* SideName(Side s) { return s == Side::Local ? "local" : s == Side::Host ? "host" : "joining"; }

class FlowTransitions : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateGraphicsDeviceOn(CreateNullBackend(640, 480)));
        savedGame_ = g_game;
        savedSettings_ = g_settings;
        g_settings.DeveloperMarker = g_settings.TesterMarker = false;
        g_settings.DemoMode = false;
    }
    void TearDown() override {
        g_game = savedGame_;
        g_settings = savedSettings_;
        ScreenResult = 0;
    }
    // No peer is ever connected here: in a network game the peer has gone.
    static void PlayAs(Side side) {
        g_game.NetGame = side != Side::Local;
        g_game.NetHost = side == Side::Host;
        g_game.NetClient = side == Side::Joining;
    }

    GameState savedGame_;
    GameSettings savedSettings_;
};

// Each step tears its screen down and enters the next one.
TEST_F(FlowTransitions, EachStepEntersItsScreen) {
    struct Case {
        FlowState step, next;
    };
    const Case cases[] = {
        {&MenuToQuitStep, &QuitState},
        {&MenuToStoryStep, &StageStoryEnterState},
        {&MenuToSetupStep, &SetupEnterState},
        {&MenuToWatchStep, &WatchEnterState},
        {&MenuToMenuStep, &MenuEnterState},
        {&SetupToVersusStep, &VersusEnterState},
        {&SetupToMenuStep, &MenuEnterState},
        {&VersusToMenuStep, &MenuEnterState},
        {&VersusToSetupStep, &SetupEnterState},
        {&VersusToWatchStep, &WatchEnterState},
        {&WatchToResultsStep, &VersusEnterState},
        {&WatchToMenuStep, &MenuEnterState},
        {&StoryToSetupStep, &SetupEnterState},
        {&FinalStoryToMenuStep, &MenuEnterState},
        {&CreditsToMenuStep, &MenuEnterState},
    };
    for (const Case& c : cases) {
        FlowController flow;
        flow.current = c.step;
        c.step(flow);
        EXPECT_EQ(Name(flow.current), Name(c.next)) << "after " << Name(c.step);
    }
}

// After the versus screen: the next match, or, with a result shown, where the tournament goes on.
TEST_F(FlowTransitions, AfterTheResultsTheTournamentGoesOnByWhoWon) {
    struct Case {
        const char* what;
        int mode;
        bool resultPending;
        int winner;
        int stage;
        // Whether every other character of player 1 / player 2 was beaten before this match;
        // player 1 plays character 0, player 2 character 1.
        bool othersBeaten[2];
        FlowState next;
        int stageAfter;
        int finalStoryKind;        // -1: no final story
        bool beatenAfter[2];       // whether the character of player 1 / player 2 is now beaten
    };
    const Case cases[] = {
        {"before the first match", kOnePlayerTournament, false, 0, 0, {false, false}, &MatchEnterState, 0, -1, {false, false}},
        {"one player wins a stage", kOnePlayerTournament, true, 1, 0, {false, false}, &StageStoryEnterState, 1, -1, {false, false}},
        {"one player wins the last stage", kOnePlayerTournament, true, 1, kTournamentStageCount - 1, {false, false}, &CreditsEnterState, kTournamentStageCount, -1, {false, false}},
        {"one player wins the stage before the last", kOnePlayerTournament, true, 1, kTournamentStageCount - 2, {false, false}, &StageStoryEnterState, kTournamentStageCount - 1, -1, {false, false}},
        {"one player loses with characters left", kOnePlayerTournament, true, 2, 3, {false, false}, &SetupEnterState, 3, -1, {true, false}},
        {"one player loses his last character", kOnePlayerTournament, true, 2, 3, {true, false}, &FinalStoryEnterState, 3, 0, {true, false}},
        {"one player, nobody wins", kOnePlayerTournament, true, 0, 3, {false, false}, &SetupEnterState, 3, -1, {false, false}},
        {"two players, player 1 wins", kTwoPlayerTournament, true, 1, 0, {false, false}, &SetupEnterState, 0, -1, {false, true}},
        {"two players, player 2 wins", kTwoPlayerTournament, true, 2, 0, {false, false}, &SetupEnterState, 0, -1, {true, false}},
        {"two players, player 1 beats player 2's last", kTwoPlayerTournament, true, 1, 0, {false, true}, &FinalStoryEnterState, 0, 1, {false, true}},
        {"two players, player 2 beats player 1's last", kTwoPlayerTournament, true, 2, 0, {true, false}, &FinalStoryEnterState, 0, 2, {true, false}},
        {"two players, both sides' last but player 1 wins", kTwoPlayerTournament, true, 1, 0, {true, true}, &FinalStoryEnterState, 0, 1, {false, true}},
        {"two players, nobody wins", kTwoPlayerTournament, true, 0, 0, {true, true}, &SetupEnterState, 0, -1, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_game.GameMode = c.mode;
        g_game.ResultPending = c.resultPending;
        g_game.lastWinner = c.winner;
        g_game.TournamentStage = c.stage;
        g_game.character = {0, 1};
        g_game.finalStoryKind = -1;
        for (std::size_t p = 0; p < 2; ++p) {
            g_game.beaten[p].fill(c.othersBeaten[p]);
            g_game.beaten[p][static_cast<std::size_t>(g_game.character[p])] = false;
        }
        FlowController flow;
        flow.current = &NextMatchState;
        NextMatchState(flow);
        EXPECT_EQ(Name(flow.current), Name(c.next));
        EXPECT_EQ(g_game.TournamentStage, c.stageAfter);
        EXPECT_EQ(g_game.finalStoryKind, c.finalStoryKind);
        EXPECT_EQ(g_game.beaten[0][0], c.beatenAfter[0]) << "player 1's character";
        EXPECT_EQ(g_game.beaten[1][1], c.beatenAfter[1]) << "player 2's character";
    }
}

struct Exit {
    const char* screen;
    FlowState state;
    std::uint32_t code;  // what the screen's buttons leave in ScreenResult; 0 nothing chosen
    Side side;
    FlowState next;      // the state after the screen's fade-out; nothing: the screen stays
};

// The peer has gone in every network row: the host waits at player selection for another
// opponent, the joining side goes back to the title.
TEST_F(FlowTransitions, EachScreensExitLeadsWhereItsSideGoes) {
    const Exit exits[] = {
        {"player selection", &SetupState, 0, Side::Local, nullptr},
        {"player selection", &SetupState, 0, Side::Host, nullptr},
        {"player selection", &SetupState, 0, Side::Joining, &SetupToMenuStep},
        {"player selection GO", &SetupState, 1, Side::Local, &SetupToVersusStep},
        {"player selection GO", &SetupState, 1, Side::Host, &SetupToVersusStep},
        {"player selection back", &SetupState, 3, Side::Local, &SetupToMenuStep},
        {"player selection back", &SetupState, 3, Side::Host, &SetupToMenuStep},
        {"player selection back", &SetupState, 3, Side::Joining, &SetupToMenuStep},
        {"versus GO", &VersusState, 1, Side::Local, &NextMatchState},
        {"versus GO", &VersusState, 1, Side::Host, &VersusToSetupStep},
        {"versus GO", &VersusState, 1, Side::Joining, &VersusToMenuStep},
        {"versus back", &VersusState, 3, Side::Local, &VersusToMenuStep},
        {"versus back", &VersusState, 3, Side::Host, &VersusToMenuStep},
        {"versus back", &VersusState, 3, Side::Joining, &VersusToMenuStep},
        {"versus", &VersusState, 0, Side::Local, nullptr},
        {"versus", &VersusState, 0, Side::Host, &VersusToSetupStep},
        {"versus", &VersusState, 0, Side::Joining, &VersusToMenuStep},
        {"versus exit menu: leave", &VersusPausedState, 3, Side::Local, &VersusToMenuStep},
        {"versus exit menu: leave", &VersusPausedState, 3, Side::Host, &VersusToMenuStep},
        {"versus exit menu", &VersusPausedState, 0, Side::Host, &VersusToSetupStep},
        {"versus exit menu", &VersusPausedState, 0, Side::Joining, &VersusToMenuStep},
        {"player selection exit menu: leave", &SetupPausedState, 3, Side::Local, &SetupToMenuStep},
        {"player selection exit menu", &SetupPausedState, 0, Side::Host, nullptr},
        {"player selection exit menu", &SetupPausedState, 0, Side::Joining, &SetupToMenuStep},
    };
    for (const Exit& e : exits) {
        SCOPED_TRACE(std::string(e.screen) + ", " + SideName(e.side) + ", code " + std::to_string(e.code));
        PlayAs(e.side);
        g_game.ResultPending = false;
        FlowController flow;
        flow.current = e.state;
        ScreenResult = e.code;
        e.state(flow);
        if (!e.next) {
            EXPECT_EQ(Name(flow.current), Name(e.state));
            continue;
        }
        EXPECT_EQ(Name(flow.current), Name(&ScreenFadeOutState));
        EXPECT_EQ(Name(flow.afterTransition), Name(e.next));
    }
}

// The exit menus' "back" (code 2) returns to their screen, whatever the side.
TEST_F(FlowTransitions, TheExitMenusBackReturnsToTheirScreen) {
    struct Case {
        FlowState paused, screen;
    };
    for (const Case c : {Case{&SetupPausedState, &SetupState}, Case{&VersusPausedState, &VersusState}}) {
        for (Side side : {Side::Local, Side::Host}) {
            PlayAs(side);
            FlowController flow;
            flow.current = c.paused;
            ScreenResult = 2;
            c.paused(flow);
            EXPECT_EQ(Name(flow.current), Name(c.screen)) << Name(c.paused) << ", " << SideName(side);
        }
    }
}

} // namespace
} // namespace z3
