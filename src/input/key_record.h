#pragma once
#include <array>
#include <cstdint>
#include <deque>

#include "input/key_code.h"

namespace z3 {

enum EventType : std::uint32_t { kNoEvent = 0, kPressEvent = 1, kReleaseEvent = 2 };

// x, y of events made while the mouse steers: the pointer has no meaningful position then.
inline constexpr std::int32_t kNoPosition = 32000;

// One queued press or release.
struct InputEvent {
    std::uint32_t type = kNoEvent;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t spare = 0;
    std::uint16_t code = 0;      // text entry queue only; 0 for a typed character
    std::uint32_t character = 0; // text entry queue only; a Latin-1 byte, 0 for a device press
};

// What screens and the match read for a code.
struct CurrentEvent {
    std::uint32_t type = kNoEvent;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t spare = 0;
    std::array<std::uint32_t, 2> reserved{};
};

struct KeyRecord {
    // Latched: a press stays current until a reader takes it. Not latched: the current event is the
    // held state, replaced frame by frame.
    bool latched = false;
    CurrentEvent current;
    std::deque<InputEvent> queue;

    std::uint32_t repeatDelay = 0;    // ms before the first repeat; with the interval 0, no repeat
    std::uint32_t repeatInterval = 0; // ms between later repeats
    std::uint32_t repeatAccumulator = 0;
    std::uint32_t repeatThreshold = 0;
    std::int32_t repeatX = 0;
    std::int32_t repeatY = 0;
    std::uint32_t repeatSpare = 0;
    bool repeatActive = false;

    std::uint16_t code = 0;
};

} // namespace z3
