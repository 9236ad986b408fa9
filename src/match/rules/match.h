#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "match/rules/block.h"
#include "match/rules/match_settings.h"
#include "match/rules/match_timer.h"
#include "match/rules/mode_clock.h"
#include "match/rules/player_board.h"

namespace z3 {

class RandomGenerator;

// The head animations of a character: the kind of each (1 happy, 2 refused, 3..5 moods) and how
// long it plays.
struct HeadAnimationSet {
    std::vector<std::uint8_t> kinds;
    std::vector<std::uint32_t> durationsMs;
};

// Where the match reaches the parts of the program built around it. Every hook may be null: the
// match then plays silently, with a neutral urgency and no computer player.
struct MatchHooks {
    void* user = nullptr;
    // A sound effect on a stereo slot (4 board 1, 10 board 2), and the same effect on two slots at
    // once (playEffectTwice).
    void (*playEffect)(void* user, int slot, int effect) = nullptr;
    void (*playEffectTwice)(void* user, int slotA, int slotB, int effect) = nullptr;
    // The urgency rank (0..4) of the computer player's situation evaluation for a board.
    int (*urgencyRank)(void* user, const PlayerBoard& board) = nullptr;
    // Starts the bonus chooser of a board whose meter was full at the end of resolving.
    void (*startBonusChooser)(void* user, PlayerBoard& board) = nullptr;
    // The computer player: plan anew, and act once per playing frame.
    void (*planAnew)(void* user, PlayerBoard& board) = nullptr;
    void (*cpuStep)(void* user, PlayerBoard& board) = nullptr;
    // The computer player's taps for the bonus chooser and selector, each frame before they read
    // the board's presses.
    void (*cpuChooserStep)(void* user, PlayerBoard& board) = nullptr;
    void (*cpuSelectorStep)(void* user, PlayerBoard& board) = nullptr;
    // Recompute the bonus panels of both boards.
    void (*refreshPanels)(void* user, PlayerBoard& board) = nullptr;
    // Taps a source key of a board (a press, and a release when text entry is off).
    void (*tapSourceKey)(void* user, PlayerBoard& board, Action action) = nullptr;
    // The character's laughing (happy) or sad sound at the start of a head reaction.
    void (*characterSound)(void* user, const PlayerBoard& board, bool happy) = nullptr;
};

// Everything a match is built from.
struct MatchSetup {
    MatchSettings settings;
    int arena = 0;
    std::array<int, 2> characters{0, 0};
    std::array<bool, 2> computer{false, false};
    std::array<SourceKeys, 2> sourceKeys{};
    std::array<std::uint32_t, 2> carriedScores{0, 0};
    bool network = false;
    std::array<HeadAnimationSet, 2> heads;
    BlockFrameRanges blockFrames;
};

// "PLAY!": waits, flies in from the depth, fades, and then gives the start signal.
struct StartBanner {
    enum Stage : int { Waiting, Arriving, Fading, Done };
    int stage = Waiting;
    bool visible = false;
    int depth = -1000;
    int opacity = 80;
    int trailAngle = 0;
    int trailSprites = 0;
    MatchTimer motion, trail, delay;
};

inline constexpr std::uint32_t kStartBannerDelay = 5800;

// One match between the two boards: the match-wide values and the frame that runs both boards.
class Match {
public:
    Match() = default;
    Match(const Match&) = delete;
    // Assigned only by the rule snapshot, which re-ties the pointers between boards, match and
    // bonus actions afterwards (rules/rule_snapshot.h).
    Match& operator=(const Match&) = default;

    // Builds the match on a freshly made Match (the match generator must already hold the match
    // seed): the boards start from their defaults, so a Match is not set up twice.
    void SetUp(const MatchSetup& setup, RandomGenerator& rng);

    // One match frame of `delta` ms: both boards, the heads, the banner, the end of the match.
    void Update(std::uint32_t delta);

    PlayerBoard& Board(int playerNumber) { return boards[static_cast<std::size_t>(playerNumber - 1)]; }
    const PlayerBoard& Board(int playerNumber) const { return boards[static_cast<std::size_t>(playerNumber - 1)]; }

    std::array<PlayerBoard, 2> boards;
    MatchSettings settings;
    int arena = 0;
    bool network = false;
    std::uint32_t startSignal = 0;
    std::uint32_t matchOver = 0;
    std::uint32_t introStage = 0, introDone = 0;
    StartBanner banner;
    std::array<HeadAnimationSet, 2> heads;
    BlockFrameRanges blockFrames;
    // Both boards left play between two updates of their end objects: no count runs, so the match
    // ends after the same wait as when both are out after a count.
    bool bothOutWaiting = false;
    MatchTimer bothOutTimer;
    BonusMatch bonusMatch;

    RandomGenerator* rng = nullptr;
    MatchHooks hooks;
    std::uint32_t frameDelta = 0;
    std::uint64_t frames = 0;

private:
    void UpdateBanner();
    void CheckBothOut();
};

} // namespace z3
