#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "match/rollback/frame_presses.h"
#include "match/rules/match.h"
#include "match/rules/rule_snapshot.h"

namespace z3 {

// A frame both machines have played with both boards' real presses: what a replay records and
// what the two machines compare.
struct ConfirmedFrame {
    std::uint64_t frame = 0;
    std::array<ActionPresses, 2> presses{};   // board 1, board 2
    std::uint64_t stateHash = 0;
    bool matchOver = false;   // the match ended with this frame
};

struct ConfirmedFrameSink {
    void* user = nullptr;
    void (*confirmed)(void* user, const ConfirmedFrame& frame) = nullptr;
};

// What the trace line and the closing figures tell of a rollback match.
struct RollbackFigures {
    std::uint64_t frames = 0;        // frames played forward
    std::uint32_t rollbacks = 0;
    std::uint64_t depthSum = 0;      // frames played again, over all rollbacks
    std::uint32_t maxDepth = 0;
    std::uint32_t stalls = 0;        // displayed frames the match could not advance
    double MeanDepth() const { return rollbacks ? static_cast<double>(depthSum) / rollbacks : 0.0; }
};

// A match played ahead of the opponent's presses. The local board's presses apply `localDelay`
// frames after they are given; the opponent's are predicted as "nothing new pressed" until they
// arrive. When a frame already played turns out to have had other presses, the rule state of the
// frame before it is restored and the frames up to now are played again, before the next frame.
//
// The match changes only through the frames this object plays: anything else that changed the
// live match since (a tester's key on one machine: a board handed to the computer, an end at
// once) is put back before the next frame, since the other machine knows nothing of it.
//
// The sounds and the source-key taps the rules make go through this object: a frame played again
// makes again only the ones its earlier play did not make (keyed by frame, board and event), so a
// line clear sounds once however often its frame is played.
class RollbackPlay {
public:
    // Frames the match may run beyond the opponent's last known frame.
    static constexpr std::uint64_t kWindow = 15;
    static constexpr std::uint32_t kMostLocalDelay = 2;

    // localBoard: 1 or 2. The match must be set up and not yet played; its hooks are wrapped for
    // as long as this object lives.
    RollbackPlay(Match& match, int localBoard, std::uint32_t localDelay, std::uint32_t frameMs);
    ~RollbackPlay();
    RollbackPlay(const RollbackPlay&) = delete;
    RollbackPlay& operator=(const RollbackPlay&) = delete;

    // One displayed frame: the local presses sampled now, then any correction of the past, then
    // the next frame unless the opponent is too far behind (a stall: the presses wait for the
    // next call). True when a frame was played.
    bool Step(const ActionPresses& local);
    // The opponent's presses of a frame. Frames already known are ignored; false for a frame
    // outside what may arrive now (dropped).
    bool AddRemote(std::uint64_t frame, const ActionPresses& presses);

    bool CanAdvance() const { return match_.frames + 1 <= remoteKnown_ + kWindow; }
    std::uint64_t Current() const { return match_.frames; }
    // Every opponent frame up to this one is known.
    std::uint64_t RemoteKnown() const { return remoteKnown_; }
    // The last local frame given, and the local presses of frames after `from` up to it.
    std::uint64_t LocalKnown() const { return localKnown_; }
    ActionPresses LocalPresses(std::uint64_t frame) const;
    std::uint64_t Confirmed() const { return confirmed_; }
    // The confirmed frame that ended the match (0 while none has): nothing after it is confirmed.
    std::uint64_t EndedAt() const { return endedAt_; }
    // Puts the match back to the state its confirmed end left (the live match may have played a
    // few predicted frames beyond it), for the scoring of the match.
    void SettleAtEnd();
    // A match ended early (a quit, a lost peer) is scored where both machines can put it: the
    // state after `frame`, a frame whose presses of both boards are known here. The match is
    // played forward to it or put back to it, every frame up to it confirmed, and nothing more
    // is played. False, and nothing changed, when the presses or the snapshot are missing.
    bool SettleAt(std::uint64_t frame);
    // Displayed frames the match stood still in a wait for the peer's presses.
    void NoteStalledFrames(std::uint32_t frames) { figures_.stalls += frames; }
    std::uint32_t LocalDelay() const { return localDelay_; }
    const RollbackFigures& Figures() const { return figures_; }
    void SetSink(ConfirmedFrameSink sink) { sink_ = sink; }

private:
    struct FrameEvent {
        std::uint8_t kind;
        int a, b, c;
        bool operator==(const FrameEvent&) const = default;
    };
    struct Slot {
        std::uint64_t frame = ~0ull;
        ActionPresses local, remote, played;
        bool remoteKnown = false;
        std::uint64_t hash = 0;
        bool matchOver = false;
        std::vector<FrameEvent> events;   // made by the frame's last play
    };
    static constexpr std::size_t kSlots = 64;
    static_assert(kSlots > 2 * kWindow + kMostLocalDelay + 2, "the slots cover every frame that may arrive");
    static_assert(RuleSnapshotRing::kFrames > 2 * kWindow + kMostLocalDelay + 1,
                  "the snapshots reach back to any frame a quit may name");

    Slot& SlotOf(std::uint64_t frame);
    void Correct();
    void PlayFrame(std::uint64_t frame);
    void PutBackOutsideChanges();
    void Confirm(std::uint64_t upTo = ~0ull);
    // True when the event is new to its frame (and so is played).
    bool NoteEvent(const FrameEvent& event);
    void InstallHooks();

    Match& match_;
    MatchHooks outer_;
    std::size_t local_;      // board index 0/1
    std::uint32_t localDelay_;
    std::uint32_t frameMs_;
    std::vector<Slot> slots_;
    RuleSnapshotRing snapshots_;
    std::uint64_t localKnown_ = 0;
    std::uint64_t remoteKnown_ = 0;
    std::uint64_t confirmed_ = 0;
    std::uint64_t endedAt_ = 0;
    std::uint64_t wrongFrom_ = 0;      // 0: no frame played with a wrong prediction
    ActionPresses carried_;             // presses given during stalls
    std::uint64_t playedHash_ = 0;      // the live match as the last frame played left it
    std::array<bool, 2> computer_{};    // who plays each board, as the match was set up
    Slot* playing_ = nullptr;
    std::vector<FrameEvent> earlier_;  // the playing frame's events from its earlier play
    RollbackFigures figures_;
    ConfirmedFrameSink sink_;
};

} // namespace z3
