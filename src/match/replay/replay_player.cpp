/*
 * Rebuilds a recorded match from its header and seed, then drives the rules with the recorded
 * presses, frame lengths and events. Restart makes the starting state, and Step moves it on by one
 * frame. The events of a frame come in two halves: extra presses and computer aims go in before
 * Match::Update, while hand-overs and a forced end wait for Settle, which Step calls before it
 * plays anything more. Both halves read from nextEvent_, but only the second moves it on.
 */
#include "match/replay/replay_player.h"

#include <memory>

#include "match/computer/cpu_plan.h"
#include "match/computer/cpu_situation.h"
#include "match/rules/state_hash.h"

namespace z3 {

// The counterpart of ReplayHeaderFor: a setting the rules read must be carried by both, or the
// replay starts from another match than the one recorded. The seed is not part of the setup;
// Restart gives it to the generator.
MatchSetup SetupFromReplay(const ReplayFile& r) {
    MatchSetup setup;
    setup.settings.gameLevel = r.gameLevel;
    setup.settings.startSpeed = r.startSpeed;
    setup.settings.allBonusAtStart = r.allBonusAtStart;
    setup.settings.levelLimit = r.levelLimit;
    setup.arena = r.arena;
    setup.network = r.network;
    for (std::size_t i = 0; i < 2; ++i) {
        setup.characters[i] = r.characters[i];
        setup.computer[i] = r.computer[i];
        setup.carriedScores[i] = r.carriedScores[i];
        setup.heads[i].kinds = r.heads[i].kinds;
        setup.heads[i].durationsMs = r.heads[i].durationsMs;
    }
    return setup;
}

ReplayPlayer::ReplayPlayer(ReplayFile replay, void (*addHooks)(MatchHooks&))
    : replay_(std::move(replay)), addHooks_(addHooks) {
    Restart();
}

// A computer board drops its waiting presses when it plans anew, as in the match; its taps are
// already in the recorded presses.
void ReplayPlayer::PlanAnew(void*, PlayerBoard& board) {
    board.cpu.planNeeded = true;
    if (board.isComputer) board.presses = ActionPresses{};
}

// Where the computer stepped, its recorded aim takes the place of its plan.
void ReplayPlayer::CpuStep(void* user, PlayerBoard& board) {
    auto& self = *static_cast<ReplayPlayer*>(user);
    // Player numbers start at 1, the aims at 0. Without an aim for this frame the plan keeps its
    // target, since the recorder writes an aim only when it changes.
    const ReplayEvent* aim = self.aim_[static_cast<std::size_t>(board.playerNumber - 1)];
    if (!aim) return;
    board.cpu.targetColumn = static_cast<std::int8_t>(aim->data[0]);
    for (std::size_t i = 0; i < 3; ++i) board.cpu.targetKinds[i] = aim->data[i + 1];
}

void ReplayPlayer::Restart() {
    // The generator goes back to its seeded start before SetUp is handed it, so that each restart
    // draws the same numbers.
    rng_ = RandomGenerator{};
    rng_.Seed(replay_.seed);
    // A scene built over the match keeps pointing at it: a restart makes the new match in the
    // same place.
    if (match_) {
        std::destroy_at(match_.get());
        std::construct_at(match_.get());
    } else {
        match_ = std::make_unique<Match>();
    }
    for (std::size_t i = 0; i < 2; ++i) match_->boards[i].bonus.takeEveryBonus = replay_.takeEveryBonus[i];
    match_->SetUp(SetupFromReplay(replay_), rng_);
    for (PlayerBoard& b : match_->boards) b.cpu = MakeCpuPlan(b.character, b.side, nullptr);
    MatchHooks& h = match_->hooks;
    h.user = this;
    h.planAnew = &PlanAnew;
    h.cpuStep = &CpuStep;
    if (!replay_.neutralMoods) h.urgencyRank = [](void*, const PlayerBoard& b) { return UrgencyRank(Summarise(b)); };
    if (addHooks_) addHooks_(h);
    frame_ = 0;
    elapsedMs_ = 0;
    nextEvent_ = 0;
    leftAt_ = 0;
    // Events may carry frame 0, a hand-over before the first frame for instance; this makes the
    // first Step apply them.
    unsettled_ = true;
}

void ReplayPlayer::Settle() {
    if (!unsettled_) return;
    unsettled_ = false;
    ApplyEventsAfter(frame_);
}

void ReplayPlayer::ApplyEventsBefore(std::uint32_t frame) {
    aim_ = {};
    // Walks with an index of its own: a hand-over of the same frame may lie among these events,
    // and ApplyEventsAfter still has to find it.
    for (std::size_t i = nextEvent_; i < replay_.events.size() && replay_.events[i].frame == frame; ++i) {
        const ReplayEvent& e = replay_.events[i];
        PlayerBoard& board = match_->boards[e.board];
        if (e.kind == ReplayEventKind::ExtraPress) board.presses.Press(static_cast<Action>(e.data[0]));
        if (e.kind == ReplayEventKind::ComputerAim) aim_[e.board] = &e;
    }
}

void ReplayPlayer::ApplyEventsAfter(std::uint32_t frame) {
    // The events must be sorted by frame. The cursor stops at the first one of another frame, and
    // this call also carries it past the presses and aims already used.
    for (; nextEvent_ < replay_.events.size() && replay_.events[nextEvent_].frame == frame; ++nextEvent_) {
        const ReplayEvent& e = replay_.events[nextEvent_];
        PlayerBoard& board = match_->boards[e.board];
        if (e.kind == ReplayEventKind::ToggleComputer) {
            board.isComputer = !board.isComputer;
            PlanAnew(this, board);
        } else if (e.kind == ReplayEventKind::EndNow) {
            match_->boards[0].won = e.data[0];
            match_->boards[1].won = e.data[1];
            match_->matchOver = 1;
        }
    }
}

bool ReplayPlayer::Step() {
    Settle();
    // Asked only after Settle, so that the call that finds no frame left still applies how the
    // match ended.
    if (AtEnd()) return false;
    const std::uint32_t frame = frame_ + 1;
    const std::uint8_t mask = replay_.presses[frame_];
    // The low four bits are the first board's actions, the high four the second's: 0x21 presses
    // action 0 on board 0 and action 1 on board 1.
    for (std::size_t b = 0; b < 2; ++b)
        for (int a = 0; a < 4; ++a)
            if (mask & (1u << (a + 4 * static_cast<int>(b)))) match_->boards[b].presses.Press(static_cast<Action>(a));
    ApplyEventsBefore(frame);
    const std::uint16_t delta = replay_.deltas[frame_];
    match_->Update(delta);
    aim_ = {};
    frame_ = frame;
    elapsedMs_ += delta;
    unsettled_ = true;
    // Compared before the frame's later events are applied, because the recorder takes its hash at
    // that same point.
    CheckPoint();
    return true;
}

void ReplayPlayer::CheckPoint() {
    const std::uint32_t interval = replay_.checkpointInterval;
    if (interval == 0 || frame_ % interval != 0) return;
    // With an interval of 100, frame 300 is held against checkpoints[2]. A checkpoint the file
    // does not have counts as no difference.
    const std::size_t i = frame_ / interval - 1;
    if (i < replay_.checkpoints.size() && static_cast<std::uint32_t>(HashMatchState(*match_)) != replay_.checkpoints[i]) leftAt_ = frame_;
}

bool ReplayPlayer::SeekTo(std::uint32_t frame) {
    const bool restarted = frame < frame_;
    if (restarted) Restart();
    const QuietMatch quiet(*match_);
    while (frame_ < frame && Step()) {
    }
    return restarted;
}

// hooks_ is declared first in the class, so the saved pointers can be read through it here. The
// match must outlive this object, which writes them back.
QuietMatch::QuietMatch(Match& match)
    : hooks_(match.hooks), effect_(hooks_.playEffect), effectTwice_(hooks_.playEffectTwice),
      characterSound_(hooks_.characterSound) {
    hooks_.playEffect = nullptr;
    hooks_.playEffectTwice = nullptr;
    hooks_.characterSound = nullptr;
}

QuietMatch::~QuietMatch() {
    hooks_.playEffect = effect_;
    hooks_.playEffectTwice = effectTwice_;
    hooks_.characterSound = characterSound_;
}

// Gives the first frame count whose summed lengths reach `ms`: with frames of 20 ms, 30 gives 2
// and 0 gives 0.
std::uint32_t ReplayPlayer::FrameAtMs(std::uint64_t ms) const {
    std::uint64_t t = 0;
    for (std::uint32_t f = 0; f < replay_.Frames(); ++f) {
        if (t >= ms) return f;
        t += replay_.deltas[f];
    }
    return replay_.Frames();
}

bool ReplayPlayer::MatchesRecording() const { return leftAt_ == 0 && HashMatchState(*match_) == replay_.result.finalHash; }

} // namespace z3
