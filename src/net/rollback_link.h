#pragma once
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <vector>

#include "net/rollback_wire.h"

namespace z3 {

// The rollback presses the service thread received, for the main thread. Malformed datagrams
// are dropped as they come; a peer that floods loses its oldest datagrams, never more than
// kMostWaiting are kept, and nothing waits for them.
class RollbackInbox {
public:
    static constexpr std::size_t kMostWaiting = 256;

    void Push(std::span<const std::uint8_t> bytes);
    std::vector<RollbackPresses> TakeAll();
    void Clear();
    std::uint32_t Dropped() const;

private:
    mutable std::mutex lock_;
    std::deque<RollbackPresses> waiting_;
    std::uint32_t dropped_ = 0;
};

// Our side of the presses' exchange: our presses from the first frame the peer has not
// acknowledged, each datagram carrying all of them (at most a datagram's worth).
class RollbackOutbox {
public:
    void Clear() { first_ = 1; presses_.clear(); }
    // The presses of our next frame (frames come in order, from 1).
    void Add(std::uint32_t frame, std::uint8_t packed);
    // The peer has every frame of ours up to `ack`. False (and nothing forgotten) for an
    // acknowledgement of frames never given: a stale datagram of another match, or a lie.
    bool Acknowledged(std::uint32_t ack);
    RollbackPresses Datagram(std::uint32_t match, std::uint32_t ack, std::uint32_t currentFrame, int advantage) const;
    std::size_t Waiting() const { return presses_.size(); }
    // The last frame given (0: none).
    std::uint32_t LastGiven() const { return first_ + static_cast<std::uint32_t>(presses_.size()) - 1; }

private:
    std::uint32_t first_ = 1;
    std::deque<std::uint8_t> presses_;
};

} // namespace z3
