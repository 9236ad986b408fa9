#include "match/rules/rule_snapshot.h"

namespace z3 {

namespace {

PlayerBoard* Retie(PlayerBoard* pointer, Match& match, const Match& copiedFrom) {
    for (std::size_t i = 0; i < 2; ++i)
        if (pointer == &copiedFrom.boards[i]) return &match.boards[i];
    // A pointer that was already tied to `match` (assigning a match into itself) stays.
    for (PlayerBoard& b : match.boards)
        if (pointer == &b) return pointer;
    return nullptr;
}

} // namespace

void TieMatchPointers(Match& match, const Match& copiedFrom) {
    for (std::size_t i = 0; i < 2; ++i) {
        PlayerBoard& b = match.boards[i];
        b.match = &match;
        b.opponent = &match.boards[1 - i];
        b.playfield.owner = &b;
        // The launcher of an action on this board, or the opponent it holds: by board, not by address.
        b.bonus.action.other = Retie(b.bonus.action.other, match, copiedFrom);
    }
}

void SaveRuleSnapshot(const Match& match, RuleSnapshot& into) {
    // The snapshot's own pointers name its own boards, so that it stays whole on its own.
    into.state = match;
    TieMatchPointers(into.state, match);
    into.state.hooks = MatchHooks{};
    into.state.rng = nullptr;
    if (match.rng) into.random = *match.rng;
    into.frame = match.frames;
    into.taken = true;
}

void RestoreRuleSnapshot(const RuleSnapshot& from, Match& match) {
    const MatchHooks hooks = match.hooks;
    RandomGenerator* const rng = match.rng;
    const std::array<InputSystem*, 2> computerInput{match.boards[0].cpu.input, match.boards[1].cpu.input};

    match = from.state;
    TieMatchPointers(match, from.state);
    match.hooks = hooks;
    match.rng = rng;
    if (rng) *rng = from.random;
    for (std::size_t i = 0; i < 2; ++i) match.boards[i].cpu.input = computerInput[i];
}

bool RuleSnapshotRing::Holds(std::uint64_t frame) const {
    const RuleSnapshot& s = Slot(frame);
    return s.taken && s.frame == frame;
}

bool RuleSnapshotRing::Restore(std::uint64_t frame, Match& match) const {
    if (!Holds(frame)) return false;
    RestoreRuleSnapshot(Slot(frame), match);
    return true;
}

void RuleSnapshotRing::Clear() {
    for (RuleSnapshot& s : *slots_) s.taken = false;
}

} // namespace z3
