#pragma once

namespace z3 {

class FlowController;
// A state of the program: called once per frame; it changes the flow only by writing `current`
// (and `afterTransition`), which takes effect on the next frame.
using FlowState = void (*)(FlowController& flow);

class FlowController {
public:
    virtual ~FlowController() = default;
    void Run() { if (current) current(*this); }

    FlowState current = nullptr;
    FlowState afterTransition = nullptr;
};

// The first state: on the first idle turn it creates the device and the input devices, runs
// InitSubsystems and hands over to the first screen.
void StartState(FlowController& flow);
// Until the screens exist, the first screen is a black one that Escape or closing the window ends.
void BlankScreenState(FlowController& flow);
// Ends the program in order, as the menu's quit does.
void QuitState(FlowController& flow);

// Frames run so far, for --frames.
extern unsigned g_framesRun;

} // namespace z3
