#include "input/pad_menu.h"

#include <cstdlib>
#include <algorithm>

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

// Where a push leads. Up and down go to the nearest row that way (controls whose centres lie
// within kRowSlack of each other count as one row), and in it to the control nearest across, so
// that a column walks down a grid row by row whatever sits to its side. Left and right keep to
// the row (within kLineSlack) when it has a control that way; else, and for a lone control such
// as the round RETURN button, the nearest counts along the push once and across it twice.
void PadMenu::MoveFocus(PadControl direction) {
    constexpr std::int64_t kRowSlack = 4, kLineSlack = 12;
    const bool vertical = direction == PadControl::Up || direction == PadControl::Down;
    struct Way {
        const Candidate* c;
        std::int64_t along, across;
    };
    std::vector<Way> ways;
    for (const Candidate& c : previous_) {
        if (c.id == focus_.id) continue;
        const std::int64_t dx = c.x - focus_.x, dy = c.y - focus_.y;
        const std::int64_t along = direction == PadControl::Up     ? -dy
                                   : direction == PadControl::Down ? dy
                                   : direction == PadControl::Left ? -dx
                                                                   : dx;
        if (along > 0) ways.push_back({&c, along, std::abs(vertical ? dx : dy)});
    }
    if (ways.empty()) return;
    const Way* best = nullptr;
    auto better = [&best](const Way& w, auto key) { return !best || key(w) < key(*best); };
    if (vertical) {
        std::int64_t nearest = ways.front().along;
        for (const Way& w : ways) nearest = std::min(nearest, w.along);
        for (const Way& w : ways) {
            if (w.along <= nearest + kRowSlack && better(w, [](const Way& v) { return v.across; })) best = &w;
        }
    } else {
        for (const Way& w : ways) {
            if (w.across <= kLineSlack && better(w, [](const Way& v) { return v.along; })) best = &w;
        }
        if (!best) {
            for (const Way& w : ways) {
                if (better(w, [](const Way& v) { return v.along + 2 * v.across; })) best = &w;
            }
        }
    }
    focus_ = *best->c;
}

PadMenu::Candidate PadMenu::FirstControl() const {
    const Candidate* first = nullptr;
    for (const Candidate& c : previous_) {
        if (c.preferred) return c;
        if (!first || c.y < first->y || (c.y == first->y && c.x < first->x)) first = &c;
    }
    return first ? *first : Candidate{};
}

void PadMenu::Step(InputSystem& input, std::uint32_t frameMs, const FramePointer& pointer, bool quiet) {
    ReadPads(input, frameMs);
    previous_.swap(offered_);
    offered_.clear();

    // 1. The pointer moved or clicked: the mouse has the screen again, until a pad is used.
    if (!pointer.captured && (pointer.x != pointerX_ || pointer.y != pointerY_)) {
        if (pointerX_ >= 0) active_ = false;
        pointerX_ = pointer.x;
        pointerY_ = pointer.y;
    }
    if (input.IsPressed(keys::MouseB1)) active_ = false;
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

    // 2. Until a pad moves it, the focus rests on the screen's first control: the one that asks
    //    for it, else the top one (the leftmost of a row). A focus gone with its control goes back
    //    there. A focus that only now shows is not chosen by the press that brought it.
    const void* before = focus_.id;
    if (const Candidate* kept = Find(focus_.id); kept && !resting_) {
        focus_ = *kept;
    } else {
        focus_ = FirstControl();
        resting_ = true;
    }
    const bool justShown = !wasActive || focus_.id != before;

    // 3. The directions move it.
    if (!justShown && focus_.id) {
        for (PadControl d : {PadControl::Up, PadControl::Down, PadControl::Left, PadControl::Right}) {
            if (!Pressed(0, d) && !Pressed(1, d)) continue;
            MoveFocus(d);
            resting_ = false;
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
    resting_ = true;
    aTarget_ = nullptr;
}

void PadMenu::Offer(const ScreenObject& control, bool first) {
    Candidate c{&control, control.posX.current, control.posY.current, first};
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

// While a pad has the screen the pointer stands still and hidden, and points at nothing.
bool PointedAt(const ScreenObject& control) {
    return g_padMenu.active() ? g_padMenu.Focused(control) : control.MouseOver();
}

bool ClickHeld(const ScreenObject& control) {
    return g_input.IsPressed(keys::MouseB1) || g_padMenu.Held(control);
}

bool OfferPointed(const ScreenObject& control, bool first) {
    g_padMenu.Offer(control, first);
    return PointedAt(control);
}

} // namespace z3
