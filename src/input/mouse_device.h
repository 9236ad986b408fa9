#pragma once
#include <cstdint>

namespace z3 {

class InputSystem;

struct ClipRect {
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 639;
    std::int16_t bottom = 479;
};

// The mouse seen by the game: a pointer moved by relative motion scaled by the speed (in a window:
// placed where the system pointer is), kept in the clip rectangle; buttons 1..8 and wheel notches
// become key presses. While it steers, the pointer is boxed around the screen centre, starting
// there, and moving past the threshold presses a mouse edge code, then snaps back to the centre,
// so the mouse can play like four keys. Steering captures the system pointer, in a window too.
class MouseDevice {
public:
    explicit MouseDevice(InputSystem& input) : input_(input) {}

    // The device readings, one element at a time, in the order they came.
    void MoveX(std::int32_t data);
    void MoveY(std::int32_t data);
    void Wheel(std::int32_t data);
    // Puts the pointer at a screen position (kept in the clip rectangle): where the system pointer
    // is, in a window, or where a replay's "pointer" line clicks a button. Ignored while steering.
    void PlaceAt(std::int32_t x, std::int32_t y);
    void Button(int button, bool down); // 1..8
    // After each poll's elements: the edge test while steering.
    void EndOfPoll();

    void SetScreenSize(std::int32_t width, std::int32_t height);
    void EnterMouseSteering(std::int32_t threshold, std::int32_t halfSize);
    void LeaveMouseSteering();
    bool steering() const { return steering_; }

    void SetSpeed(std::uint32_t percent) { speed_ = percent; }
    std::uint32_t speed() const { return speed_; }
    void SetButtonsSwapped(bool swapped) { buttonsSwapped_ = swapped; }
    void SetWheelEnabled(bool enabled) { wheelEnabled_ = enabled; }
    void SetWheelGranularity(std::int32_t granularity) { wheelGranularity_ = granularity; }
    void SetDisabled(bool disabled) { disabled_ = disabled; }
    bool disabled() const { return disabled_; }

    std::int16_t x() const { return x_; }
    std::int16_t y() const { return y_; }
    const ClipRect& clip() const { return clip_; }
    // Copied by the screens each frame before input is updated, for their own use.
    std::int16_t previousX = 0;
    std::int16_t previousY = 0;

private:
    std::int32_t EventX() const;
    std::int32_t EventY() const;
    void ClampToClip();

    InputSystem& input_;
    bool disabled_ = false;
    bool buttonsSwapped_ = false;
    ClipRect clip_;
    std::int32_t screenWidth_ = 640;
    std::int32_t screenHeight_ = 480;
    std::uint32_t speed_ = 200;
    std::int16_t x_ = 320;
    std::int16_t y_ = 240;
    std::int16_t savedX_ = 0;
    std::int16_t savedY_ = 0;
    std::int32_t threshold_ = 0;
    std::int32_t halfSize_ = 0;
    std::int16_t centreX_ = 0;
    std::int16_t centreY_ = 0;
    bool steering_ = false;
    bool edgeLeft_ = false, edgeRight_ = false, edgeUp_ = false, edgeDown_ = false;
    bool wheelEnabled_ = true;
    std::int32_t wheelGranularity_ = 1;
};

} // namespace z3
