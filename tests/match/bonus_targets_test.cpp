// Which board a bonus acts on, launched from either board, where both boards could be acted on.
#include <gtest/gtest.h>

#include "bonus_fixture.h"
#include "match/rules/match_constants.h"

namespace z3 {
namespace {

using test::BonusBench;

// The timed effects that stay on the launcher's board; every other one-board effect goes to the
// opponent's.
constexpr bool OnLauncher(int code) {
    return code == 35 || code == 42 || code == 43 || code == 44 || code == 49 || (code >= 51 && code <= 53);
}

TEST(BonusTargets, EachTimedEffectLandsOnItsBoardFromEitherSide) {
    for (int code = 35; code <= 59; ++code) {
        if (IsTwoBoardEffect(code)) continue;
        for (int from = 0; from < 2; ++from) {
            SCOPED_TRACE("code " + std::to_string(code) + " from board " + std::to_string(from + 1));
            BonusBench bench;
            PlayerBoard& launcher = bench.match->boards[static_cast<std::size_t>(from)];
            PlayerBoard& opponent = bench.match->boards[static_cast<std::size_t>(1 - from)];
            ASSERT_TRUE(bench.Start(code, 1, &launcher));
            PlayerBoard& target = OnLauncher(code) ? launcher : opponent;
            PlayerBoard& other = OnLauncher(code) ? opponent : launcher;
            EXPECT_EQ(target.effect, code);
            EXPECT_EQ(other.effect, 0);
        }
    }
}

// An effect already on the other board does not stop the same effect on its target; only the
// target holding it already refuses the bonus.
TEST(BonusTargets, AnEffectIsRefusedOnlyWhenItsTargetHoldsItAlready) {
    for (int code : {36, 48, 57, 35, 49}) {
        SCOPED_TRACE(code);
        BonusBench bench;
        PlayerBoard& target = OnLauncher(code) ? bench.L() : bench.O();
        PlayerBoard& other = OnLauncher(code) ? bench.O() : bench.L();
        other.effect = code;  // as if the other side had launched it on itself or on this board
        ASSERT_TRUE(bench.Start(code, 1));
        EXPECT_EQ(bench.Refused(code), 0u);
        EXPECT_EQ(target.effect, code);

        BonusBench again;
        (OnLauncher(code) ? again.L() : again.O()).effect = code;
        ASSERT_TRUE(again.Start(code, 1));
        EXPECT_EQ(again.Refused(code), 1u);
    }
}

// The reversal makes the opponent launch one of the opponent's own bonuses: its family and
// column come from the opponent's stock, never from the launcher's.
TEST(BonusTargets, TheReversalPicksFromTheOpponentsStock) {
    for (int from = 0; from < 2; ++from) {
        SCOPED_TRACE("from board " + std::to_string(from + 1));
        BonusBench bench;
        PlayerBoard& launcher = bench.match->boards[static_cast<std::size_t>(from)];
        PlayerBoard& opponent = bench.match->boards[static_cast<std::size_t>(1 - from)];
        for (auto& slot : launcher.bonus.stock.slots) slot.usable = false;
        for (auto& slot : opponent.bonus.stock.slots) slot.usable = false;
        launcher.bonus.stock.At(2, 0).usable = true;
        launcher.bonus.stock.At(3, 1).usable = true;
        opponent.bonus.stock.At(2, 3).usable = true;
        ASSERT_TRUE(bench.Start(3, 1, &launcher));
        EXPECT_EQ(opponent.selectedFamily, 2);
        EXPECT_EQ(opponent.selectedColumn, 3);
        EXPECT_EQ(launcher.selectedFamily, -1);
    }
}

} // namespace
} // namespace z3
