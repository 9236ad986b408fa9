// The computer's bonus evaluation: one small rule table per bonus code turns the situation record
// into a rank 0..4, where 4 is an urgent wish. The tables follow three intents: attacks rank high
// when the opponent is in danger and the computer's own board is safe, help for its own board
// ranks high when its own board is in danger, and bonuses that would be refused or would backfire
// in the present situation are vetoed to 0.
#include "match/computer/cpu_bonus_rules.h"

#include <algorithm>

#include "match/bonus/bonus_catalogue.h"
#include "match/rules/player_board.h"

namespace z3 {

namespace {

// Feature bytes as the tables use them: S = the computer's own board, O = the opponent.
constexpr std::uint8_t SMax = kSelf + kFeatMaxHeight, SFill = kSelf + kFeatFill, SJunk = kSelf + kFeatJunk,
                       SBombs = kSelf + kFeatBombs, SDanger = kSelf + kFeatDanger, SSpeed = kSelf + kFeatSpeed,
                       SUnlocked = kSelf + kFeatUnlocked, SHelped = kSelf + kFeatHelped,
                       SDetonator = kSelf + kFeatDetonator, SRough = kSelf + kFeatRough;
constexpr std::uint8_t OMax = kOther + kFeatMaxHeight, OFill = kOther + kFeatFill, OJunk = kOther + kFeatJunk,
                       OBombs = kOther + kFeatBombs, ODanger = kOther + kFeatDanger, OLevel = kOther + kFeatLevel,
                       OSpeed = kOther + kFeatSpeed, OUnlocked = kOther + kFeatUnlocked, OHarmed = kOther + kFeatHarmed,
                       ODetonator = kOther + kFeatDetonator;
constexpr std::uint8_t HeightLead = kFeatHeightLead, FillLead = kFeatFillLead, JunkLead = kFeatJunkLead,
                       LevelLead = kFeatLevelLead, SpeedLead = kFeatSpeedLead;
constexpr std::uint8_t MAX = kCombineMax, MIN = kCombineMin, AVG = kCombineAverage;
constexpr std::uint8_t V4 = kVetoAt4, V0 = kVetoAt0, GIVE = kGive, INV = kGiveInverse, MINOF = kGiveMinOf,
                       MAP = kRemap;

// ---- Family 0: exchanges between the boards ----
// 1 exchange of grids: only when the computer's grid is clearly the worse one.
constexpr std::uint8_t k1[] = {AVG, 4, 0, 0, 0,
    0, HeightLead, V0, 0, 1,     // its grid is much lower: never give it away
    0, HeightLead, GIVE, 0, 1,
    1, FillLead, GIVE, 0, 2,
    0, SDanger, GIVE, 0, 3};
// 2 exchange of speeds: when it is faster than the opponent; equal speeds are refused.
constexpr std::uint8_t k2[] = {MIN, 3, 0, 0, 0,
    0, SpeedLead, V0, 0, 1,
    0, SpeedLead, GIVE, 0, 1,
    1, SDanger, GIVE, 0, 2};     // a fast computer in danger gains most
// 3 reversal: the opponent launches one of its own attacks against the computer, so it never
// helps; without rules the rank stays 0.
constexpr std::uint8_t k3[] = {MIN, 0, 0, 0, 0};
// 4 exchange of junk: when the computer holds more junk than the opponent.
constexpr std::uint8_t k4[] = {AVG, 3, 0, 0, 0,
    0, JunkLead, V0, 0, 1,
    0, JunkLead, GIVE, 0, 1,
    1, SJunk, GIVE, 0, 2};
// 5 exchange of bombs: the opponent's bombs are worth having with a detonator at hand.
constexpr std::uint8_t k5[] = {AVG, 3, 0, 0, 0,
    0, OBombs, V0, 0, 1,
    0, OBombs, GIVE, 0, 1,
    1, SDetonator, GIVE, 0, 1};

// ---- Family 1: speed, level and freeze attacks, random disturbances ----
// 6 opponent faster: pointless near the top speed.
constexpr std::uint8_t k6[] = {AVG, 4, 0, 0, 0,
    0, OSpeed, V4, 0, 1,
    0, SDanger, V4, 0, 1,
    0, OSpeed, INV, 0, 1,
    1, ODanger, GIVE, 0, 2};
// 7 swaps on the opponent's grid: the fuller its grid, the more it hurts.
constexpr std::uint8_t k7[] = {AVG, 3, 0, 0, 0,
    0, SDanger, V4, 0, 1,
    0, OFill, GIVE, 0, 1,
    1, SDanger, INV, 0, 2};
// 8 freeze: holds the opponent while the computer plays on; best when it is itself pressed.
constexpr std::uint8_t k8[] = {MAX, 3, 0, 0, 0,
    0, ODanger, GIVE, 0, 1,
    1, SDanger, GIVE, 0, 2,
    0, OHarmed, V4, 0, 1};
// 9 opponent loses levels: worth it when the opponent leads in levels.
constexpr std::uint8_t k9[] = {AVG, 3, 0, 0, 0,
    0, OLevel, V0, 0, 1,
    0, OLevel, GIVE, 0, 1,
    1, LevelLead, INV, 0, 2};
// 10 inversion: turns the opponent's colours to junk; backfires when it holds much junk.
constexpr std::uint8_t k10[] = {AVG, 3, 0, 0, 0,
    0, OJunk, V4, 0, 1,
    0, OFill, GIVE, 0, 1,
    1, OJunk, INV, 0, 2};
// 11 junk on top: only with junk on the opponent's side.
constexpr std::uint8_t k11[] = {AVG, 3, 0, 0, 0,
    0, OJunk, V0, 0, 1,
    0, OJunk, GIVE, 0, 1,
    1, OMax, GIVE, 0, 2};
// 12 random speed for the opponent: a gamble, better when the opponent is slow.
constexpr std::uint8_t k12[] = {MIN, 3, 0, 0, 0,
    0, OSpeed, INV, 0, 1,
    1, SDanger, INV, 0, 1,
    1, ODanger, MINOF, 2, 1};    // worth more the more the opponent already struggles

// ---- Family 2: blocks pushed into the opponent's grid ----
// 13 a column from the side: raises every row of the opponent's grid at once.
constexpr std::uint8_t k13[] = {AVG, 4, 0, 0, 0,
    0, SDanger, V4, 0, 1,
    0, ODanger, GIVE, 0, 1,
    0, OFill, GIVE, 0, 2,
    1, SDanger, INV, 0, 1};
// 14 rising rows: pushes the opponent toward the top.
constexpr std::uint8_t k14[] = {AVG, 4, 0, 0, 0,
    0, SDanger, V4, 0, 1,
    0, ODanger, GIVE, 0, 1,
    0, OMax, GIVE, 0, 2,
    1, SDanger, INV, 0, 1};
// 15 rising rows with gaps.
constexpr std::uint8_t k15[] = {AVG, 4, 0, 0, 0,
    0, SDanger, V4, 0, 1,
    0, OMax, GIVE, 0, 1,
    0, ODanger, GIVE, 0, 3,
    1, SDanger, INV, 0, 1};
// 16 narrow rising rows: the spawn column in particular.
constexpr std::uint8_t k16[] = {AVG, 3, 0, 0, 0,
    0, SDanger, V4, 0, 1,
    0, ODanger, GIVE, 0, 1,
    1, SDanger, INV, 0, 1};

// ---- Family 3: junk and more pushed blocks ----
// Junk cannot be cleared by the opponent's lines and figures, so these are the attacks that last:
// a computer that plays well (mode 3 and up) ranks them high unless the opponent is already held
// by one of its effects, in which case the junk lands on a board that is not playing anyway.
// 17 junk piece: small, always acceptable while safe.
constexpr std::uint8_t k17[] = {AVG, 6, 0, 0, 0,
    0, SDanger, V4, 0, 1,
    0, OMax, GIVE, 0, 1,
    1, SDanger, INV, 0, 1,
    2, OHarmed, INV, 0, 3,
    3, OHarmed, INV, 0, 3,
    4, OHarmed, INV, 0, 3};
// 18 junk conversions: hurts a full grid.
constexpr std::uint8_t k18[] = {AVG, 7, 0, 0, 0,
    0, OFill, V0, 0, 1,
    0, OFill, GIVE, 0, 1,
    0, ODanger, GIVE, 0, 2,
    1, SDanger, INV, 0, 1,
    2, OHarmed, INV, 0, 3,
    3, OHarmed, INV, 0, 3,
    4, OHarmed, INV, 0, 3};
// 19 rising junk staircase.
constexpr std::uint8_t k19[] = {AVG, 7, 0, 0, 0,
    0, SDanger, V4, 0, 1,
    0, ODanger, GIVE, 0, 1,
    0, OMax, GIVE, 0, 1,
    1, SDanger, INV, 0, 1,
    2, OHarmed, INV, 0, 3,
    3, OHarmed, INV, 0, 3,
    4, OHarmed, INV, 0, 3};
// 20 junk column from the side.
constexpr std::uint8_t k20[] = {AVG, 7, 0, 0, 0,
    0, SDanger, V4, 0, 1,
    0, OFill, GIVE, 0, 1,
    0, ODanger, GIVE, 0, 2,
    1, SDanger, INV, 0, 1,
    2, OHarmed, INV, 0, 3,
    3, OHarmed, INV, 0, 3,
    4, OHarmed, INV, 0, 3};
// 21 rising junk rows: the strongest push.
constexpr std::uint8_t k21[] = {AVG, 7, 0, 0, 0,
    0, SDanger, V4, 0, 1,
    0, ODanger, GIVE, 0, 1,
    0, OMax, GIVE, 0, 2,
    1, SDanger, INV, 0, 1,
    2, OHarmed, INV, 0, 3,
    3, OHarmed, INV, 0, 3,
    4, OHarmed, INV, 0, 3};
// 22 rising junk wedge.
constexpr std::uint8_t k22[] = {AVG, 7, 0, 0, 0,
    0, SDanger, V4, 0, 1,
    0, OMax, GIVE, 0, 1,
    0, ODanger, GIVE, 0, 1,
    1, SDanger, INV, 0, 1,
    2, OHarmed, INV, 0, 3,
    3, OHarmed, INV, 0, 3,
    4, OHarmed, INV, 0, 3};
// 23 colour roulette: a colour of the opponent turns to junk; needs colours there.
constexpr std::uint8_t k23[] = {AVG, 6, 0, 0, 0,
    0, OFill, V0, 0, 1,
    0, OFill, GIVE, 0, 1,
    1, SDanger, INV, 0, 1,
    2, OHarmed, INV, 0, 3,
    3, OHarmed, INV, 0, 3,
    4, OHarmed, INV, 0, 3};

// ---- Family 4: help for the computer's own board ----
// 24 own speed down: when it is fast and pressed; refused at speed 0.
constexpr std::uint8_t k24[] = {MAX, 4, 0, 0, 0,
    0, SSpeed, V0, 0, 1,
    0, SDanger, GIVE, 0, 1,
    1, SSpeed, MINOF, 2, 2,      // speed counts only as far as the danger does
    2, SFill, GIVE, 0, 3};       // a slower fall always eases a full grid
// 25 bottom laser, checkerboard, mix: lowers the whole grid.
constexpr std::uint8_t k25[] = {MAX, 4, 0, 0, 0,
    0, SFill, V0, 0, 1,
    0, SDanger, GIVE, 0, 1,
    1, SMax, GIVE, 0, 2,
    2, SFill, GIVE, 0, 3};       // the fuller the grid, the more it takes away
// 26 own junk to colours.
constexpr std::uint8_t k26[] = {MAX, 3, 0, 0, 0,
    0, SJunk, V0, 0, 1,
    0, SJunk, GIVE, 0, 1,
    1, SDanger, GIVE, 0, 2};
// 27 own junk to bombs: useful with a detonator.
constexpr std::uint8_t k27[] = {AVG, 3, 0, 0, 0,
    0, SJunk, V0, 0, 1,
    0, SJunk, GIVE, 0, 1,
    1, SDetonator, GIVE, 0, 2};
// 28 own junk removed.
constexpr std::uint8_t k28[] = {MAX, 3, 0, 0, 0,
    0, SJunk, V0, 0, 1,
    0, SJunk, GIVE, 0, 1,
    1, SDanger, MINOF, 2, 1};    // danger counts only with junk to remove
// 29 column cutter: the tallest column goes.
constexpr std::uint8_t k29[] = {MAX, 3, 0, 0, 0,
    0, SFill, V0, 0, 1,
    0, SMax, GIVE, 0, 1,
    1, SDanger, GIVE, 0, 1};
// 30 junk to the bottom: frees the colours above it.
constexpr std::uint8_t k30[] = {AVG, 3, 0, 0, 0,
    0, SJunk, V0, 0, 1,
    0, SJunk, GIVE, 0, 1,
    1, SRough, GIVE, 0, 3};

// ---- Family 5: detonators ----
// 31..34 arm a detonator: bombs in the grid first, junk to blow away second; a computer in
// danger takes the bigger patterns. Without a bomb in its grid a detonator has nothing to blow up.
constexpr std::uint8_t k31[] = {MAX, 4, 0, 0, 0,
    0, SBombs, V0, 0, 1,
    0, SBombs, GIVE, 0, 1,
    1, SDanger, GIVE, 0, 2,
    1, SJunk, MINOF, 3, 2};
constexpr std::uint8_t k32[] = {MAX, 4, 0, 0, 0,
    0, SBombs, V0, 0, 1,
    0, SBombs, GIVE, 0, 1,
    1, SMax, GIVE, 0, 2,
    1, SJunk, MINOF, 3, 2};
constexpr std::uint8_t k33[] = {MAX, 4, 0, 0, 0,
    0, SBombs, V0, 0, 1,
    0, SBombs, GIVE, 0, 1,
    1, SDanger, GIVE, 0, 1,
    1, SJunk, MINOF, 3, 1};
constexpr std::uint8_t k34[] = {MAX, 5, 0, 0, 0,
    0, SBombs, V0, 0, 1,
    0, SBombs, GIVE, 0, 1,
    1, SDanger, GIVE, 0, 1,
    1, SJunk, MINOF, 3, 1,
    0, SDetonator, V4, 1, 1};   // the thick cross is already armed

// ---- Family 6: timed effects and two-board modes ----
// 35 bomb pieces for itself: slow help against junk, best with a detonator.
constexpr std::uint8_t k35[] = {AVG, 3, 0, 0, 0,
    0, SJunk, GIVE, 0, 1,
    1, SDetonator, GIVE, 0, 1,
    0, SHelped, V4, 0, 1};
// 36 the opponent's detonations make junk: only against bombs or an armed detonator.
constexpr std::uint8_t k36[] = {MAX, 3, 0, 0, 0,
    0, ODetonator, GIVE, 0, 1,
    1, OBombs, GIVE, 0, 1,
    0, SDanger, V4, 0, 1};
// 37 the opponent's lines need four blocks: a mild lasting attack. An effect replaces the one
// running on the opponent, so an opponent already under one is worth at most a weak wish.
constexpr std::uint8_t k37[] = {AVG, 4, 0, 0, 0,
    0, SDanger, V4, 0, 1,
    0, OMax, GIVE, 0, 1,
    1, SDanger, INV, 0, 1,
    0, OHarmed, MAP, 1, 1};
// 38..40 points duels: every scoring piece sends rows; only when safe and the opponent is not.
constexpr std::uint8_t k38[] = {AVG, 3, 0, 0, 0,
    0, SDanger, V4, 0, 1,
    0, ODanger, GIVE, 0, 1,
    1, HeightLead, INV, 0, 2};
constexpr std::uint8_t k39[] = {AVG, 3, 0, 0, 0,
    0, SDanger, V4, 0, 1,
    0, ODanger, GIVE, 0, 1,
    1, HeightLead, INV, 0, 1};
constexpr std::uint8_t k40[] = {AVG, 4, 0, 0, 0,
    0, SDanger, V4, 0, 1,
    0, ODanger, GIVE, 0, 1,
    1, HeightLead, INV, 0, 1,
    1, FillLead, INV, 0, 3};
// 41 junk pieces for the opponent (replaces a running effect, as 37).
constexpr std::uint8_t k41[] = {AVG, 4, 0, 0, 0,
    0, SDanger, V4, 0, 1,
    0, OMax, GIVE, 0, 1,
    1, SDanger, INV, 0, 1,
    0, OHarmed, MAP, 1, 1};
// 42 pair pieces for itself: easier lines while in trouble.
constexpr std::uint8_t k42[] = {AVG, 3, 0, 0, 0,
    0, SHelped, V4, 0, 1,
    0, SDanger, GIVE, 0, 1,
    1, SFill, GIVE, 0, 1};
// 43 one-kind pieces for itself: strong short help.
constexpr std::uint8_t k43[] = {MAX, 3, 0, 0, 0,
    0, SHelped, V4, 0, 1,
    0, SDanger, GIVE, 0, 1,
    1, SMax, GIVE, 0, 2};
// 44 mirrored moves: confuses the opponent; a computer that moves much gains most.
constexpr std::uint8_t k44[] = {AVG, 3, 0, 0, 0,
    0, ODanger, GIVE, 0, 1,
    1, SDanger, INV, 0, 1,
    0, SHelped, V4, 0, 1};
// 45 unstable pieces for the opponent (replaces a running effect, as 37).
constexpr std::uint8_t k45[] = {AVG, 4, 0, 0, 0,
    0, SDanger, V4, 0, 1,
    0, ODanger, GIVE, 0, 1,
    1, SDanger, INV, 0, 1,
    0, OHarmed, MAP, 1, 1};
// 46 junk bottoms for the opponent: lasting and strong.
constexpr std::uint8_t k46[] = {AVG, 4, 0, 0, 0,
    0, SDanger, V4, 0, 1,
    0, OMax, GIVE, 0, 1,
    0, ODanger, GIVE, 0, 2,
    1, SDanger, INV, 0, 1};
// 47 all-different pieces for the opponent: mild (replaces a running effect, as 37).
constexpr std::uint8_t k47[] = {AVG, 3, 0, 0, 0,
    0, OMax, GIVE, 0, 1,
    1, SDanger, INV, 0, 1,
    0, OHarmed, MAP, 1, 1};
// 48 one family for the opponent's selector: worth more the more it has unlocked.
constexpr std::uint8_t k48[] = {MIN, 3, 0, 0, 0,
    0, OUnlocked, GIVE, 0, 1,
    1, SDanger, INV, 0, 1,
    0, OHarmed, MAP, 1, 1};
// 49 four families for its own selector: a small lasting gain, none in danger.
constexpr std::uint8_t k49[] = {MIN, 3, 0, 0, 0,
    0, SUnlocked, GIVE, 0, 1,
    1, SDanger, INV, 0, 1,
    0, SDanger, V4, 0, 1};
// 50 random speeds for the opponent's pieces: better against a slow opponent.
constexpr std::uint8_t k50[] = {AVG, 3, 0, 0, 0,
    0, OSpeed, INV, 0, 1,
    1, SDanger, INV, 0, 1,
    0, OSpeed, V4, 0, 1};
// 51..53 shields: only the opponent's attacks are blocked; worth it while in danger against an
// opponent with much unlocked.
constexpr std::uint8_t k51[] = {AVG, 2, 0, 0, 0,
    0, SDanger, GIVE, 0, 1,
    1, OUnlocked, GIVE, 0, 1};
constexpr std::uint8_t k52[] = {AVG, 3, 0, 0, 0,
    0, SDanger, GIVE, 0, 1,
    1, OUnlocked, GIVE, 0, 1,
    1, OLevel, GIVE, 0, 3};
constexpr std::uint8_t k53[] = {MAX, 3, 0, 0, 0,
    0, SDanger, GIVE, 0, 1,
    1, OUnlocked, MINOF, 1, 1,   // its strength counts only as far as the danger goes
    0, SHelped, V4, 0, 1};
// 54..56 figures duels: only a computer that plays figures (mode 3 and up) wants them.
constexpr std::uint8_t k54[] = {AVG, 3, 0, 0, 0,
    0, SDanger, V4, 0, 3,
    0, ODanger, GIVE, 0, 3,
    1, SDanger, INV, 0, 3};
constexpr std::uint8_t k55[] = {AVG, 3, 0, 0, 0,
    0, SDanger, V4, 0, 3,
    0, OMax, GIVE, 0, 3,
    1, SDanger, INV, 0, 3};
constexpr std::uint8_t k56[] = {AVG, 4, 0, 0, 0,
    0, SDanger, V4, 0, 3,
    0, ODanger, GIVE, 0, 3,
    1, HeightLead, INV, 0, 3,
    1, SDanger, INV, 0, 4};
// 57 blind opponent (replaces a running effect, as 37).
constexpr std::uint8_t k57[] = {AVG, 4, 0, 0, 0,
    0, SDanger, V4, 0, 1,
    0, ODanger, GIVE, 0, 1,
    1, SDanger, INV, 0, 1,
    0, OHarmed, MAP, 1, 1};
// 58 attack mode for both: when the computer is safe and the opponent is not.
constexpr std::uint8_t k58[] = {MIN, 3, 0, 0, 0,
    0, SDanger, V4, 0, 1,
    0, ODanger, GIVE, 0, 1,
    1, SDanger, INV, 0, 1};
// 59 help mode for both: when the computer is in danger and the opponent is not.
constexpr std::uint8_t k59[] = {MIN, 3, 0, 0, 0,
    0, SDanger, GIVE, 0, 1,
    1, ODanger, INV, 0, 1,
    0, ODanger, V4, 0, 1};

constexpr std::span<const std::uint8_t> kTables[kMaxBonusCode + 1] = {
    {}, k1, k2, k3, k4, k5, k6, k7, k8, k9, k10, k11, k12, k13, k14, k15, k16, k17, k18, k19, k20,
    k21, k22, k23, k24, k25, k26, k27, k28, k29, k30, k31, k32, k33, k34, k35, k36, k37, k38, k39, k40,
    k41, k42, k43, k44, k45, k46, k47, k48, k49, k50, k51, k52, k53, k54, k55, k56, k57, k58, k59};

// Every table's count matches its bytes.
consteval bool TablesFit() {
    for (int code = 1; code <= kMaxBonusCode; ++code) {
        const auto t = kTables[code];
        if (t.size() < kRuleHeaderBytes || t.size() != kRuleHeaderBytes + kRuleBytes * t[1]) return false;
        for (std::size_t i = kRuleHeaderBytes; i < t.size(); i += kRuleBytes)
            if (t[i] >= kRuleGroups || t[i + 1] >= kFeatureCount || t[i + 2] > kRemap) return false;
    }
    return true;
}
static_assert(TablesFit());

// Rounded half up, for negative sums too.
int RoundedAverage(int sum, int count) {
    const int twice = 2 * sum + count;
    const int d = 2 * count;
    return twice >= 0 ? twice / d : -((-twice + d - 1) / d);
}

} // namespace

int RankWithTable(std::span<const std::uint8_t> table, const Situation& s, int mode) {
    if (table.size() < kRuleHeaderBytes) return 0;
    const int count = table[1];
    if (table.size() < kRuleHeaderBytes + kRuleBytes * static_cast<std::size_t>(count)) return 0;
    auto rule = [&](int i) { return table.subspan(kRuleHeaderBytes + kRuleBytes * static_cast<std::size_t>(i), kRuleBytes); };
    auto feature = [&](std::uint8_t f) { return f < kFeatureCount ? static_cast<int>(s[f]) : 0; };

    std::array<int, kRuleGroups> sum{}, received{};
    std::array<int, 256> given{};
    bool vetoed = false;
    int rank = 0;
    for (int i = 0; i < count && !vetoed; ++i) {
        const auto r = rule(i);
        if (mode < r[4]) continue;
        const int f = feature(r[1]);
        const int ref = r[3];
        const int other = ref >= 1 && ref <= count ? given[static_cast<std::size_t>(ref - 1)] : 0;
        int v;
        switch (r[2]) {
        case kVetoAt4:
        case kVetoAt0:
            if (f == (r[2] == kVetoAt4 ? 4 : 0)) {
                rank = ref;
                vetoed = true;
            }
            continue;
        case kGive: v = f; break;
        case kGiveNegative: v = -f; break;
        case kGiveInverse: v = 4 - f; break;
        case kGiveBelow4: v = f - 4; break;
        case kGiveMinOf: v = std::min(f, other); break;
        case kGiveInverseMinOf: v = std::min(4 - f, other); break;
        default: continue;   // remaps run afterwards; unknown operations count nothing
        }
        if (r[0] >= kRuleGroups) continue;
        sum[r[0]] += v;
        ++received[r[0]];
        given[static_cast<std::size_t>(i)] = v;
    }
    if (!vetoed) {
        bool any = false;
        int total = 0, groups = 0;
        for (int g = 0; g < kRuleGroups; ++g) {
            if (received[static_cast<std::size_t>(g)] == 0) continue;
            const int value = RoundedAverage(sum[static_cast<std::size_t>(g)], received[static_cast<std::size_t>(g)]);
            if (!any) rank = value;
            else if (table[0] == kCombineMax) rank = std::max(rank, value);
            else if (table[0] == kCombineMin) rank = std::min(rank, value);
            any = true;
            total += value;
            ++groups;
        }
        if (any && table[0] == kCombineAverage) rank = RoundedAverage(total, groups);
    }
    for (int i = 0; i < count; ++i) {
        const auto r = rule(i);
        if (r[2] == kRemap && mode >= r[4] && rank == feature(r[1])) rank = r[3];
    }
    return std::max(rank, 0);
}

std::span<const std::uint8_t> BonusRuleTable(int code) {
    if (code < 1 || code > kMaxBonusCode) return {};
    return kTables[code];
}

int RankBonusCode(int code, const Situation& s, int mode) { return RankWithTable(BonusRuleTable(code), s, mode); }

std::array<FamilyRank, 7> RankFamilies(const PlayerBoard& board, const Situation& s, int mode) {
    std::array<FamilyRank, 7> out{};
    for (int family = 0; family < kBonusFamilies; ++family) {
        int sum = 0, n = 0, best = -1;
        for (int column = 0; column < kBonusColumns; ++column) {
            const BonusSlot& slot = board.bonus.stock.At(family, column);
            if (!slot.usable) continue;
            const int rank = RankBonusCode(slot.pair.code, s, mode);
            best = std::max(best, rank);
            sum += rank;
            ++n;
        }
        FamilyRank& f = out[static_cast<std::size_t>(family)];
        f.usable = n > 0;
        if (n > 0) {
            f.best = best;
            f.average5 = RoundedAverage(5 * sum, n);
        }
    }
    return out;
}

} // namespace z3
