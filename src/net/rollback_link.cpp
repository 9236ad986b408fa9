/*
 * Keeps both ends of the press exchange: a locked queue of parsed incoming datagrams, and a list
 * of our own presses awaiting acknowledgement. Building a datagram takes nothing off that list;
 * only an acknowledgement does, so unconfirmed presses are carried again. The list stores one
 * frame number, that of its oldest press, and the rest follow without gaps.
 */
#include "net/rollback_link.h"

#include <algorithm>

namespace z3 {

void RollbackInbox::Push(std::span<const std::uint8_t> bytes) {
    auto message = ParseRollbackPresses(bytes);
    std::lock_guard guard(lock_);
    if (!message) {
        ++dropped_;
        return;
    }
    waiting_.push_back(std::move(*message));
    if (waiting_.size() > kMostWaiting) {
        waiting_.pop_front();
        // The 257th waiting datagram pushes out the oldest; the same counter covers datagrams that
        // failed to parse.
        ++dropped_;
    }
}

std::vector<RollbackPresses> RollbackInbox::TakeAll() {
    std::lock_guard guard(lock_);
    std::vector<RollbackPresses> out(std::make_move_iterator(waiting_.begin()), std::make_move_iterator(waiting_.end()));
    // Moved-from messages still occupy the deque, so without this the next call would return them
    // again, hollow.
    waiting_.clear();
    return out;
}

void RollbackInbox::Clear() {
    std::lock_guard guard(lock_);
    waiting_.clear();
    dropped_ = 0;
}

std::uint32_t RollbackInbox::Dropped() const {
    std::lock_guard guard(lock_);
    return dropped_;
}

void RollbackOutbox::Add(std::uint32_t frame, std::uint8_t packed) {
    // Frames already acknowledged or given are not given again.
    if (frame != first_ + presses_.size()) return;
    presses_.push_back(packed);
}

bool RollbackOutbox::Acknowledged(std::uint32_t ack) {
    if (ack > LastGiven()) return false;
    // Holding frames 5 to 8, an ack of 6 removes two and leaves first_ at 7; a repeated or older
    // ack removes nothing.
    while (!presses_.empty() && first_ <= ack) {
        presses_.pop_front();
        ++first_;
    }
    return true;
}

RollbackPresses RollbackOutbox::Datagram(std::uint32_t match, std::uint32_t ack, std::uint32_t currentFrame,
                                         int advantage) const {
    RollbackPresses m;
    m.match = match;
    m.ack = ack;
    m.firstFrame = first_;
    m.senderFrame = currentFrame;
    m.advantage = static_cast<std::int8_t>(std::clamp(advantage, -127, 127));
    const std::size_t n = std::min(presses_.size(), kMostFramesPerDatagram);
    m.presses.assign(presses_.begin(), presses_.begin() + static_cast<std::ptrdiff_t>(n));
    return m;
}

} // namespace z3
