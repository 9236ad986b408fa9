#pragma once
// Pads outside the match. The screens are made for the pointer and the keyboard; a pad steers the
// same controls rather than controls of its own:
//   - a focus, which the D-pad and the left stick move from control to control (the nearest one in
//     the pushed direction; holding repeats), stands for the pointer over that control;
//   - A held on the focused control stands for mouse button 1 held over it, so letting go of A
//     chooses it as letting go of the button does;
//   - B stands for ESCAPE (START and BACK already are ESCAPE, see JoystickDevice): back in the
//     menus, the exit menu over the player selection and the versus screen.
// A control takes part by offering itself in every frame in which it can be chosen (Offer) and by
// asking PointedAt and ClickHeld where it asked the pointer and mouse button 1. The focus moves
// among the controls offered in the frame before, so a control that is gone is never focused.
// Nothing shows or changes until a pad is used: a game without pads behaves as it always did.
// While a pad has the screen (from its first press until the mouse moves or clicks) the pointer
// is hidden and points at nothing, so only the focus lights a control.
// Screens with pad keys of their own (each player's pad on the player selection, the watch bar)
// read Pressed and Held per joystick slot.
#include <array>
#include <cstdint>
#include <vector>

#include "gfx/hit_test.h"
#include "gfx/screen_object.h"
#include "input/key_code.h"

namespace z3 {

class InputSystem;

// What the menus read of a pad, by the pad's button numbers (kPadButton*); a raw stick's first
// four buttons count as A, B, X and Y.
enum class PadControl : std::uint8_t { Up, Down, Left, Right, A, B, X, Y, LB, RB, Count };
inline constexpr std::size_t kPadControlCount = static_cast<std::size_t>(PadControl::Count);

// The key code of a control on the joystick of a slot (0 or 1).
KeyCode PadControlCode(int slot, PadControl control);

// How a held direction repeats the focus's steps.
inline constexpr std::uint32_t kPadRepeatDelayMs = 400;
inline constexpr std::uint32_t kPadRepeatMs = 150;

class PadMenu {
public:
    // Once per screen frame, after the key records' update and the frame's pointer: reads both
    // pads, moves the focus among the controls offered in the frame before, follows A and turns B
    // into ESCAPE. `quiet` while the keys go elsewhere (a binding capture, an edit field): then the
    // presses are only followed, the focus stays and B stays B.
    void Step(InputSystem& input, std::uint32_t frameMs, const FramePointer& pointer, bool quiet);
    // The key records were reset (a new screen): what was held is forgotten with them, and the
    // focus with the screen's controls.
    void Reset();

    // `first`: the control the focus rests on until a pad moves it (the GO button), rather than
    // the top one.
    void Offer(const ScreenObject& control, bool first = false);
    bool Focused(const ScreenObject& control) const { return focus_.id == &control && active_; }
    // A held since it went down on this control, which still has the focus.
    bool Held(const ScreenObject& control) const { return Focused(control) && aTarget_ == &control && AHeld(); }

    // A new press this frame of a control of the pad in a slot (a held direction presses again
    // after kPadRepeatDelayMs, then every kPadRepeatMs), or of either pad.
    bool Pressed(int slot, PadControl control) const;
    bool Pressed(PadControl control) const { return Pressed(0, control) || Pressed(1, control); }
    bool HeldDown(int slot, PadControl control) const;
    // A pad was used since the pointer last moved: the focus shows.
    bool active() const { return active_; }
    // The mouse has the screen again, as when it moves.
    void HandBackToPointer() { active_ = false; }
    // The focused control's centre lies in this object's box (a help area over a control).
    bool FocusWithin(const ScreenObject& area) const { return active_ && focus_.id && area.HitTest(focus_.x, focus_.y); }
    const void* focus() const { return focus_.id; }

private:
    struct Candidate {
        const void* id = nullptr;
        std::int32_t x = 0, y = 0;
        bool preferred = false;
    };
    struct ControlState {
        bool held = false;
        bool pressed = false;
        bool latchedSeen = false;  // a latched press already shown for a frame
        std::uint32_t repeatMs = 0;
    };
    bool AHeld() const { return slots_[0][std::size_t(PadControl::A)].held || slots_[1][std::size_t(PadControl::A)].held; }
    void ReadPads(InputSystem& input, std::uint32_t frameMs);
    void MoveFocus(PadControl direction);
    const Candidate* Find(const void* id) const;
    Candidate FirstControl() const;

    std::array<std::array<ControlState, kPadControlCount>, 2> slots_{};
    std::vector<Candidate> offered_;   // this frame
    std::vector<Candidate> previous_;  // the frame before: what the focus may go to
    Candidate focus_;
    bool resting_ = true;  // on the screen's first control, not moved there by a pad
    const void* aTarget_ = nullptr;    // the control A went down on
    bool active_ = false;
    std::int32_t pointerX_ = -1, pointerY_ = -1;
};

extern PadMenu g_padMenu;

// The pad's focus on the control while a pad has the screen, else the pointer over it.
bool PointedAt(const ScreenObject& control);
// Mouse button 1 held, or A held on the focused control.
bool ClickHeld(const ScreenObject& control);
// Offers the control and answers PointedAt: the one call of a control's idle step.
bool OfferPointed(const ScreenObject& control, bool first = false);

} // namespace z3
