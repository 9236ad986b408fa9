/*
 * Runs one key capture as a small state machine: Start arms it and puts the mouse into steering,
 * Step looks at no more than one key per call, and Finish stores the outcome, empties the queues
 * and ends the steering.
 */
#include "input/binding_capture.h"

#include "input/input_system.h"
#include "input/mouse_device.h"

namespace z3 {

namespace {
constexpr int kCaptureThreshold = 50;
constexpr int kCaptureBoxHalfSize = 100;

// The function keys belong to the screens; binding them would make them unreachable.
constexpr bool IsReservedFunctionKey(KeyCode code) {
    return (code >= keys::F1 && code <= keys::F10) || code == keys::F11 || code == keys::F12;
}
} // namespace

void BindingCapture::Start() {
    state_ = State::Waiting;
    code_ = 0;
    mouse_.EnterMouseSteering(kCaptureThreshold, kCaptureBoxHalfSize);
}

BindingCapture::State BindingCapture::Step() {
    if (state_ != State::Waiting) return state_;
    const KeyCode code = input_.AnyKey(false);
    if (code == keys::None) return state_;
    // Take comes before the function-key test, so a refused key goes through it too while the
    // capture keeps waiting.
    input_.Take(code);
    if (IsReservedFunctionKey(code)) return state_;
    if (code == keys::Escape) {
        Finish(State::Cancelled);
    } else {
        code_ = code;
        Finish(State::Bound);
    }
    return state_;
}

void BindingCapture::Finish(State state) {
    state_ = state;
    input_.ClearAllQueues();
    mouse_.LeaveMouseSteering();
}

} // namespace z3
