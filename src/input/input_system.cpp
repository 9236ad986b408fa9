/*
 * Queues presses and releases per key code and hands them to readers frame by frame. Press and
 * Release append to a record's queue, an Update adds the repeats that are due and moves events
 * into the current one, and AnyKey looks for a press there. In text entry mode, presses and typed
 * characters share one queue instead, which AnyKey empties entry by entry. Nothing here takes
 * inputLock; that is left to the callers.
 */
#include "input/input_system.h"

namespace z3 {

InputSystem g_input;

InputSystem::InputSystem() {
    for (std::size_t code = 0; code < records_.size(); ++code) {
        records_[code].code = static_cast<std::uint16_t>(code);
    }
}

void InputSystem::Enqueue(KeyRecord& record, std::uint32_t type, std::int32_t x, std::int32_t y) {
    InputEvent event;
    event.type = type;
    event.x = x;
    event.y = y;
    record.queue.push_back(event);
}

void InputSystem::Press(KeyCode code, std::int32_t x, std::int32_t y) {
    KeyRecord& record = records_[code];
    if (textEntry_) {
        InputEvent event;
        event.type = kPressEvent;
        event.x = x;
        event.y = y;
        event.code = code;
        characters_.push_back(event);
        return;
    }
    // A second press without a release in between is queued too, but does not restart the repeat
    // clock.
    if (!record.repeatActive) {
        record.repeatAccumulator = 0;
        record.repeatThreshold = record.repeatDelay;
        record.repeatActive = true;
        record.repeatX = x;
        record.repeatY = y;
        record.repeatSpare = 0;
    }
    Enqueue(record, kPressEvent, x, y);
}

void InputSystem::Release(KeyCode code, std::int32_t x, std::int32_t y) {
    KeyRecord& record = records_[code];
    record.repeatActive = false;
    if (!textEntry_) Enqueue(record, kReleaseEvent, x, y);
}

void InputSystem::Tap(KeyCode code) {
    Press(code, 0, 0);
    Release(code, 0, 0);
}

bool InputSystem::TapIfIdle(KeyCode code) {
    if (!records_[code].queue.empty()) return false;
    Tap(code);
    return true;
}

void InputSystem::StepRepeat(KeyRecord& record, std::uint32_t frameDeltaMs) {
    if (!record.repeatActive || record.repeatInterval == 0) return;
    record.repeatAccumulator += frameDeltaMs;
    if (record.repeatAccumulator < record.repeatThreshold) return;
    // One long frame can owe several presses: 650 ms against a threshold of 300 gives two, and the
    // remaining 50 ms are dropped. A zero threshold counts as 1 to keep the division defined.
    const std::uint32_t threshold = record.repeatThreshold == 0 ? 1 : record.repeatThreshold;
    const std::uint32_t count = record.repeatAccumulator / threshold;
    record.repeatAccumulator = 0;
    record.repeatThreshold = record.repeatInterval;
    for (std::uint32_t i = 0; i < count; ++i) {
        InputEvent event;
        event.type = kPressEvent;
        event.x = record.repeatX;
        event.y = record.repeatY;
        event.spare = record.repeatSpare;
        record.queue.push_back(event);
    }
}

void InputSystem::Pop(KeyRecord& record) {
    // Cleared first, so popping an empty queue leaves a blank event; UpdateScreen needs this to
    // drop an old release.
    record.current = CurrentEvent{};
    if (record.queue.empty()) return;
    const InputEvent& next = record.queue.front();
    record.current.type = next.type;
    record.current.x = next.x;
    record.current.y = next.y;
    record.current.spare = next.spare;
    record.queue.pop_front();
}

void InputSystem::UpdateScreen(std::uint32_t frameDeltaMs) {
    for (auto& record : records_) {
        StepRepeat(record, frameDeltaMs);
        if (textEntry_) continue;
        if (record.latched) {
            // A release is shown for one frame only; a press stays until taken.
            if (record.current.type != kPressEvent) Pop(record);
        } else if (!record.queue.empty()) {
            // With an empty queue the current event stays, so a held key reads as pressed until
            // its release arrives.
            Pop(record);
        }
    }
}

// A latched record may use up several events in one frame: with a release and then a press
// waiting, the press shows at once, where UpdateScreen would show the release first. Unlatched
// records still move one event per frame.
void InputSystem::UpdateMatch(std::uint32_t frameDeltaMs) {
    for (auto& record : records_) {
        StepRepeat(record, frameDeltaMs);
        if (!record.latched) {
            if (!record.queue.empty()) Pop(record);
            continue;
        }
        while (record.current.type != kPressEvent && !record.queue.empty()) Pop(record);
    }
}

std::uint8_t FoldAccentedCapital(std::uint8_t latin1) {
    switch (latin1) {
    case 0xC9: case 0xC8: return 'E';
    case 0xC0: return 'A';
    case 0xC7: return 'C';
    case 0xD9: return 'U';
    case 0xCE: case 0xCF: return 'I';
    case 0xD4: case 0xD6: return 'O';
    default: return latin1;
    }
}

namespace {
// Keyboard keys, mouse buttons and joystick buttons: what "press any key" listens to.
constexpr bool CountsWhenFiltered(std::size_t code) {
    // Leaves out mouse edges, the wheel, stick directions and the computer's and boards' codes, so
    // merely moving a mouse or stick does not count.
    return code < keys::Unknown || code == keys::MouseB1 || code == keys::MouseB2 ||
           (code >= keys::JoyB1 && code < keys::JoyB1 + 32) ||
           (code >= keys::Joy2B1 && code < keys::Joy2B1 + 32) ||
           (code >= keys::MouseB3 && code < keys::MouseB3 + 6);
}
} // namespace

// Text entry removes the entry it returns and ignores `filtered`; otherwise the press stays
// current until the caller takes it. Code 0 is skipped because 0 means no key.
KeyCode InputSystem::AnyKey(bool filtered, std::uint8_t& character) {
    character = 0;
    if (textEntry_) {
        if (characters_.empty()) return 0;
        const InputEvent entry = characters_.front();
        characters_.pop_front();
        character = FoldAccentedCapital(static_cast<std::uint8_t>(entry.character));
        return static_cast<KeyCode>(entry.code);
    }
    for (std::size_t code = 1; code < records_.size(); ++code) {
        if (records_[code].current.type != kPressEvent) continue;
        if (filtered && !CountsWhenFiltered(code)) continue;
        return static_cast<KeyCode>(code);
    }
    return 0;
}

void InputSystem::SetTextEntryMode(bool on) {
    if (on == textEntry_) return;
    textEntry_ = on;
    characters_.clear();
    for (auto& record : records_) {
        record.repeatActive = false;
        record.current = CurrentEvent{};
        record.queue.clear();
    }
}

void InputSystem::PushCharacter(std::uint8_t latin1) {
    if (!textEntry_) return;
    InputEvent event;
    event.type = kPressEvent;
    event.character = latin1;
    characters_.push_back(event);
}

// Text entry mode and its waiting characters are left alone.
void InputSystem::ResetAll() {
    for (auto& record : records_) {
        const bool latched = record.latched;
        const std::uint16_t code = record.code;
        record = KeyRecord{};
        record.latched = latched;
        record.code = code;
    }
}

void InputSystem::ClearAllQueues() {
    for (auto& record : records_) record.queue.clear();
    characters_.clear();
}

// A new delay counts from the key's next fresh press, while a new interval is read at the next
// step; interval 0 stops the repeat.
void InputSystem::SetRepeat(KeyCode code, std::uint32_t delayMs, std::uint32_t intervalMs) {
    records_[code].repeatDelay = delayMs;
    records_[code].repeatInterval = intervalMs;
}

} // namespace z3
