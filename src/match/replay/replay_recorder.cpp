/*
 * Builds a ReplayFile while a match is played, with the number of stored frame lengths as its only
 * frame counter. Frame adds a length and a press mask, so the calls that follow it speak of the
 * frame just added. AfterFrame compares the computer's aims with the last ones written and
 * remembers the result the rules left; Finish compares the match with that result to find an end
 * made from outside. Begin must come first, and again after Finish, which moves the recording out.
 */
#include "match/replay/replay_recorder.h"

#include <algorithm>

#include "match/replay/rules_version.h"
#include "match/rules/state_hash.h"

namespace z3 {

// A count that fell gives 0 instead of wrapping round: 1 before and 3 after gives 2, but 3 before
// and 0 after gives none.
ActionPresses PressesTaken(const ActionPresses& before, const ActionPresses& after) {
    ActionPresses taken;
    for (std::size_t a = 0; a < 4; ++a)
        taken.count[a] = after.count[a] > before.count[a] ? static_cast<std::uint8_t>(after.count[a] - before.count[a]) : 0;
    return taken;
}

ReplayFile ReplayHeaderFor(const MatchSetup& setup, std::uint32_t seed) {
    ReplayFile r;
    r.rulesVersion = kRulesVersion;
    r.network = setup.network;
    for (std::size_t i = 0; i < 2; ++i) {
        r.characters[i] = static_cast<std::uint8_t>(std::clamp(setup.characters[i], 0, 255));
        r.computer[i] = setup.computer[i];
        r.carriedScores[i] = setup.carriedScores[i];
        // Both lists are cut to the shorter one and to the file's limit, so that each kind keeps
        // its duration: three kinds with two durations are stored as two pairs.
        const std::size_t n = std::min({setup.heads[i].kinds.size(), setup.heads[i].durationsMs.size(), kReplayMaxHeadAnimations});
        r.heads[i].kinds.assign(setup.heads[i].kinds.begin(), setup.heads[i].kinds.begin() + static_cast<std::ptrdiff_t>(n));
        r.heads[i].durationsMs.assign(setup.heads[i].durationsMs.begin(), setup.heads[i].durationsMs.begin() + static_cast<std::ptrdiff_t>(n));
    }
    r.arena = static_cast<std::uint8_t>(std::clamp(setup.arena, 0, 255));
    // A level or speed out of range is stored as the nearest value allowed: a level of 7 becomes
    // 4.
    r.gameLevel = static_cast<std::uint8_t>(std::clamp(setup.settings.gameLevel, 0, 4));
    r.startSpeed = static_cast<std::uint8_t>(std::clamp(setup.settings.startSpeed, 0, 9));
    r.allBonusAtStart = setup.settings.allBonusAtStart;
    r.levelLimit = setup.settings.levelLimit;
    r.seed = seed;
    return r;
}

void ReplayRecorder::Begin(ReplayFile header) {
    replay_ = std::move(header);
    replay_.deltas.clear();
    replay_.presses.clear();
    replay_.events.clear();
    replay_.checkpointInterval = kReplayCheckpointFrames;
    replay_.checkpoints.clear();
    recording_ = true;
    // A fresh plan aims at its first column with nothing seen; only changes are written.
    aimColumn_ = {2, 2};
    aimKinds_ = {};
    for (auto& kinds : aimKinds_) kinds.fill(0xFE);
    // Until a frame has been seen the match counts as not over, so an end before the first frame
    // is still found by Finish.
    rulesMatchOver_ = 0;
    rulesWon_ = {};
}

void ReplayRecorder::Frame(std::uint32_t delta, const std::array<ActionPresses, 2>& presses) {
    if (!recording_ || replay_.deltas.size() >= kReplayMaxFrames) return;
    // Taken before the length is added, hence the + 1: events count frames from 1, while deltas
    // and presses are indexed from 0.
    const auto frame = static_cast<std::uint32_t>(replay_.deltas.size() + 1);
    replay_.deltas.push_back(static_cast<std::uint16_t>(std::min<std::uint32_t>(delta, 0xFFFF)));
    std::uint8_t mask = 0;
    for (std::size_t b = 0; b < 2; ++b) {
        for (std::size_t a = 0; a < 4; ++a) {
            if (presses[b].count[a] == 0) continue;
            mask |= static_cast<std::uint8_t>(1u << (a + 4 * b));
            // The mask holds one press of each action; every further one becomes an event. Three
            // presses in a frame give the bit and two ExtraPress events.
            for (std::uint8_t extra = 1; extra < presses[b].count[a]; ++extra)
                replay_.events.push_back({frame, ReplayEventKind::ExtraPress, static_cast<std::uint8_t>(b), {static_cast<std::uint8_t>(a)}});
        }
    }
    replay_.presses.push_back(mask);
}

void ReplayRecorder::AfterFrame(const Match& match) {
    if (!recording_) return;
    const auto frame = static_cast<std::uint32_t>(replay_.deltas.size());
    for (std::size_t b = 0; b < 2; ++b) {
        const CpuPlan& plan = match.boards[b].cpu;
        std::array<std::uint8_t, 3> kinds{};
        for (std::size_t i = 0; i < 3; ++i) kinds[i] = plan.targetKinds[i];
        if (plan.targetColumn == aimColumn_[b] && kinds == aimKinds_[b]) continue;
        aimColumn_[b] = plan.targetColumn;
        aimKinds_[b] = kinds;
        // The column goes through a signed byte, which the player casts back: -1 is stored as 255
        // and read as -1. The event bears the number of the frame that made the aim, since it is
        // applied during that frame's update.
        replay_.events.push_back({frame, ReplayEventKind::ComputerAim, static_cast<std::uint8_t>(b),
                                  {static_cast<std::uint8_t>(static_cast<std::int8_t>(plan.targetColumn)), kinds[0], kinds[1], kinds[2]}});
    }
    // Where only FrameHash is called these stay as Begin set them, and Finish then writes an end
    // made by the rules as an EndNow too.
    rulesMatchOver_ = match.matchOver;
    rulesWon_ = {match.boards[0].won, match.boards[1].won};
    FrameHash(HashMatchState(match));
}

void ReplayRecorder::FrameHash(std::uint64_t hash) {
    if (!recording_) return;
    // With an interval of 100, frame 100 is taken while no checkpoint is stored and frame 200 when
    // there is one. Frame 0 gives none, and a second hash for the same frame is ignored.
    const std::size_t frame = replay_.deltas.size();
    // A checkpoint missed (a frame without its hash) ends them: they stay in step with the frames.
    if (frame % replay_.checkpointInterval != 0 || frame / replay_.checkpointInterval != replay_.checkpoints.size() + 1) return;
    replay_.checkpoints.push_back(static_cast<std::uint32_t>(hash));
}

// `afterFrame` must not lie before the frame of an event already written: the player reads events
// in order of frame.
void ReplayRecorder::ToggleComputer(int playerNumber, std::uint32_t afterFrame) {
    if (!recording_) return;
    replay_.events.push_back({afterFrame, ReplayEventKind::ToggleComputer, static_cast<std::uint8_t>(playerNumber - 1), {}});
}

ReplayFile ReplayRecorder::Finish(const Match& match) {
    const PlayerBoard& b1 = match.boards[0];
    const PlayerBoard& b2 = match.boards[1];
    if (match.matchOver != rulesMatchOver_ || b1.won != rulesWon_[0] || b2.won != rulesWon_[1]) {
        replay_.events.push_back({static_cast<std::uint32_t>(replay_.deltas.size()), ReplayEventKind::EndNow, 0,
                                  {static_cast<std::uint8_t>(b1.won ? 1 : 0), static_cast<std::uint8_t>(b2.won ? 1 : 0)}});
    }
    // When both boards won or neither did, the winner is 0.
    replay_.result.winner = b1.won && !b2.won ? 1 : b2.won && !b1.won ? 2 : 0;
    replay_.result.scores = {b1.score, b2.score};
    replay_.result.levels = {static_cast<std::uint8_t>(std::clamp(b1.level, 0, 255)), static_cast<std::uint8_t>(std::clamp(b2.level, 0, 255))};
    replay_.result.finalHash = HashMatchState(match);
    recording_ = false;
    return std::move(replay_);
}

} // namespace z3
