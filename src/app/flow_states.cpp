#include "app/app.h"

#include "app/run_options.h"
#include "core/frame_clock.h"

namespace z3 {

unsigned g_framesRun = 0;

namespace {

// Every frame ends here: the frame limiter, the FPS count, and --frames.
void FinishFrame() {
    LimitFrame();
    EndFrameCount();
    ++g_framesRun;
    if (g_run.cl.frames && g_framesRun >= *g_run.cl.frames) {
        g_app.flow->current = &QuitState;
    }
}

} // namespace

void StartState(FlowController& flow) {
    InitSubsystems();
    flow.current = &BlankScreenState;
}

void BlankScreenState(FlowController&) {
    BeginFrame();
    FinishFrame();
}

void QuitState(FlowController&) {
    // The same way out as closing the window: shutdown in order, then the pump ends.
    if (g_appObject) g_appObject->OnClose();
}

} // namespace z3
