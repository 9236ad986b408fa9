#pragma once
#include <cstdint>

namespace z3 {

class InputSystem;

// The keyboard: each scan code change becomes a press or a release of its key code.
class KeyboardDevice {
public:
    explicit KeyboardDevice(InputSystem& input) : input_(input) {}
    void Key(std::uint8_t scanCode, bool down);
    void SetDisabled(bool disabled) { disabled_ = disabled; }

private:
    InputSystem& input_;
    bool disabled_ = false;
};

} // namespace z3
