/*
 * Runs both machines through the same turns by exchanging key samples and timing figures. Each
 * frame calls BeginFrame, then SendTurnInput, then EndFrame. The first samples the keys at a turn
 * start and replays the last turn's presses, the second sends the sample, and the third keeps the
 * pace and, at the turn end, waits for both sides' records. Those two records alone decide the
 * next turn's presses and its length, which keeps the machines alike.
 */
#include "net/lockstep.h"

#include <algorithm>

#include "input/input_system.h"
#include "net/net_session.h"
#include "platform/system_clock.h"

namespace z3 {

namespace {

constexpr std::uint32_t kLongestTurnMs = 1000;

// Fixes what each index of a sample means. The sampler and ReplayHalf both use it, and the flags
// also cross the wire, so both machines need the same order.
std::array<KeyCode, 4> SampleOrder(const BoardKeySet& keys) { return {keys.permute, keys.down, keys.left, keys.right}; }

} // namespace

TurnSchedule ScheduleTurn(const NetInputRecord& local, const NetInputRecord& remote) {
    TurnSchedule s;
    s.frameMs = std::max(local.frameMs, remote.frameMs);
    const std::uint32_t turnMs = std::max(remote.turnFrames * remote.frameMs, local.turnFrames * local.frameMs);
    // Division rounds down. With 3 frames of 16 ms on one side and 2 of 20 ms on the other, the
    // longer turn is 48 ms and the slower frame 20 ms, giving 2 frames per turn.
    s.framesPerTurn = s.frameMs == 0 ? 1 : turnMs / s.frameMs;
    // A peer that sends zeros must not leave a turn without frames.
    if (s.framesPerTurn == 0) s.framesPerTurn = 1;
    if (s.frameMs == 0) s.frameMs = 1;
    // A turn over a second falls back to one frame of 1 ms, so extreme figures from a peer cannot
    // stall the match.
    if (s.framesPerTurn * s.frameMs > kLongestTurnMs) s.framesPerTurn = s.frameMs = 1;
    return s;
}

std::uint32_t LatencyFrames(std::uint32_t roundTripMs, std::uint32_t averageFrameMs) {
    if (averageFrameMs == 0) return 1;
    // A 50 ms round trip at 16 ms a frame gives 3 + 1 = 4. The cap keeps the figure within the
    // byte it is sent in.
    return std::min<std::uint32_t>(roundTripMs / averageFrameMs + 1, 255);
}

KeySamples SampleLocalKeys(InputSystem& input, const BoardKeySet& keys) {
    const auto codes = SampleOrder(keys);
    KeySamples samples{};
    for (std::size_t half = 0; half < 2; ++half) {
        if (half == 1) {
            // A second press waiting behind the first comes forward.
            input.UpdateMatch(0);
            input.ClearCharacterQueue();
        }
        for (std::size_t i = 0; i < codes.size(); ++i) {
            samples[half][i] = codes[i] != keys::None && input.IsPressed(codes[i]) ? 1 : 0;
        }
        // Taken only after all four are read, so a code bound to two actions counts for both.
        for (KeyCode code : codes) input.Take(code);
    }
    return samples;
}

void Lockstep::StartMatch() {
    clock_ = LockstepClock{};
    local_ = stats_ = applied_ = NetInputRecord{};
    // Figures of 1 give the first turn something valid to send before anything has been measured.
    stats_.turnFrames = 1;
    stats_.frameMs = 1;
    inputPending_ = false;
    turns_ = 0;
    panel_.Clear();
}

void Lockstep::ReplayHalf(InputSystem& input, int half, const ActionKeys& local, const ActionKeys& remote) {
    input.ClearCharacterQueue();
    const auto& localFlags = half == 0 ? applied_.localFirst : applied_.localSecond;
    const auto& remoteFlags = half == 0 ? applied_.remoteFirst : applied_.remoteSecond;
    const auto localCodes = SampleOrder(local);
    const auto remoteCodes = SampleOrder(remote);
    for (std::size_t i = 0; i < 4; ++i) {
        if (localFlags[i]) input.Tap(localCodes[i]);
    }
    for (std::size_t i = 0; i < 4; ++i) {
        if (remoteFlags[i]) input.Tap(remoteCodes[i]);
    }
}

std::uint32_t Lockstep::BeginFrame(InputSystem& input, const BoardKeySet& localKeys, const ActionKeys& board1,
                                   const ActionKeys& board2) {
    // The host plays the first board, the joining side the second.
    const bool host = session_.IsHost();
    const ActionKeys& localBoard = host ? board1 : board2;
    const ActionKeys& remoteBoard = host ? board2 : board1;
    const std::uint32_t now = SystemMillis();
    if (clock_.frameIndex == 0) {
        local_ = NetInputRecord{};
        local_.turnFrames = stats_.turnFrames;
        local_.frameMs = stats_.frameMs;
        const KeySamples samples = SampleLocalKeys(input, localKeys);
        local_.localFirst = samples[0];
        local_.localSecond = samples[1];
        local_.stamp = now;

        // Only the schedule and the last round trip outlive a turn; the frame count and summed
        // time start again from zero.
        const LockstepClock kept = clock_;
        clock_ = LockstepClock{};
        clock_.framesPerTurn = kept.framesPerTurn;
        clock_.frameMs = kept.frameMs;
        clock_.lastRoundTrip = kept.lastRoundTrip;
        clock_.turnStart = clock_.frameStart = now;

        ReplayHalf(input, 0, localBoard, remoteBoard);
        inputPending_ = true;
    } else {
        clock_.frameStart = now;
    }
    // With 5 frames per turn the second half falls on frame 2. With 1 frame the middle is frame 0,
    // so both halves are tapped before the same update.
    if (clock_.frameIndex == clock_.framesPerTurn / 2) ReplayHalf(input, 1, localBoard, remoteBoard);
    input.UpdateMatch(clock_.frameMs);
    input.ClearCharacterQueue();
    return clock_.frameMs;
}

void Lockstep::SendTurnInput() {
    // BeginFrame sets the flag only at a turn start, so calls in the turn's later frames send
    // nothing.
    if (!inputPending_) return;
    inputPending_ = false;
    // Queued before it is sent: the acknowledgement may come back before Send returns.
    const std::uint64_t token = session_.queues.NextToken();
    session_.queues.PushAwaiting(local_, token);
    NetMessage input;
    input.type = NetMessageType::Input;
    input.frameMs = local_.frameMs;
    input.latency = local_.turnFrames;
    input.keyFlags = PackKeyFlags({local_.localFirst, local_.localSecond});
    session_.Send(EncodeNetMessage(input), token);
}

TurnOutcome Lockstep::EndFrame(bool& stepFlag) {
    stepFlag = false;
    std::uint32_t now = SystemMillis();
    clock_.frameEnd = now;
    // Summed before the sleep below, so the average measures work and not the pacing.
    clock_.summedMs += now - clock_.frameStart;
    ++clock_.frameIndex;
    // Never ahead of the fixed frame clock.
    const std::uint32_t due = clock_.frameMs * clock_.frameIndex;
    // Measured from the turn's start, so a late frame shortens later sleeps: with 16 ms frames,
    // the second is due at 32 ms, and at 25 ms elapsed it sleeps 7.
    if (now - clock_.turnStart < due) SleepMillis(due - (now - clock_.turnStart));
    if (clock_.frameIndex < clock_.framesPerTurn) return TurnOutcome::Continue;

    // Turn end: the peer's presses of this turn, and ours once the peer has them.
    std::optional<NetInputRecord> remote, local;
    // The remote record is fetched first, then the confirmed local one. A pop that comes back
    // empty just waits again, and any result other than Done leaves with stepFlag still false.
    while (!remote || !local) {
        Event& awaited = remote ? session_.InputConfirmedEvent : session_.RemoteInputEvent;
        switch (session_.WaitFor(awaited, false)) {
        case NetWaitResult::Done: break;
        case NetWaitResult::PeerLost: return TurnOutcome::PeerLost;
        case NetWaitResult::SessionEnded: return TurnOutcome::PeerQuit;
        case NetWaitResult::Left: return TurnOutcome::Left;
        case NetWaitResult::Closed: return TurnOutcome::Closed;
        }
        if (!remote) remote = session_.queues.PopRemote();
        else local = session_.queues.PopConfirmed();
    }

    // A frame of less than a millisecond still counts as one: with 0 the match would not move.
    const std::uint32_t average =
        std::max<std::uint32_t>(clock_.framesPerTurn == 0 ? 1 : clock_.summedMs / clock_.framesPerTurn, 1);
    const std::uint32_t roundTrip = session_.RoundTripMs();
    clock_.lastRoundTrip = roundTrip;
    // Sent as bytes: what we keep must be what the peer reads, or the schedules would differ.
    stats_.turnFrames = LatencyFrames(roundTrip, average);
    stats_.frameMs = std::min<std::uint32_t>(average, 255);

    applied_ = NetInputRecord{};
    // Taken from the acknowledged record, so a press of ours is replayed only once the peer has it
    // too.
    applied_.localFirst = local->localFirst;
    applied_.localSecond = local->localSecond;
    applied_.remoteFirst = remote->remoteFirst;
    applied_.remoteSecond = remote->remoteSecond;
    // Back to 0, so the next BeginFrame samples the keys and opens a new turn.
    clock_.frameIndex = 0;

    // Uses the figures carried by the two exchanged records, not the stats_ just measured, which
    // the peer has not received yet.
    const TurnSchedule next = ScheduleTurn(*local, *remote);
    clock_.frameMs = next.frameMs;
    clock_.framesPerTurn = next.framesPerTurn;

    now = SystemMillis();
    panel_.Add(now, roundTrip, next.frameMs * next.framesPerTurn, now - clock_.turnStart);
    ++turns_;
    stepFlag = true;
    return TurnOutcome::Continue;
}

} // namespace z3
