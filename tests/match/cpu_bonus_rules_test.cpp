#include <gtest/gtest.h>

#include <vector>

#include "match/bonus/bonus_catalogue.h"
#include "match/computer/cpu_bonus_rules.h"

namespace z3 {
namespace {

Situation With(std::initializer_list<std::pair<int, int>> levels) {
    Situation s;
    for (auto [feature, level] : levels) s.level[static_cast<std::size_t>(feature)] = static_cast<std::uint8_t>(level);
    return s;
}

std::vector<std::uint8_t> Table(std::uint8_t combine, std::initializer_list<std::array<std::uint8_t, 5>> rules) {
    std::vector<std::uint8_t> t = {combine, static_cast<std::uint8_t>(rules.size()), 0, 0, 0};
    for (const auto& r : rules) t.insert(t.end(), r.begin(), r.end());
    return t;
}

constexpr std::uint8_t A = 0, B = 1, C = 2;   // three features for the engine tests

TEST(CpuRuleEngine, GroupsAverageRoundedHalfUpAndCombine) {
    const Situation s = With({{A, 1}, {B, 2}, {C, 4}});
    // Group 0 receives 1 and 2 (1.5 -> 2); group 1 receives 4 - 4 = 0.
    const std::array<std::uint8_t, 5> r1{0, A, kGive, 0, 1}, r2{0, B, kGive, 0, 1}, r3{1, C, kGiveInverse, 0, 1};
    EXPECT_EQ(RankWithTable(Table(kCombineMax, {r1, r2, r3}), s, 1), 2);
    EXPECT_EQ(RankWithTable(Table(kCombineMin, {r1, r2, r3}), s, 1), 0);
    EXPECT_EQ(RankWithTable(Table(kCombineAverage, {r1, r2, r3}), s, 1), 1);   // (2 + 0) / 2
    EXPECT_EQ(RankWithTable(Table(kCombineMax, {}), s, 1), 0);                 // no group: 0
}

TEST(CpuRuleEngine, OperationsOnTheFeatureLevel) {
    const Situation s = With({{A, 3}, {B, 1}});
    struct Case { std::uint8_t op; std::uint8_t ref; int rank; };
    const Case cases[] = {
        {kGive, 0, 3}, {kGiveNegative, 0, 0}, {kGiveInverse, 0, 1}, {kGiveBelow4, 0, 0},
        {kGiveMinOf, 1, 1},          // min(3, what rule 1 gave: 1)
        {kGiveInverseMinOf, 1, 1},   // min(4 - 3, 1)
    };
    for (const Case& c : cases) {
        // Rule 1 feeds group 1 with B so that rule 2 can refer to it; only group 0 is read (min).
        const auto t = Table(kCombineMin, {{1, B, kGive, 0, 1}, {0, A, c.op, c.ref, 1}});
        EXPECT_EQ(RankWithTable(t, s, 1), std::min(1, c.rank)) << int(c.op);
        const auto alone = Table(kCombineMax, {{0, A, c.op, c.ref, 1}});
        if (c.op != kGiveMinOf && c.op != kGiveInverseMinOf) {
            EXPECT_EQ(RankWithTable(alone, s, 1), c.rank) << int(c.op);
        }
    }
}

TEST(CpuRuleEngine, VetoEndsThePassButRemapsStillRun) {
    const auto t = Table(kCombineMax, {{0, A, kGive, 0, 1}, {0, B, kVetoAt4, 1, 1}, {0, C, kGive, 0, 1}, {0, C, kRemap, 3, 1}});
    EXPECT_EQ(RankWithTable(t, With({{A, 4}, {B, 4}, {C, 2}}), 1), 1);   // vetoed to 1
    EXPECT_EQ(RankWithTable(t, With({{A, 4}, {B, 4}, {C, 1}}), 1), 3);   // vetoed to 1, remapped (rank = C) to 3
    EXPECT_EQ(RankWithTable(t, With({{A, 4}, {B, 3}, {C, 2}}), 1), 3);   // no veto: group 0 averages 4 and 2
    const auto v0 = Table(kCombineMax, {{0, A, kVetoAt0, 0, 1}, {0, B, kGive, 0, 1}});
    EXPECT_EQ(RankWithTable(v0, With({{A, 0}, {B, 4}}), 1), 0);
    EXPECT_EQ(RankWithTable(v0, With({{A, 1}, {B, 4}}), 1), 4);
}

TEST(CpuRuleEngine, RulesAboveTheExecutionModeDoNotCount) {
    const auto t = Table(kCombineMax, {{0, A, kGive, 0, 3}, {1, B, kGive, 0, 1}, {0, B, kRemap, 4, 4}});
    const Situation s = With({{A, 4}, {B, 1}});
    EXPECT_EQ(RankWithTable(t, s, 2), 1);   // only rule 2
    EXPECT_EQ(RankWithTable(t, s, 3), 4);
    EXPECT_EQ(RankWithTable(t, With({{A, 1}, {B, 1}}), 4), 4);   // rank 1 = B: remapped to 4 in mode 4
}

TEST(CpuRuleEngine, ATableShorterThanItsCountRanksZero) {
    auto t = Table(kCombineMax, {{0, A, kGive, 0, 1}});
    t[1] = 3;
    EXPECT_EQ(RankWithTable(t, With({{A, 4}}), 4), 0);
}

// The tables' intent: attacks rank high when the opponent is in danger and the computer is not;
// help for its own board ranks high when it is in danger; attacks are vetoed then.
TEST(CpuBonusTables, AttackWhenTheOpponentIsInDangerHelpWhenOwnBoardIs) {
    const Situation opponentInDanger =
        With({{kOther + kFeatDanger, 4}, {kOther + kFeatMaxHeight, 4}, {kOther + kFeatFill, 4}});
    const Situation ownInDanger = With({{kSelf + kFeatDanger, 4}, {kSelf + kFeatMaxHeight, 4}, {kSelf + kFeatFill, 4},
                                        {kSelf + kFeatSpeed, 3}, {kFeatHeightLead, 4},
                                        {kFeatFillLead, 4}});
    for (int code : {13, 14, 15, 16, 19, 21, 22}) {
        EXPECT_GE(RankBonusCode(code, opponentInDanger, 4), 4) << code;
        EXPECT_EQ(RankBonusCode(code, ownInDanger, 4), 0) << code;
    }
    for (int code : {24, 25, 29}) {
        EXPECT_GE(RankBonusCode(code, ownInDanger, 4), 3) << code;
        EXPECT_LE(RankBonusCode(code, opponentInDanger, 4), 1) << code;
    }
    EXPECT_GE(RankBonusCode(1, ownInDanger, 4), 3);   // swapping grids helps a board about to lose
}

TEST(CpuBonusTables, EveryCodeHasATableAndRanksWithinZeroToFour) {
    for (int code = 1; code <= kMaxBonusCode; ++code) {
        ASSERT_GE(BonusRuleTable(code).size(), kRuleHeaderBytes) << code;
        for (std::uint8_t level = 0; level <= 4; ++level) {
            Situation s;
            s.level.fill(level);
            for (int mode = 1; mode <= 4; ++mode) {
                const int r = RankBonusCode(code, s, mode);
                EXPECT_GE(r, 0);
                EXPECT_LE(r, 4);
            }
        }
    }
    EXPECT_TRUE(BonusRuleTable(0).empty());
    EXPECT_TRUE(BonusRuleTable(60).empty());
}

TEST(CpuBonusTables, FiguresDuelsOnlyForComputersThatPlayFigures) {
    const Situation s = With({{kOther + kFeatDanger, 4}, {kOther + kFeatMaxHeight, 4}});
    for (int code : {54, 55, 56}) {
        EXPECT_EQ(RankBonusCode(code, s, 2), 0) << code;
        EXPECT_GE(RankBonusCode(code, s, 3), 3) << code;
    }
}

// Bonuses that could only hurt the computer or do nothing: the reversal makes the opponent attack
// it, and a detonator without a bomb in the grid has nothing to blow up, even in danger.
TEST(CpuBonusTables, SelfHarmingAndEmptyBonusesRankZero) {
    for (std::uint8_t level = 0; level <= 4; ++level) {
        Situation s;
        s.level.fill(level);
        for (int mode = 1; mode <= 4; ++mode) EXPECT_EQ(RankBonusCode(3, s, mode), 0) << int(level) << " " << mode;
    }
    const Situation noBombs = With({{kSelf + kFeatDanger, 4}, {kSelf + kFeatMaxHeight, 4}, {kSelf + kFeatJunk, 4}});
    Situation withBombs = noBombs;
    withBombs.level[kSelf + kFeatBombs] = 3;
    for (int code : {31, 32, 33, 34})
        for (int mode = 1; mode <= 4; ++mode) {
            EXPECT_EQ(RankBonusCode(code, noBombs, mode), 0) << code << " " << mode;
            EXPECT_GE(RankBonusCode(code, withBombs, mode), 3) << code << " " << mode;
        }
}

// A computer that plays well knows junk lasts: its junk attacks never rank below the pushes of
// colour blocks, which the opponent can use for its own lines, and a weaker computer does not
// make the difference. Junk for an opponent already held by an effect is worth less.
TEST(CpuBonusTables, StrongComputersPreferJunkAttacks) {
    const Situation even = With({{kSelf + kFeatDanger, 1}, {kSelf + kFeatMaxHeight, 2}, {kSelf + kFeatFill, 2},
                                 {kOther + kFeatDanger, 1}, {kOther + kFeatMaxHeight, 2}, {kOther + kFeatFill, 2},
                                 {kFeatHeightLead, 2}, {kFeatFillLead, 2}, {kFeatJunkLead, 2}});
    const Situation calm = With({{kSelf + kFeatFill, 1}, {kOther + kFeatFill, 1}, {kFeatHeightLead, 2}, {kFeatFillLead, 2}});
    for (const Situation& s : {even, calm})
        for (int junk : {17, 18, 19, 20, 21, 22, 23}) {
            for (int push : {13, 14, 15, 16}) EXPECT_GE(RankBonusCode(junk, s, 4), RankBonusCode(push, s, 4)) << junk << " " << push;
            EXPECT_GE(RankBonusCode(junk, s, 4), RankBonusCode(junk, s, 1)) << junk;
            Situation held = s;
            held.level[kOther + kFeatHarmed] = 4;
            EXPECT_LT(RankBonusCode(junk, held, 3), RankBonusCode(junk, s, 3)) << junk;
        }
    EXPECT_GT(RankBonusCode(17, calm, 4), RankBonusCode(14, calm, 4));
    EXPECT_GT(RankBonusCode(17, calm, 4), RankBonusCode(17, calm, 1));
}

// The launch draws the family's column at random: a family with one great slot among poor ones is
// worth less than a family that is good throughout.
TEST(CpuBonusTables, FamiliesRankByTheirAverageFirst) {
    const FamilyRank oneGreat{true, 4, 10}, goodThroughout{true, 3, 15}, sameAverageBetterBest{true, 4, 15};
    EXPECT_TRUE(RanksAbove(goodThroughout, oneGreat));
    EXPECT_FALSE(RanksAbove(oneGreat, goodThroughout));
    EXPECT_TRUE(RanksAbove(sameAverageBetterBest, goodThroughout));
}

} // namespace
} // namespace z3
