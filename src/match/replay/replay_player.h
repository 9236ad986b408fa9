#pragma once
#include <cstdint>
#include <memory>

#include "core/random_generator.h"
#include "match/replay/replay_file.h"
#include "match/rules/match.h"

namespace z3 {

// Plays a replay through the rules: a fresh match from the replay's header, then frame by frame
// the recorded presses, frame lengths and events. It draws nothing and plays nothing; whoever
// shows the match builds the scene over Current() and adds the sound hooks through `addHooks`.
class ReplayPlayer {
public:
    explicit ReplayPlayer(ReplayFile replay, void (*addHooks)(MatchHooks&) = nullptr);
    // The match points at the player's generator and its hooks at the player.
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // Back to the state before the first frame, in the same Match object, so that a scene built
    // over Current() goes on showing it.
    void Restart();
    // Plays the next frame; false once every frame was played. What changed the match after a
    // frame (a tester's key, a quit) is applied as the next frame begins, so that the state after
    // a frame is the one the match had when it traced that frame.
    bool Step();
    // Applies what changed the match after the last frame played (at the end: how it ended).
    void Settle();
    // Plays (without sounds) until `frame` frames have been played, from the start when it lies
    // behind. True when it went back to the start.
    bool SeekTo(std::uint32_t frame);

    // Every frame played, or the match left the recording (below): nothing more to play.
    bool AtEnd() const { return frame_ >= replay_.Frames() || leftAt_ != 0; }
    // The frame whose checkpoint the match did not reach (0 while it keeps to the recording): the
    // rules played it otherwise than those that made it, somewhere in the frames before. What
    // follows would be another match, so the player plays no further.
    std::uint32_t LeftRecordingAt() const { return leftAt_; }
    std::uint32_t FramesPlayed() const { return frame_; }
    std::uint64_t ElapsedMs() const { return elapsedMs_; }
    // The frame count at which `ms` of the match have passed (the last frame when beyond).
    std::uint32_t FrameAtMs(std::uint64_t ms) const;
    Match& Current() { return *match_; }
    const Match& Current() const { return *match_; }
    const ReplayFile& Replay() const { return replay_; }
    // At the end, once settled: the rules came to the same state as when the match was played.
    bool MatchesRecording() const;

private:
    void ApplyEventsBefore(std::uint32_t frame);
    void ApplyEventsAfter(std::uint32_t frame);
    void CheckPoint();
    static void PlanAnew(void* user, PlayerBoard& board);
    static void CpuStep(void* user, PlayerBoard& board);

    ReplayFile replay_;
    void (*addHooks_)(MatchHooks&) = nullptr;
    std::unique_ptr<Match> match_;
    RandomGenerator rng_;
    std::uint32_t frame_ = 0;
    std::uint64_t elapsedMs_ = 0;
    std::size_t nextEvent_ = 0;
    std::uint32_t leftAt_ = 0;
    bool unsettled_ = false;
    std::array<const ReplayEvent*, 2> aim_{};
};

// While it lives the match plays no sound: the frames a seek skips over are not heard. Made after
// any restart, which installs the hooks again.
class QuietMatch {
public:
    explicit QuietMatch(Match& match);
    ~QuietMatch();
    QuietMatch(const QuietMatch&) = delete;
    QuietMatch& operator=(const QuietMatch&) = delete;

private:
    MatchHooks& hooks_;
    decltype(MatchHooks::playEffect) effect_;
    decltype(MatchHooks::playEffectTwice) effectTwice_;
    decltype(MatchHooks::characterSound) characterSound_;
};

// The setup the rules are built from for a replay.
MatchSetup SetupFromReplay(const ReplayFile& replay);

} // namespace z3
