#pragma once
#include <cstdint>

#include "app/flow_controller.h"

namespace z3 {

// The layers a state draws, in order (the flow's draw lists D1..D9).
enum class DrawList { D1, D2, D3, D4, D5, D6, D7, D8, D9 };
void DrawLayers(DrawList list);
// The list the last frame drew, again: a network wait keeps the screen as it stood.
void DrawLastLayers();

// The program ends through QuitState, whatever a state assigns after this.
void RequestQuit(FlowController& flow);

// The cursor counts as shown outside a demo while the mouse is not steering a board.
bool CursorShown();

// ---- The screen frame ----
// Steps 1 to 3: first-frame work (FPS counter and clock reset, and for timed screens the state
// timer), the frame clock, the devices and the screen input update under inputLock.
void BeginScreenFrame(bool& firstFrameDone, bool timed = false);
// The same with the match's input update (run under inputLock) in place of the screen's.
void BeginMatchFrame(bool& firstFrameDone, void (*matchInputUpdate)());
// Step 5: updates the wipe, and ends a fade-in whose objects have all finished.
void TransitionStep();
// Steps 6 to 9: render, screenshot key, frame limiter, frame count; --frames ends the run.
void EndScreenFrame(DrawList list);

// ---- Frames several screens share ----
// Player selection and the versus screen: cursor, camera, info panel, MainLayer, D1. False when
// the flow moved on during the frame (the run's last frame).
bool SelectionFrame(FlowController& flow, FlowState self, bool& firstFrameDone);
// A screen under its exit menu: cursor, info panel, the menu, `list`. Escape counts as "Return to
// Game" (2). The menu's answer (0 for none) is taken from ScreenResult into `code`.
bool PausedFrame(FlowController& flow, FlowState self, bool& firstFrameDone, DrawList list, std::uint32_t& code);
// While a demo runs its controller's requests become the screen's answers: continue is 1, stop 3
// (and the demo ends).
void DemoRequestsToResult();

// ---- Fades ----
// A fade frame: clock, camera, the info panel's step (unless `withInfoPanel` is false), the wipe,
// render. Once the wipe has finished: a snapshot (when `snapshot`), then `afterTransition`.
void FadeFrame(FlowController& flow, DrawList list, bool withInfoPanel, bool snapshot);
// Starts a fade-out and moves to `fadeState`; the caller has set afterTransition.
void StartFadeOut(FlowController& flow, std::int32_t kind, FlowState fadeState);
void RandomScreenFadeIn(FlowController& flow);
void CaptureSnapshot(FlowController& flow);

// ---- Screen build steps, each where a state's build lists it ----
void ArmMenuKeys();
void ResetMouseArea();
void SeedBothGenerators();
void ResetScreenResult();
void LoadScreenFonts();
// InfoPanelLayer with the panel, CursorLayer with the cursor (when `cursor`), CameraLayer.
void CreateScreenLayers(bool cursor);
void CreateCameraLayer();

// ---- Screen teardown ----
struct Teardown {
    bool menu = false;
    bool overlay = false;
    bool musicModule = false;   // stop the music module and its channels
    bool stopMusic = false;     // after matches and versus screens: music, mouse capture, text entry
};
void TearDownScreen(const Teardown& what);

// The music of a screen: n through the track map, "MUSNULL.XM" when the file is missing.
void PlayMusicTrack(int n);

// The calendar time in seconds for the generators; under --fixed-step a value that depends only
// on the simulated clock, so that two runs of the same replay draw the same numbers.
std::uint32_t SeedSeconds();

} // namespace z3
