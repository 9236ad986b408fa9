#include "input/mouse_device.h"

#include <algorithm>
#include <cstdlib>

#include "input/input_system.h"
#include "input/key_code.h"
#include "platform/sdl_input.h"

namespace z3 {

namespace {
// A wheel reading this large is a driver glitch, not a player's turn of the wheel.
constexpr std::int32_t kMaxWheelNotches = 99;

std::int16_t Narrow(std::int32_t value) {
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(value, INT16_MIN, INT16_MAX));
}
} // namespace

std::int32_t MouseDevice::EventX() const { return steering_ ? kNoPosition : x_; }
std::int32_t MouseDevice::EventY() const { return steering_ ? kNoPosition : y_; }

void MouseDevice::ClampToClip() {
    x_ = std::clamp(x_, clip_.left, std::max(clip_.left, clip_.right));
    y_ = std::clamp(y_, clip_.top, std::max(clip_.top, clip_.bottom));
}

void MouseDevice::MoveX(std::int32_t data) {
    const std::int64_t moved = static_cast<std::int64_t>(data) * speed_ / 100;
    x_ = Narrow(static_cast<std::int32_t>(std::clamp<std::int64_t>(x_ + moved, INT16_MIN, INT16_MAX)));
    ClampToClip();
}

void MouseDevice::MoveY(std::int32_t data) {
    const std::int64_t moved = static_cast<std::int64_t>(data) * speed_ / 100;
    y_ = Narrow(static_cast<std::int32_t>(std::clamp<std::int64_t>(y_ + moved, INT16_MIN, INT16_MAX)));
    ClampToClip();
}

void MouseDevice::PlaceAt(std::int32_t x, std::int32_t y) {
    // A steering mouse is boxed around the centre: a position from outside would fire its edges.
    if (steering_) return;
    x_ = Narrow(std::clamp<std::int32_t>(x, INT16_MIN, INT16_MAX));
    y_ = Narrow(std::clamp<std::int32_t>(y, INT16_MIN, INT16_MAX));
    ClampToClip();
}

void MouseDevice::Wheel(std::int32_t data) {
    if (!wheelEnabled_ || wheelGranularity_ == 0) return;
    const std::int32_t notches = data / wheelGranularity_;
    if (notches == 0 || notches > kMaxWheelNotches || notches < -kMaxWheelNotches) return;
    const KeyCode code = notches > 0 ? keys::WheelUp : keys::WheelDown;
    for (std::int32_t i = 0; i < std::abs(notches); ++i) {
        input_.Press(code, EventX(), EventY());
        input_.Release(code, EventX(), EventY());
    }
}

void MouseDevice::Button(int button, bool down) {
    KeyCode code = 0;
    if (button == 1) code = buttonsSwapped_ ? keys::MouseB2 : keys::MouseB1;
    else if (button == 2) code = buttonsSwapped_ ? keys::MouseB1 : keys::MouseB2;
    else if (button >= 3 && button <= 8) code = static_cast<KeyCode>(keys::MouseB3 + button - 3);
    else return;
    if (down) input_.Press(code, EventX(), EventY());
    else input_.Release(code, EventX(), EventY());
}

void MouseDevice::EndOfPoll() {
    if (!steering_) return;
    const bool left = x_ < centreX_ - threshold_;
    const bool right = x_ > centreX_ + threshold_;
    const bool up = y_ < centreY_ - threshold_;
    const bool down = y_ > centreY_ + threshold_;
    struct Edge { bool now; bool& state; KeyCode code; };
    const Edge edges[] = {{left, edgeLeft_, keys::MouseLeft}, {right, edgeRight_, keys::MouseRight},
                          {up, edgeUp_, keys::MouseUp}, {down, edgeDown_, keys::MouseDown}};
    for (const Edge& edge : edges) {
        if (edge.now == edge.state) continue;
        edge.state = edge.now;
        if (edge.now) input_.Press(edge.code, kNoPosition, kNoPosition);
        else input_.Release(edge.code, kNoPosition, kNoPosition);
    }
    if (left || right) { x_ = centreX_; ClampToClip(); }
    if (up || down) { y_ = centreY_; ClampToClip(); }
}

void MouseDevice::SetScreenSize(std::int32_t width, std::int32_t height) {
    screenWidth_ = std::max(width, 1);
    screenHeight_ = std::max(height, 1);
    clip_ = {0, 0, Narrow(screenWidth_ - 1), Narrow(screenHeight_ - 1)};
    edgeLeft_ = edgeRight_ = edgeUp_ = edgeDown_ = false;
    // In a window the pointer is where the system pointer is; a new screen must not move it.
    if (SdlPointerFollowsSystem()) {
        ClampToClip();
        return;
    }
    x_ = Narrow(screenWidth_ / 2);
    y_ = Narrow(screenHeight_ / 2);
}

void MouseDevice::EnterMouseSteering(std::int32_t threshold, std::int32_t halfSize) {
    if (steering_) return;
    steering_ = true;
    edgeLeft_ = edgeRight_ = edgeUp_ = edgeDown_ = false;
    threshold_ = threshold;
    halfSize_ = halfSize;
    savedX_ = x_;
    savedY_ = y_;
    centreX_ = Narrow(screenWidth_ / 2);
    centreY_ = Narrow(screenHeight_ / 2);
    clip_ = {Narrow(centreX_ - halfSize), Narrow(centreY_ - halfSize),
             Narrow(centreX_ - halfSize + 2 * halfSize - 1), Narrow(centreY_ - halfSize + 2 * halfSize - 1)};
    // Steering starts from where the pointer is: only movement from now on counts. Left where it
    // was, a pointer far from the centre would press an edge at the first poll.
    x_ = centreX_;
    y_ = centreY_;
    SetSdlPointerSteering(true, x_, y_);
}

void MouseDevice::LeaveMouseSteering() {
    // A second leave would put back a position saved long ago.
    if (!steering_) return;
    steering_ = false;
    clip_ = {0, 0, Narrow(screenWidth_ - 1), Narrow(screenHeight_ - 1)};
    x_ = savedX_;
    y_ = savedY_;
    previousX = x_;
    previousY = y_;
    SetSdlPointerSteering(false, x_, y_);
}

} // namespace z3
