#pragma once
#include <memory>
#include <optional>

#include "image/image.h"

namespace z3 {

class FlowController;
// A state of the program: called once per frame; it changes the flow only by writing `current`
// (and `afterTransition`), which takes effect on the next frame.
using FlowState = void (*)(FlowController& flow);

class FlowController {
public:
    virtual ~FlowController() = default;
    // Runs the current state once; a state entered since the last call is first written to the
    // trace, so a test can follow the screens a run went through.
    void Run();

    FlowState current = nullptr;
    FlowState afterTransition = nullptr;
    // Set by a closed window, a termination signal or the end of --frames: whatever a state
    // assigns afterwards (a fade-out that a failed network wait starts, say), the next state run
    // is QuitState.
    bool quitting = false;
    // The last presented frame, captured when a fade-out has finished; the next fade-in with a
    // picture cuts it into tiles and lets it go.
    std::optional<Image> snapshot;

private:
    FlowState traced_ = nullptr;
};

// Start-up and quit.
void StartState(FlowController& flow);
void QuitState(FlowController& flow);

// Display confirmation, after the display-mode dialog.
void DisplayCheckEnterState(FlowController& flow);
void DisplayCheckState(FlowController& flow);
void DisplayCheckAcceptState(FlowController& flow);
void DisplayCheckFadeState(FlowController& flow);
void DisplayCheckDoneState(FlowController& flow);
void DisplayCheckRejectState(FlowController& flow);

// Logos.
void LogoEnterState(FlowController& flow);
void LogoState(FlowController& flow);
void LogoNextState(FlowController& flow);

// Title menu.
void MenuEnterState(FlowController& flow);
void MenuState(FlowController& flow);
void MenuFadeOutState(FlowController& flow);
void MenuFadeState(FlowController& flow);
void MenuToQuitStep(FlowController& flow);
void MenuToStoryStep(FlowController& flow);
void MenuToSetupStep(FlowController& flow);
void MenuToMenuStep(FlowController& flow);

// Player selection.
void SetupEnterState(FlowController& flow);
void SetupState(FlowController& flow);
void SetupPausedState(FlowController& flow);
void SetupToVersusStep(FlowController& flow);
void SetupToMenuStep(FlowController& flow);

// Versus and results.
void VersusEnterState(FlowController& flow);
void VersusState(FlowController& flow);
void VersusPausedState(FlowController& flow);
void ScreenFadeOutState(FlowController& flow);
void ScreenFadeState(FlowController& flow);
void NextMatchState(FlowController& flow);
void VersusToMenuStep(FlowController& flow);
void VersusToSetupStep(FlowController& flow);

// Match.
void MatchEnterState(FlowController& flow);
void MatchState(FlowController& flow);
void MatchPausedState(FlowController& flow);
void MatchPadGoneState(FlowController& flow);
void MatchFadeOutState(FlowController& flow);
void FadeState(FlowController& flow);
void MatchEndState(FlowController& flow);
void MatchToMenuStep(FlowController& flow);
void MatchToSetupStep(FlowController& flow);
void MatchToQuitStep(FlowController& flow);

// Watching a replay (replay_states.cpp).
void WatchEnterState(FlowController& flow);
void WatchState(FlowController& flow);
void WatchToResultsStep(FlowController& flow);
void WatchToMenuStep(FlowController& flow);
void VersusToWatchStep(FlowController& flow);
void MenuToWatchStep(FlowController& flow);

// Tournament stories and credits.
void StageStoryEnterState(FlowController& flow);
void StageStoryState(FlowController& flow);
void StoryFadeOutState(FlowController& flow);
void StoryToSetupStep(FlowController& flow);
void FinalStoryEnterState(FlowController& flow);
void FinalStoryState(FlowController& flow);
void FinalStoryFadeOutState(FlowController& flow);
void FinalStoryToMenuStep(FlowController& flow);
void CreditsEnterState(FlowController& flow);
void CreditsState(FlowController& flow);
void CreditsNextPageState(FlowController& flow);
void CreditsToMenuStep(FlowController& flow);

// The name of a state as written in the code ("MenuState"), for the trace; "?" for none.
const char* FlowStateName(FlowState state);

// Frames run so far, for --frames.
extern unsigned g_framesRun;

} // namespace z3
