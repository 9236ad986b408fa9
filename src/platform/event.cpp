/*
 * Lets threads wait for one or several flags. One shared mutex guards the flag of every event, and
 * waiters sleep on one shared condition variable, so each wake-up makes them recheck their own
 * list. Waiting does not clear a flag; only Reset does.
 */
#include "platform/event.h"

#include <chrono>

namespace z3 {

namespace {
// Events are few and rarely signalled; one process-wide hub keeps WaitAny simple and correct.
std::mutex& HubMutex() { static std::mutex m; return m; }
std::condition_variable& HubSignal() { static std::condition_variable c; return c; }
} // namespace

void Event::Set() {
    {
        std::lock_guard lock(HubMutex());
        set_ = true;
    }
    // Must wake all: a single wake-up could go to a thread waiting for another event and be lost.
    HubSignal().notify_all();
}

void Event::Reset() {
    std::lock_guard lock(HubMutex());
    set_ = false;
}

bool Event::IsSet() const {
    std::lock_guard lock(HubMutex());
    return set_;
}

bool Event::Wait(std::optional<std::uint32_t> timeoutMs) {
    return WaitAny({this}, timeoutMs).has_value();
}

std::optional<std::size_t> Event::WaitAny(std::initializer_list<Event*> events,
                                          std::optional<std::uint32_t> timeoutMs) {
    std::unique_lock lock(HubMutex());
    std::optional<std::size_t> found;
    auto anySet = [&] {
        std::size_t i = 0;
        for (Event* e : events) {
            // If several are set, the earliest in the list wins.
            if (e->set_) { found = i; return true; }
            ++i;
        }
        return false;
    };
    if (timeoutMs) {
        // The flags are checked before sleeping, so a time-out of 0 is a plain poll.
        HubSignal().wait_for(lock, std::chrono::milliseconds(*timeoutMs), anySet);
    } else {
        HubSignal().wait(lock, anySet);
    }
    return found;
}

} // namespace z3
