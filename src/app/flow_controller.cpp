/*
 * Drives the program's screens by calling one state function per Run and noting each change of
 * state in the trace. States are plain function pointers, so a table pairs each pointer with its
 * spelling to give the trace readable names. A state hands over by writing `current`, which the
 * next Run picks up, unless `quitting` overrides it.
 */
#include "app/flow_controller.h"

#include <array>

#include "app/game_trace.h"

namespace z3 {

unsigned g_framesRun = 0;

namespace {

struct NamedState {
    FlowState state;
    const char* name;
};

#define Z3_STATE(s) NamedState{&s, #s}
// The macro takes the name from the function itself, so the two cannot drift apart. A state
// without an entry still runs, but its trace line reads "?".
constexpr std::array kStateNames{
    Z3_STATE(StartState), Z3_STATE(QuitState),
    Z3_STATE(DisplayCheckEnterState), Z3_STATE(DisplayCheckState), Z3_STATE(DisplayCheckAcceptState),
    Z3_STATE(DisplayCheckFadeState), Z3_STATE(DisplayCheckDoneState), Z3_STATE(DisplayCheckRejectState),
    Z3_STATE(LogoEnterState), Z3_STATE(LogoState), Z3_STATE(LogoNextState),
    Z3_STATE(MenuEnterState), Z3_STATE(MenuState), Z3_STATE(MenuFadeOutState), Z3_STATE(MenuFadeState),
    Z3_STATE(MenuToQuitStep), Z3_STATE(MenuToStoryStep), Z3_STATE(MenuToSetupStep), Z3_STATE(MenuToMenuStep),
    Z3_STATE(SetupEnterState), Z3_STATE(SetupState), Z3_STATE(SetupPausedState), Z3_STATE(SetupToVersusStep),
    Z3_STATE(SetupToMenuStep),
    Z3_STATE(VersusEnterState), Z3_STATE(VersusState), Z3_STATE(VersusPausedState), Z3_STATE(ScreenFadeOutState),
    Z3_STATE(ScreenFadeState), Z3_STATE(NextMatchState), Z3_STATE(VersusToMenuStep), Z3_STATE(VersusToSetupStep),
    Z3_STATE(MatchEnterState), Z3_STATE(MatchState), Z3_STATE(MatchPausedState), Z3_STATE(MatchPadGoneState),
    Z3_STATE(MatchFadeOutState),
    Z3_STATE(FadeState), Z3_STATE(MatchEndState), Z3_STATE(MatchToMenuStep), Z3_STATE(MatchToSetupStep),
    Z3_STATE(MatchToQuitStep),
    Z3_STATE(WatchEnterState), Z3_STATE(WatchState), Z3_STATE(WatchToResultsStep), Z3_STATE(WatchToMenuStep),
    Z3_STATE(VersusToWatchStep), Z3_STATE(MenuToWatchStep),
    Z3_STATE(StageStoryEnterState), Z3_STATE(StageStoryState), Z3_STATE(StoryFadeOutState), Z3_STATE(StoryToSetupStep),
    Z3_STATE(FinalStoryEnterState), Z3_STATE(FinalStoryState), Z3_STATE(FinalStoryFadeOutState),
    Z3_STATE(FinalStoryToMenuStep),
    Z3_STATE(CreditsEnterState), Z3_STATE(CreditsState), Z3_STATE(CreditsNextPageState), Z3_STATE(CreditsToMenuStep),
};
#undef Z3_STATE

} // namespace

const char* FlowStateName(FlowState state) {
    for (const NamedState& n : kStateNames)
        if (n.state == state) return n.name;
    return "?";
}

void FlowController::Run() {
    // Checked before the null test, so a quit gets through even when no state is set.
    if (quitting) current = &QuitState;
    if (!current) return;
    // Only a change is written: a state that runs for 100 frames in a row gives one line. The line
    // goes out before the call, so it precedes whatever the state traces itself.
    if (current != traced_) {
        traced_ = current;
        g_trace.Line(g_framesRun, std::string("flow ") + FlowStateName(current));
    }
    // Must stay the last statement: the state may end this controller, after which no member may
    // be touched.
    current(*this);
}

} // namespace z3
