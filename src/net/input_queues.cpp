/*
 * Passes turn inputs between threads through locked queues, with an event beside each queue the
 * main thread pops. A local input moves from awaiting to confirmed when its send completes, while
 * a remote one is ready to pop as soon as it is pushed. Queue and event change under the same
 * lock, so that they stay in step.
 */
#include "net/input_queues.h"

namespace z3 {

bool InputQueues::PushRemote(const NetInputRecord& record) {
    std::lock_guard guard(remoteInputQueueLock_);
    if (remote_.size() >= kMostWaiting) return false;
    remote_.push_back(record);
    remoteInputEvent_.Set();
    return true;
}

std::optional<NetInputRecord> InputQueues::PopRemote() {
    std::lock_guard guard(remoteInputQueueLock_);
    if (remote_.empty()) return std::nullopt;
    NetInputRecord record = remote_.front();
    remote_.pop_front();
    // Reset only with the last record: if two are waiting, the first pop leaves the event set for
    // the second.
    if (remote_.empty()) remoteInputEvent_.Reset();
    return record;
}

void InputQueues::PushAwaiting(const NetInputRecord& record, std::uint64_t token) {
    std::lock_guard guard(localInputQueueLock_);
    if (static_cast<std::uint32_t>(token >> 32) != generation_) return;
    awaiting_.push_back(record);
}

// Only the generation is compared, not the sequence number, so completions have to come in the
// order the inputs were queued.
void InputQueues::Confirm(std::uint64_t token) {
    std::lock_guard guard(localInputQueueLock_);
    if (static_cast<std::uint32_t>(token >> 32) != generation_ || awaiting_.empty()) return;
    confirmed_.push_back(awaiting_.front());
    awaiting_.pop_front();
    inputConfirmedEvent_.Set();
}

std::optional<NetInputRecord> InputQueues::PopConfirmed() {
    std::lock_guard guard(localInputQueueLock_);
    if (confirmed_.empty()) return std::nullopt;
    NetInputRecord record = confirmed_.front();
    confirmed_.pop_front();
    if (confirmed_.empty()) inputConfirmedEvent_.Reset();
    return record;
}

void InputQueues::ClearRemote() {
    std::lock_guard guard(remoteInputQueueLock_);
    remote_.clear();
    remoteInputEvent_.Reset();
}

void InputQueues::ClearLocal() {
    std::lock_guard guard(localInputQueueLock_);
    awaiting_.clear();
    confirmed_.clear();
    inputConfirmedEvent_.Reset();
    // Tokens handed out before this point now fail the comparison in PushAwaiting and Confirm.
    ++generation_;
    sequence_ = 0;
}

std::uint64_t InputQueues::NextToken() {
    std::lock_guard guard(localInputQueueLock_);
    // The generation fills the high 32 bits: the first token of generation 2 is 0x200000001.
    return std::uint64_t(generation_) << 32 | ++sequence_;
}

std::size_t InputQueues::RemoteCount() const {
    std::lock_guard guard(remoteInputQueueLock_);
    return remote_.size();
}

std::size_t InputQueues::ConfirmedCount() const {
    std::lock_guard guard(localInputQueueLock_);
    return confirmed_.size();
}

} // namespace z3
