#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "core/random_generator.h"
#include "match/rules/match.h"

namespace z3 {

// The whole rule state of a match after one of its frames, by value: both boards, the bonus
// system, the timers and the match generator. Restoring it puts the live match back to that
// frame; what ties the match to the program around it (hooks, where the generator lives, where
// the computer taps) stays the live match's own.
struct RuleSnapshot {
    std::uint64_t frame = 0;   // the frames played when it was taken
    bool taken = false;
    Match state;
    RandomGenerator random;
};

void SaveRuleSnapshot(const Match& match, RuleSnapshot& into);
// The live match must be the one the snapshot was taken of (the same setup), with its generator.
void RestoreRuleSnapshot(const RuleSnapshot& from, Match& match);

// Points every pointer between `match`'s boards, the match and the bonus actions at `match`'s own
// objects; `copiedFrom` is the match whose values were assigned into it (its pointers named
// its boards).
void TieMatchPointers(Match& match, const Match& copiedFrom);

// A ring of snapshots, one per frame, covering the frames a rollback may go back to, and the
// frame a match ended early is scored at (up to two windows and the local delay back). Snapshot
// of frame F: the state after F frames, from which frame F + 1 plays.
class RuleSnapshotRing {
public:
    static constexpr std::size_t kFrames = 40;

    RuleSnapshotRing() : slots_(std::make_unique<std::array<RuleSnapshot, kFrames>>()) {}

    void Save(const Match& match) { SaveRuleSnapshot(match, Slot(match.frames)); }
    // False (and nothing changed) when the ring no longer holds that frame.
    bool Restore(std::uint64_t frame, Match& match) const;
    bool Holds(std::uint64_t frame) const;
    void Clear();

private:
    RuleSnapshot& Slot(std::uint64_t frame) { return (*slots_)[frame % kFrames]; }
    const RuleSnapshot& Slot(std::uint64_t frame) const { return (*slots_)[frame % kFrames]; }
    std::unique_ptr<std::array<RuleSnapshot, kFrames>> slots_;
};

} // namespace z3
