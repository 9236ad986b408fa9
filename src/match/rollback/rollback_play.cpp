/*
 * Plays a two-machine match without waiting for the other side: local presses are set down a few
 * frames ahead, and remote ones not yet known are taken as none. When the real ones differ, the
 * match goes back to a snapshot and the frames since are played again. A ring of slots holds each
 * frame's presses, hash and events. Frames are confirmed in order, once both sides' presses are
 * known. Step ties this together: undo outside changes, correct, play one frame, confirm.
 */
#include "match/rollback/rollback_play.h"

#include <algorithm>

#include "match/rules/state_hash.h"

namespace z3 {

namespace {

// The kind is part of an event, so that two different hooks called with equal arguments are not
// taken for the same event.
enum EventKind : std::uint8_t { kEffect, kEffectTwice, kCharacterSound, kTap };

RollbackPlay& Self(void* user) { return *static_cast<RollbackPlay*>(user); }

} // namespace

RollbackPlay::RollbackPlay(Match& match, int localBoard, std::uint32_t localDelay, std::uint32_t frameMs)
    : match_(match),
      outer_(match.hooks),
      local_(localBoard == 2 ? 1 : 0),
      localDelay_(std::min(localDelay, kMostLocalDelay)),
      frameMs_(frameMs),
      slots_(kSlots) {
    // The first frames of the local delay carry no presses on either machine.
    for (std::uint64_t f = match_.frames + 1; f <= match_.frames + localDelay_; ++f) SlotOf(f).local = {};
    // Step keeps this distance from the frame played: with a delay of 2 and a match at frame 0,
    // the first call stores its presses for frame 3 and plays frame 1.
    localKnown_ = match_.frames + localDelay_;
    remoteKnown_ = confirmed_ = match_.frames;
    for (std::size_t i = 0; i < 2; ++i) computer_[i] = match_.boards[i].isComputer;
    // Each snapshot is the state a frame left, before anything outside could touch it.
    snapshots_.Save(match_);
    playedHash_ = HashMatchState(match_);
    InstallHooks();
}

// Puts back the hooks as they were at construction; a hook set on the match in the meantime is
// lost.
RollbackPlay::~RollbackPlay() { match_.hooks = outer_; }

// Every hook goes through here with this object as its user: the outer hooks keep their own user,
// and the sounds and taps are let through once per (frame, event).
void RollbackPlay::InstallHooks() {
    // The outer hook is tested before NoteEvent, so an event nobody listens to is not noted.
    MatchHooks& h = match_.hooks;
    h.user = this;
    h.playEffect = [](void* u, int slot, int effect) {
        RollbackPlay& r = Self(u);
        if (r.outer_.playEffect && r.NoteEvent({kEffect, slot, effect, 0})) r.outer_.playEffect(r.outer_.user, slot, effect);
    };
    h.playEffectTwice = [](void* u, int slotA, int slotB, int effect) {
        RollbackPlay& r = Self(u);
        if (r.outer_.playEffectTwice && r.NoteEvent({kEffectTwice, slotA, slotB, effect}))
            r.outer_.playEffectTwice(r.outer_.user, slotA, slotB, effect);
    };
    h.characterSound = [](void* u, const PlayerBoard& board, bool happy) {
        RollbackPlay& r = Self(u);
        if (r.outer_.characterSound && r.NoteEvent({kCharacterSound, board.playerNumber, happy, 0}))
            r.outer_.characterSound(r.outer_.user, board, happy);
    };
    h.tapSourceKey = [](void* u, PlayerBoard& board, Action action) {
        RollbackPlay& r = Self(u);
        if (r.outer_.tapSourceKey && r.NoteEvent({kTap, board.playerNumber, action, 0}))
            r.outer_.tapSourceKey(r.outer_.user, board, action);
    };
    // The rest only pass through (a frame played again must ask them again); those the match
    // lacks stay null.
    if (outer_.urgencyRank)
        h.urgencyRank = [](void* u, const PlayerBoard& b) { return Self(u).outer_.urgencyRank(Self(u).outer_.user, b); };
    if (outer_.startBonusChooser)
        h.startBonusChooser = [](void* u, PlayerBoard& b) { Self(u).outer_.startBonusChooser(Self(u).outer_.user, b); };
    if (outer_.planAnew) h.planAnew = [](void* u, PlayerBoard& b) { Self(u).outer_.planAnew(Self(u).outer_.user, b); };
    if (outer_.cpuStep) h.cpuStep = [](void* u, PlayerBoard& b) { Self(u).outer_.cpuStep(Self(u).outer_.user, b); };
    if (outer_.cpuChooserStep)
        h.cpuChooserStep = [](void* u, PlayerBoard& b) { Self(u).outer_.cpuChooserStep(Self(u).outer_.user, b); };
    if (outer_.cpuSelectorStep)
        h.cpuSelectorStep = [](void* u, PlayerBoard& b) { Self(u).outer_.cpuSelectorStep(Self(u).outer_.user, b); };
    if (outer_.refreshPanels)
        h.refreshPanels = [](void* u, PlayerBoard& b) { Self(u).outer_.refreshPanels(Self(u).outer_.user, b); };
}

// A frame takes over the slot of the one kSlots before it and wipes it. Code that only reads must
// compare the slot's frame itself, as LocalPresses does, rather than claim it here.
RollbackPlay::Slot& RollbackPlay::SlotOf(std::uint64_t frame) {
    Slot& s = slots_[frame % kSlots];
    if (s.frame != frame) {
        s.frame = frame;
        s.local = s.remote = s.played = ActionPresses{};
        s.remoteKnown = false;
        s.hash = 0;
        s.matchOver = false;
        s.events.clear();
    }
    return s;
}

ActionPresses RollbackPlay::LocalPresses(std::uint64_t frame) const {
    const Slot& s = slots_[frame % kSlots];
    return s.frame == frame && frame <= localKnown_ ? s.local : ActionPresses{};
}

bool RollbackPlay::AddRemote(std::uint64_t frame, const ActionPresses& presses) {
    if (frame <= remoteKnown_) return true;   // a copy of a frame we have: datagrams repeat them
    // Refused before SlotOf is called, which would wipe whatever frame holds that slot.
    if (frame > localKnown_ + kWindow + kMostLocalDelay) return false;
    Slot& s = SlotOf(frame);
    if (s.remoteKnown) return true;
    s.remote = presses;
    s.remoteKnown = true;
    // A frame already played on a prediction that turned out wrong: played again before the next.
    if (frame <= match_.frames && !(s.played == presses) && (wrongFrom_ == 0 || frame < wrongFrom_)) wrongFrom_ = frame;
    // Frames may come out of order. If 5 is the last known and 7 is already here, the arrival of 6
    // takes remoteKnown_ to 7. The frame number is checked because the slot may still hold an
    // older frame.
    while (true) {
        const Slot& next = slots_[(remoteKnown_ + 1) % kSlots];
        if (next.frame != remoteKnown_ + 1 || !next.remoteKnown) break;
        ++remoteKnown_;
    }
    return true;
}

bool RollbackPlay::Step(const ActionPresses& local) {
    if (endedAt_ != 0) return false;   // the match is over on both machines: nothing more to play
    // Comes before any frame is played: otherwise the outside change would enter the next snapshot
    // and the hash.
    PutBackOutsideChanges();
    // Presses given while the match stalls are kept for the next frame that is played: one in each
    // of two stalled calls makes two, up to the limit a frame can carry.
    for (std::size_t a = 0; a < 4; ++a)
        carried_.count[a] = static_cast<std::uint8_t>(std::min<int>(carried_.count[a] + local.count[a], kMostFramePresses));
    // Correct must run before Confirm, which hands out the slots' hashes as final.
    Correct();
    if (!CanAdvance()) {
        ++figures_.stalls;
        Confirm();
        return false;
    }
    // One more local frame is known for each frame played, so the delay stays constant. A stalled
    // call does not get here and keeps carried_.
    SlotOf(++localKnown_).local = carried_;
    carried_ = {};
    PlayFrame(match_.frames + 1);
    ++figures_.frames;
    Confirm();
    return true;
}

void RollbackPlay::Correct() {
    if (wrongFrom_ == 0) return;
    const std::uint64_t from = wrongFrom_;
    const std::uint64_t now = match_.frames;
    wrongFrom_ = 0;
    // The window keeps every frame after the last known remote one within the ring.
    if (!snapshots_.Restore(from - 1, match_)) return;
    // From frame 8 with the match at 10, three frames are played again. Those after the wrong one
    // need it even where their presses were right, because they started from a wrong state.
    const auto depth = static_cast<std::uint32_t>(now - from + 1);
    ++figures_.rollbacks;
    figures_.depthSum += depth;
    figures_.maxDepth = std::max(figures_.maxDepth, depth);
    for (std::uint64_t f = from; f <= now; ++f) PlayFrame(f);
}

void RollbackPlay::PutBackOutsideChanges() {
    // The computer flags are compared on their own, so that a board handed over is noticed even
    // when the hash is the same.
    bool changed = HashMatchState(match_) != playedHash_;
    for (std::size_t i = 0; i < 2; ++i) changed = changed || match_.boards[i].isComputer != computer_[i];
    if (changed) snapshots_.Restore(match_.frames, match_);
}

void RollbackPlay::PlayFrame(std::uint64_t frame) {
    Slot& s = SlotOf(frame);
    // What was assumed is kept in the slot: AddRemote compares the real presses with it to see
    // whether the frame was played wrongly.
    s.played = s.remoteKnown ? s.remote : ActionPresses{};
    // The events of the last time this frame was played move to earlier_, where NoteEvent crosses
    // them off. On a first play the list is empty and everything is heard.
    earlier_ = std::move(s.events);
    s.events.clear();
    playing_ = &s;
    GivePresses(match_.boards[local_], s.local);
    GivePresses(match_.boards[1 - local_], s.played);
    match_.Update(frameMs_);
    playing_ = nullptr;
    earlier_.clear();
    s.hash = playedHash_ = HashMatchState(match_);
    s.matchOver = match_.matchOver != 0;
    snapshots_.Save(match_);
}

void RollbackPlay::Confirm(std::uint64_t upTo) {
    // With frame 10 played and remote presses known up to 8, confirming stops at 8. The loop also
    // stops at the frame that ended the match, so nothing after it is reported.
    const std::uint64_t last = std::min({match_.frames, remoteKnown_, upTo});
    while (confirmed_ < last && endedAt_ == 0) {
        const Slot& s = slots_[(confirmed_ + 1) % kSlots];
        ++confirmed_;
        if (s.matchOver) endedAt_ = confirmed_;
        if (!sink_.confirmed) continue;
        ConfirmedFrame c;
        c.frame = confirmed_;
        c.presses[local_] = s.local;
        c.presses[1 - local_] = s.remote;
        c.stateHash = s.hash;
        c.matchOver = s.matchOver;
        sink_.confirmed(sink_.user, c);
    }
}

// Frames may have been played past the end on a prediction: if it came at 50 and the match stands
// at 53, the state of 50 is put back.
void RollbackPlay::SettleAtEnd() {
    if (endedAt_ == 0 || endedAt_ == match_.frames) return;
    snapshots_.Restore(endedAt_, match_);
}

bool RollbackPlay::SettleAt(std::uint64_t frame) {
    if (endedAt_ != 0) return false;
    // The state at `frame` is final only when both sides' presses up to it are known. These tests
    // come before the match is touched, so a refusal here leaves it as it was.
    if (frame > remoteKnown_ || frame > localKnown_) return false;
    if (frame < match_.frames && !snapshots_.Holds(frame)) return false;
    PutBackOutsideChanges();
    Correct();
    // Behind it by the local delay at most: those frames' presses are all known.
    while (match_.frames < frame) {
        PlayFrame(match_.frames + 1);
        ++figures_.frames;
    }
    // Has to come before endedAt_ is set, because Confirm does nothing once the match has an end.
    Confirm(frame);
    if (match_.frames > frame && !snapshots_.Restore(frame, match_)) return false;
    playedHash_ = HashMatchState(match_);
    endedAt_ = frame;
    return true;
}

bool RollbackPlay::NoteEvent(const FrameEvent& event) {
    if (!playing_) return true;
    // Noted even when it is then held back, so that a further replay of the frame finds it.
    playing_->events.push_back(event);
    const auto it = std::find(earlier_.begin(), earlier_.end(), event);
    if (it == earlier_.end()) return true;
    // One entry is crossed off for each match: if a sound came twice before and comes three times
    // now, only the third is let through.
    earlier_.erase(it);
    return false;
}

} // namespace z3
