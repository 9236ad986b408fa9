#pragma once
#include "input/key_code.h"

namespace z3 {

class InputSystem;
class MouseDevice;

// Waiting for the key a player wants to bind. While it waits the mouse steers (threshold 50, box
// 100), so moving the mouse, its buttons and wheel, joysticks and keys can all be bound.
class BindingCapture {
public:
    enum class State { Idle, Waiting, Cancelled, Bound };

    BindingCapture(InputSystem& input, MouseDevice& mouse) : input_(input), mouse_(mouse) {}

    void Start();
    // Once per frame, after the input update. Returns the state after this frame; with Bound, code()
    // is the new binding. Cancelled (Escape) and Bound end the capture.
    State Step();

    State state() const { return state_; }
    KeyCode code() const { return code_; }

private:
    void Finish(State state);

    InputSystem& input_;
    MouseDevice& mouse_;
    State state_ = State::Idle;
    KeyCode code_ = 0;
};

} // namespace z3
