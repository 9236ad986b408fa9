#pragma once
#include <array>
#include <cstdint>

#include "input/key_code.h"
#include "platform/sdl_input.h"

namespace z3 {

class InputSystem;

// One of the two joysticks. The X and Y axes count only beyond half their travel; a hat switch
// steers like the stick. Events arrive only while a controller is attached to this slot. A pad SDL
// knows (`pad`) steers with its D-pad and left stick; its START and BACK act as ESCAPE, so they
// pause the match (its exit menu) and go back in the menus like that key.
class JoystickDevice {
public:
    JoystickDevice(InputSystem& input, int index);

    void Attach(bool pad = false, PadKind kind = PadKind::Standard);
    // Releases whatever was held, so an unplugged stick leaves no key down.
    void Detach();
    void Axis(int axis, std::int32_t value); // 0 = X, 1 = Y; -32768..32767
    void Hat(std::uint32_t directions);      // bits: 1 up, 2 right, 4 down, 8 left
    void Button(int button, bool down);      // 1..32

    bool created() const { return created_; }
    // The last controller in this slot was a pad SDL knows; kept while the slot is empty, so the
    // key page still names its buttons while it is unplugged.
    bool pad() const { return pad_; }
    // Whose labels the pad's buttons carry (kept like pad()).
    PadKind padKind() const { return kind_; }
    // Counts the unplugs, so a watcher can tell that the slot lost its controller since it looked.
    std::uint32_t detachCount() const { return detachCount_; }
    int index() const { return index_; }
    void SetDisabled(bool disabled) { disabled_ = disabled; }
    // For the pad keys "B or stick down drops": on a pad, pushing down (stick or D-pad) holds B
    // too. Set from the bindings in matches (see FollowBindings); off for raw sticks, other
    // bindings and the screens around the matches, where B is "back". A change that lets B go or
    // holds it is reported at once, so B never stays down.
    void SetDropWithDown(bool on);

    static constexpr int kButtons = 32;
    static constexpr std::uint32_t kHatUp = 1, kHatRight = 2, kHatDown = 4, kHatLeft = 8;

private:
    enum Direction { kLeft, kRight, kUp, kDown, kDirections };
    void Refresh();
    KeyCode ButtonCode(int button) const; // 1..32
    bool BHeld() const;
    void ReportB(bool wasHeld);

    InputSystem& input_;
    int index_;
    bool created_ = false;
    bool disabled_ = false;
    bool pad_ = false;
    PadKind kind_ = PadKind::Standard;
    bool dropWithDown_ = false;
    std::uint32_t detachCount_ = 0;
    std::array<bool, kButtons> buttons_{};
    std::array<bool, kDirections> directions_{};
    std::int32_t axisX_ = 0;
    std::int32_t axisY_ = 0;
    std::uint32_t hat_ = 0;
    std::array<KeyCode, kDirections> directionCodes_{};
    KeyCode firstButton_ = 0;
};

} // namespace z3
