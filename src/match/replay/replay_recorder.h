#pragma once
#include <array>
#include <cstdint>

#include "match/replay/replay_file.h"
#include "match/rules/match.h"

namespace z3 {

// The presses a board took between two snapshots of its latched presses.
ActionPresses PressesTaken(const ActionPresses& before, const ActionPresses& after);

// The replay's header for a match built from `setup` with the match generator seeded by `seed`.
// The caller adds what the rules do not read: date, game version, game type, demo.
ReplayFile ReplayHeaderFor(const MatchSetup& setup, std::uint32_t seed);

// Writes a match down while it is played. The calls follow the match frame by frame, at the point
// where the rules take the boards' presses, so that a local match, a network match on either
// machine and a headless run record the same thing for the same match:
//   Frame(delta, presses)  before each Match::Update, with the presses both boards took for it
//   AfterFrame(match)      after it
//   FrameHash(hash)        instead of AfterFrame where only the frame's state hash is at hand (a
//                          match played ahead of the opponent's presses, on its confirmed frames)
//   ToggleComputer(...)    when the tester's key hands a board over, after the frame
//   Finish(match)          once the match is over; an end the rules did not make is kept too
class ReplayRecorder {
public:
    void Begin(ReplayFile header);
    bool Recording() const { return recording_; }
    void Frame(std::uint32_t delta, const std::array<ActionPresses, 2>& presses);
    void AfterFrame(const Match& match);
    void FrameHash(std::uint64_t hash);
    void ToggleComputer(int playerNumber, std::uint32_t afterFrame);
    ReplayFile Finish(const Match& match);
    // Drops what was recorded (a match left without a result).
    void Cancel() { recording_ = false; replay_ = {}; }

private:
    ReplayFile replay_;
    bool recording_ = false;
    std::array<int, 2> aimColumn_{};
    std::array<std::array<std::uint8_t, 3>, 2> aimKinds_{};
    std::uint32_t rulesMatchOver_ = 0;
    std::array<std::uint32_t, 2> rulesWon_{};
};

} // namespace z3
