/*
 * Turns the readings of one stick or pad into presses and releases on the shared InputSystem,
 * sending an event only when a state changes. Axis and Hat store their position and let Refresh
 * work out the four directions from both. B goes through ReportB, because on a pad the down
 * direction can hold it as well. Readings are dropped while the slot is empty or disabled.
 */
#include "input/joystick_device.h"

#include "input/input_system.h"
#include "platform/sdl_input.h"

namespace z3 {

namespace {
// Half the travel of a 16-bit axis: nearer the centre than this the stick counts as centred.
constexpr std::int32_t kDeadZone = 16384;
} // namespace

JoystickDevice::JoystickDevice(InputSystem& input, int index) : input_(input), index_(index) {
    if (index == 0) {
        // The order must match the Direction enum, which indexes this array.
        directionCodes_ = {keys::JoyLeft, keys::JoyRight, keys::JoyUp, keys::JoyDown};
        firstButton_ = keys::JoyB1;
    } else {
        directionCodes_ = {keys::Joy2Left, keys::Joy2Right, keys::Joy2Up, keys::Joy2Down};
        firstButton_ = keys::Joy2B1;
    }
}

void JoystickDevice::Attach(bool pad, PadKind kind) {
    // Must come before pad_ changes: Detach needs the old value to find which codes were pressed.
    if (created_) Detach();
    created_ = true;
    pad_ = pad;
    kind_ = pad ? kind : PadKind::Standard;
    buttons_ = {};
    directions_ = {};
    axisX_ = axisY_ = 0;
    hat_ = 0;
}

void JoystickDevice::Detach() {
    if (!created_) return;
    // Covers B held by the down direction alone; the button loop below releases it when the button
    // itself is down.
    if (BHeld() && !buttons_[kPadButtonB - 1]) input_.Release(ButtonCode(kPadButtonB), 0, 0);
    for (int i = 0; i < kDirections; ++i) {
        if (directions_[i]) input_.Release(directionCodes_[i], 0, 0);
    }
    for (int i = 0; i < kButtons; ++i) {
        if (buttons_[i]) input_.Release(ButtonCode(i + 1), 0, 0);
    }
    created_ = false;
    ++detachCount_;
    buttons_ = {};
    directions_ = {};
}

KeyCode JoystickDevice::ButtonCode(int button) const {
    if (pad_ && (button == kPadButtonStart || button == kPadButtonBack)) return keys::Escape;
    // Buttons count from 1: button 3 of the first stick is 122 + 3 - 1 = 124.
    return static_cast<KeyCode>(firstButton_ + button - 1);
}

bool JoystickDevice::BHeld() const {
    return buttons_[kPadButtonB - 1] || (pad_ && dropWithDown_ && directions_[kDown]);
}

// B and the down direction make one button: it goes down with the first and up with the last.
void JoystickDevice::ReportB(bool wasHeld) {
    const bool held = BHeld();
    if (held == wasHeld) return;
    if (held) input_.Press(ButtonCode(kPadButtonB), 0, 0);
    else input_.Release(ButtonCode(kPadButtonB), 0, 0);
}

void JoystickDevice::SetDropWithDown(bool on) {
    if (on == dropWithDown_) return;
    // Taken before the flag changes, as ReportB finds a change by comparing with the earlier
    // state.
    const bool wasHeld = created_ && BHeld();
    dropWithDown_ = on;
    if (created_ && !disabled_) ReportB(wasHeld);
}

void JoystickDevice::Refresh() {
    const bool bWasHeld = BHeld();
    // Stick and hat are joined, so letting go of the hat sends nothing while the stick still
    // points that way. The comparison is strict: 16384 is centred, 16385 steers.
    const std::array<bool, kDirections> now{
        axisX_ < -kDeadZone || (hat_ & kHatLeft) != 0, axisX_ > kDeadZone || (hat_ & kHatRight) != 0,
        axisY_ < -kDeadZone || (hat_ & kHatUp) != 0, axisY_ > kDeadZone || (hat_ & kHatDown) != 0};
    for (int i = 0; i < kDirections; ++i) {
        if (now[i] == directions_[i]) continue;
        directions_[i] = now[i];
        if (now[i]) input_.Press(directionCodes_[i], 0, 0);
        else input_.Release(directionCodes_[i], 0, 0);
    }
    ReportB(bWasHeld);
}

void JoystickDevice::Axis(int axis, std::int32_t value) {
    if (!created_ || disabled_) return;
    if (axis == 0) axisX_ = value;
    else if (axis == 1) axisY_ = value;
    else return;
    Refresh();
}

void JoystickDevice::Hat(std::uint32_t directions) {
    if (!created_ || disabled_) return;
    hat_ = directions;
    Refresh();
}

void JoystickDevice::Button(int button, bool down) {
    if (!created_ || disabled_ || button < 1 || button > kButtons) return;
    bool& state = buttons_[button - 1];
    // A repeated reading must not queue a second press.
    if (state == down) return;
    if (button == kPadButtonB) {
        const bool bWasHeld = BHeld();
        state = down;
        ReportB(bWasHeld);
        return;
    }
    state = down;
    const KeyCode code = ButtonCode(button);
    if (down) input_.Press(code, 0, 0);
    else input_.Release(code, 0, 0);
}

} // namespace z3
