#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "match/computer/cpu_situation.h"

namespace z3 {

class PlayerBoard;

// A rule table: a five-byte header (combine mode 0 maximum, 1 minimum, 2 average; the number of
// rules; three spare bytes), then five bytes per rule: group 0..6, feature, operation, reference,
// minimum execution mode.
enum RuleCombine : std::uint8_t { kCombineMax = 0, kCombineMin = 1, kCombineAverage = 2 };
enum RuleOperation : std::uint8_t {
    kVetoAt4 = 0,       // the rank becomes the reference when the feature is 4; the pass ends
    kVetoAt0 = 1,       // the same when the feature is 0
    kGive = 2,          // the group receives f
    kGiveNegative = 3,  // -f
    kGiveInverse = 4,   // 4 - f
    kGiveBelow4 = 5,    // f - 4
    kGiveMinOf = 6,     // min(f, what rule number `reference` gave)
    kGiveInverseMinOf = 7,  // min(4 - f, what rule number `reference` gave)
    kRemap = 8,         // afterwards: a rank equal to f becomes the reference
};
inline constexpr std::size_t kRuleHeaderBytes = 5;
inline constexpr std::size_t kRuleBytes = 5;
inline constexpr int kRuleGroups = 7;

// The rank (0..4 in our tables) that a table gives the situation for a computer of execution
// mode `mode`. A table whose rule count does not fit its bytes ranks 0.
int RankWithTable(std::span<const std::uint8_t> table, const Situation& s, int mode);

// The table of a bonus code 1..59 (empty for any other code) and the rank it gives.
std::span<const std::uint8_t> BonusRuleTable(int code);
int RankBonusCode(int code, const Situation& s, int mode);

// What the computer thinks of each family of its board's panel: only usable slots count.
struct FamilyRank {
    bool usable = false;
    int best = -1;       // the highest rank of a usable slot
    int average5 = -1;   // the rounded average of those ranks, times 5
};
std::array<FamilyRank, 7> RankFamilies(const PlayerBoard& board, const Situation& s, int mode);

// True when `a` ranks above `b`. The launch draws the family's column at random, so what the
// family is worth on average comes first and its best slot only breaks ties.
constexpr bool RanksAbove(const FamilyRank& a, const FamilyRank& b) {
    return a.average5 != b.average5 ? a.average5 > b.average5 : a.best > b.best;
}

} // namespace z3
