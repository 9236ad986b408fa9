#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

#include "platform/event.h"

namespace z3 {

// One turn's input as held in memory. The same shape serves for the local sample, a remote
// input, the applied input and the scheduler's own state. Samples are PERMUTE, DOWN, LEFT, RIGHT.
struct NetInputRecord {
    std::array<std::uint8_t, 4> localFirst{};
    std::array<std::uint8_t, 4> localSecond{};
    std::array<std::uint8_t, 4> remoteFirst{};
    std::array<std::uint8_t, 4> remoteSecond{};
    std::uint32_t turnStart = 0;
    std::uint32_t stamp = 0;
    std::uint32_t frameIndex = 0;
    std::uint32_t turnFrames = 0;  // sent: the sender's latency in frames
    std::uint32_t frameStart = 0;
    std::uint32_t frameEnd = 0;
    std::uint32_t frameMs = 0;     // sent: the sender's average frame time
};

// The three queues of a network match: the peer's inputs, ours awaiting the peer's
// acknowledgement, and ours acknowledged. The network thread pushes and confirms; the main
// thread pops at each turn end. Each side has its own lock and no code holds both.
class InputQueues {
public:
    // A peer sends one input per turn and waits for ours; more than this many waiting means it
    // floods us, and it is dropped.
    static constexpr std::size_t kMostWaiting = 64;

    InputQueues(Event& remoteInput, Event& inputConfirmed)
        : remoteInputEvent_(remoteInput), inputConfirmedEvent_(inputConfirmed) {}

    // False when the peer has sent too many.
    bool PushRemote(const NetInputRecord& record);
    std::optional<NetInputRecord> PopRemote();

    // Sending an input: it waits for the acknowledgement that `token` reports.
    void PushAwaiting(const NetInputRecord& record, std::uint64_t token);
    // Send completion: the oldest awaiting record moves to the confirmed queue. A completion of
    // an earlier match (another generation in the token's high word) is ignored.
    void Confirm(std::uint64_t token);
    std::optional<NetInputRecord> PopConfirmed();

    void ClearRemote();
    // Starts a new generation of local tokens and empties both local queues.
    void ClearLocal();
    void ClearAll() { ClearRemote(); ClearLocal(); }
    std::uint64_t NextToken();

    std::size_t RemoteCount() const;
    std::size_t ConfirmedCount() const;

private:
    mutable std::mutex remoteInputQueueLock_;
    mutable std::mutex localInputQueueLock_;
    std::deque<NetInputRecord> remote_;
    std::deque<NetInputRecord> awaiting_;
    std::deque<NetInputRecord> confirmed_;
    std::uint32_t generation_ = 1;
    std::uint32_t sequence_ = 0;
    Event& remoteInputEvent_;
    Event& inputConfirmedEvent_;
};

} // namespace z3
