#pragma once
#include <condition_variable>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>

namespace z3 {

// A manual-reset event: once set it stays set, releasing every waiter, until reset.
// Several events can be waited on together (WaitAny); all events share one hub so that a single
// condition variable wakes the waiters of any of them.
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;

    // Waits until set. With a time-out, returns false when the time ran out first.
    bool Wait(std::optional<std::uint32_t> timeoutMs = std::nullopt);

    // Index (in the list) of the first set event, or nullopt on time-out.
    static std::optional<std::size_t> WaitAny(std::initializer_list<Event*> events,
                                              std::optional<std::uint32_t> timeoutMs = std::nullopt);

private:
    bool set_ = false;
};

} // namespace z3
