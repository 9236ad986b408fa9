#include "input/pad_menu.h"

#include <cstdlib>
#include <limits>

#include "input/input_system.h"
#include "platform/sdl_input.h"

namespace z3 {

PadMenu g_padMenu;

namespace {

constexpr bool IsDirection(PadControl c) { return c <= PadControl::Right; }

// By PadControl after the four directions.
constexpr std::array<int, 6> kButtonNumbers{kPadButtonA, kPadButtonB, kPadButtonX, kPadButtonY, kPadButtonLeftShoulder,
                                            kPadButtonRightShoulder};

} // namespace

KeyCode PadControlCode(int slot, PadControl control) {
    const KeyCode up = slot == 0 ? keys::JoyUp : keys::Joy2Up;
    const KeyCode firstButton = slot == 0 ? keys::JoyB1 : keys::Joy2B1;
    switch (control) {
    case PadControl::Up: return up;
    case PadControl::Down: return static_cast<KeyCode>(up + 1);
    case PadControl::Left: return static_cast<KeyCode>(up + 2);
    case PadControl::Right: return static_cast<KeyCode>(up + 3);
    default: break;
    }
    const auto button = kButtonNumbers[static_cast<std::size_t>(control) - static_cast<std::size_t>(PadControl::A)];
    return static_cast<KeyCode>(firstButton + button - 1);
}

void PadMenu::ReadPads(InputSystem& input, std::uint32_t frameMs) {
    for (int slot = 0; slot < 2; ++slot) {
        for (std::size_t c = 0; c < kPadControlCount; ++c) {
            const auto control = static_cast<PadControl>(c);
            const KeyCode code = PadControlCode(slot, control);
            ControlState& s = slots_[std::size_t(slot)][c];
            const std::uint32_t type = input.record(code).current.type;
            const bool latched = input.record(code).latched;
            // A latched press stays until a reader takes it, and its release waits behind it: one
            // that every reader has seen for a whole frame is taken, so that the release comes.
            if (type == kPressEvent && latched && s.latchedSeen) input.Take(code);
            s.latchedSeen = type == kPressEvent && latched;
            const bool held = type == kPressEvent ? true : type == kReleaseEvent ? false : s.held;
            s.pressed = held && !s.held;
            s.held = held;
            if (!IsDirection(control) || !held || s.pressed) {
                s.repeatMs = 0;
                continue;
            }
            s.repeatMs += frameMs;
            if (s.repeatMs >= kPadRepeatDelayMs) {
                s.pressed = true;
                s.repeatMs -= kPadRepeatMs;
            }
        }
    }
}

const PadMenu::Candidate* PadMenu::Find(const void* id) const {
    for (const Candidate& c : previous_) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

// The nearest control whose centre lies that way: distance along the direction, plus twice the
// distance across it, so that a control straight on wins over a nearer one to the side.
void PadMenu::MoveFocus(PadControl direction) {
    const Candidate* best = nullptr;
    std::int64_t bestScore = std::numeric_limits<std::int64_t>::max();
    for (const Candidate& c : previous_) {
        if (c.id == focus_.id) continue;
        const std::int64_t dx = c.x - focus_.x, dy = c.y - focus_.y;
        std::int64_t along = 0, across = 0;
        switch (direction) {
        case PadControl::Up: along = -dy, across = dx; break;
        case PadControl::Down: along = dy, across = dx; break;
        case PadControl::Left: along = -dx, across = dy; break;
        default: along = dx, across = dy; break;
        }
        if (along <= 0) continue;
        const std::int64_t score = along + 2 * std::abs(across);
        if (score < bestScore) {
            bestScore = score;
            best = &c;
        }
    }
    if (best) focus_ = *best;
}

void PadMenu::Step(InputSystem& input, std::uint32_t frameMs, const FramePointer& pointer, bool quiet) {
    ReadPads(input, frameMs);
    previous_.swap(offered_);
    offered_.clear();

    // 1. The pointer moved: the mouse has the screen again, until a pad is used.
    if (!pointer.captured && (pointer.x != pointerX_ || pointer.y != pointerY_)) {
        if (pointerX_ >= 0) active_ = false;
        pointerX_ = pointer.x;
        pointerY_ = pointer.y;
    }
    // Text entry takes every press into its own queue and drops the releases: nothing counts as
    // held across it.
    if (input.textEntryMode()) slots_ = {};
    bool used = false;
    for (const auto& slot : slots_)
        for (const ControlState& s : slot) used = used || s.pressed;
    if (quiet) return;
    // The first press only shows the focus: it neither moves it nor chooses.
    const bool wasActive = active_;
    if (used) active_ = true;

    // 2. A focus gone with its control falls to the first control offered. A focus that only now
    //    appears is not chosen by the A that brought it.
    const Candidate* kept = Find(focus_.id);
    bool justShown = !wasActive;
    if (kept) {
        focus_ = *kept;
    } else {
        focus_ = previous_.empty() ? Candidate{} : previous_.front();
        justShown = true;
    }

    // 3. The directions move it.
    if (!justShown && focus_.id) {
        for (PadControl d : {PadControl::Up, PadControl::Down, PadControl::Left, PadControl::Right}) {
            if (Pressed(0, d) || Pressed(1, d)) MoveFocus(d);
        }
    }

    // 4. A goes down on the focused control; it counts for that control alone.
    if (!AHeld()) aTarget_ = nullptr;
    else if (Pressed(PadControl::A)) aTarget_ = justShown ? nullptr : focus_.id;

    // 5. B is ESCAPE, in the same frame, and no longer B.
    for (int slot = 0; slot < 2; ++slot) {
        if (!Pressed(slot, PadControl::B)) continue;
        input.Take(PadControlCode(slot, PadControl::B));
        input.record(keys::Escape).current.type = kPressEvent;
    }
}

void PadMenu::Reset() {
    slots_ = {};
    offered_.clear();
    previous_.clear();
    focus_ = {};
    aTarget_ = nullptr;
}

void PadMenu::Offer(const ScreenObject& control) {
    Candidate c{&control, control.posX.current, control.posY.current};
    PixelBox box;
    if (control.screenSpace && ScreenBoxOf(control, box)) {
        c.x = box.x + box.width / 2;
        c.y = box.y + box.height / 2;
    }
    offered_.push_back(c);
}

bool PadMenu::Pressed(int slot, PadControl control) const {
    if (slot < 0 || slot > 1) return false;
    return slots_[std::size_t(slot)][std::size_t(control)].pressed;
}

bool PadMenu::HeldDown(int slot, PadControl control) const {
    if (slot < 0 || slot > 1) return false;
    return slots_[std::size_t(slot)][std::size_t(control)].held;
}

bool PointedAt(const ScreenObject& control) { return control.MouseOver() || g_padMenu.Focused(control); }

bool ClickHeld(const ScreenObject& control) {
    return g_input.IsPressed(keys::MouseB1) || g_padMenu.Held(control);
}

bool OfferPointed(const ScreenObject& control) {
    g_padMenu.Offer(control);
    return PointedAt(control);
}

} // namespace z3
