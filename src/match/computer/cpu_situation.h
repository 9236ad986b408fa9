#pragma once
#include <array>
#include <cstdint>

namespace z3 {

class PlayerBoard;

// The features the computer reads before it chooses a bonus: each a level 0 (calm, low, none)
// to 4 (critical, high, many). Features 0..11 describe a board; the record holds them for the
// computer's own board at kSelf and for the opponent at kOther, then comparisons of the two.
enum SituationFeature : std::uint8_t {
    kFeatMaxHeight = 0,   // tallest column: 0 up to 3 blocks .. 4 eleven or more
    kFeatFill = 1,        // blocks in the grid: 0 fewer than 10 .. 4 42 or more
    kFeatJunk = 2,        // JunkBlocks: 0 none .. 4 thirteen or more
    kFeatBombs = 3,       // BombBlocks: 0 none .. 4 six or more
    kFeatDanger = 4,      // how close the spawn column (and its neighbours) is to topping out
    kFeatLevel = 5,       // level in pairs: 0 for 0..1 .. 4 for 8 and more
    kFeatSpeed = 6,       // speed in pairs
    kFeatUnlocked = 7,    // unlocked bonus columns: 1 -> 0, 2 -> 1, 3 -> 2, 4 -> 4
    kFeatHarmed = 8,      // 4 frozen or under a harmful effect, 2 in a duel or two-board mode
    kFeatHelped = 9,      // 4 while one of its own helpful effects runs
    kFeatDetonator = 10,  // the armed detonator pattern (0 none, 1..4)
    kFeatRough = 11,      // unevenness of the column heights
    kBoardFeatures = 12,
};

inline constexpr std::uint8_t kSelf = 0;
inline constexpr std::uint8_t kOther = kBoardFeatures;
// Comparisons: 2 when both boards are alike, toward 4 when the computer's own value is larger.
inline constexpr std::uint8_t kFeatHeightLead = 2 * kBoardFeatures;      // own tallest column vs theirs
inline constexpr std::uint8_t kFeatFillLead = kFeatHeightLead + 1;       // own block count vs theirs
inline constexpr std::uint8_t kFeatJunkLead = kFeatHeightLead + 2;       // own junk vs theirs
inline constexpr std::uint8_t kFeatLevelLead = kFeatHeightLead + 3;      // own level vs theirs
inline constexpr std::uint8_t kFeatSpeedLead = kFeatHeightLead + 4;      // own speed vs theirs
inline constexpr std::uint8_t kFeatureCount = kFeatHeightLead + 5;

struct Situation {
    std::array<std::uint8_t, kFeatureCount> level{};
    std::uint8_t operator[](int feature) const { return level[static_cast<std::size_t>(feature)]; }
    // The computer's own board is about to top out.
    bool Emergency() const { return level[kSelf + kFeatDanger] == 4; }
};

// The summary of both boards as `board` sees them. Reads the grids and fields only.
Situation Summarise(const PlayerBoard& board);

// How worried the computer is about its own board (0..4): the larger of its danger and its
// tallest column.
int UrgencyRank(const Situation& s);

} // namespace z3
