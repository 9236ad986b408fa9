/*
 * Resets, ages and hashes the bonus state of a match. A reset rebuilds each board's bonus data and
 * derives its highest usable column from the character's table; each update then counts down
 * visuals and slot flashes on every board before it advances the mode clock once. The two hash
 * functions feed the state into a StateHasher field by field, so the order of the calls is part of
 * the result, and behaviours enter as small numbers instead of function pointers.
 */
#include "match/bonus/bonus_system.h"

#include <algorithm>
#include <type_traits>

#include "match/bonus/catalogue_actions.h"
#include "match/rules/match.h"
#include "match/rules/state_hasher.h"

namespace z3 {

int DuelBehaviourId(BonusBehaviour behaviour);

namespace {

using Fnv = StateHasher;

void UpdateVisuals(PlayerBoard& board, std::uint32_t delta) {
    auto& v = board.bonus.visuals;
    // The times are unsigned, so the subtraction is guarded: 10 ms left and a delta of 16 gives 0
    // instead of wrapping to a huge value.
    for (BonusVisual& x : v) x.lifeMs = x.lifeMs > delta ? x.lifeMs - delta : 0;
    // Kinds that burn until removed stay in the list at zero life; whoever added them has to take
    // them out.
    std::erase_if(v, [](const BonusVisual& x) { return x.lifeMs == 0 && !BurnsUntilRemoved(x.kind); });
    for (BonusSlot& s : board.bonus.stock.slots) {
        if (!s.flashing) continue;
        s.flashMs = s.flashMs > delta ? s.flashMs - delta : 0;
        if (s.flashMs == 0) s.flashing = false;
    }
    // Derived from the effect on each update, so it clears by itself within one update of effect
    // 57 ending.
    board.bonus.blindCovers = board.effect == 57;
}

} // namespace

void ResetBonusSystem(Match& match) {
    match.bonusMatch = BonusMatch{};
    for (PlayerBoard& b : match.boards) {
        // This setting has to outlive the reset, so it is carried across the assignment that
        // clears everything else.
        const bool take = b.bonus.takeEveryBonus;
        b.bonus = BoardBonus{};
        b.bonus.takeEveryBonus = take;
        // The highest column of the character's table that names a bonus with a picture.
        const BonusTable& table = CharacterBonusTable(b.character);
        b.highestUsableColumn = 0;
        // Column 0 needs no look, since the result already starts at 0.
        for (int family = 0; family < kBonusFamilies; ++family)
            for (int column = 1; column < kBonusColumns; ++column) {
                const BonusPair& p = table[static_cast<std::size_t>(family * kBonusColumns + column)];
                if (BonusPicture(p.code, p.param) != kNoPicture) b.highestUsableColumn = std::max(b.highestUsableColumn, column);
            }
    }
}

void UpdateBonusSystem(Match& match, std::uint32_t delta) {
    for (PlayerBoard& b : match.boards) UpdateVisuals(b, delta);
    UpdateModeClock(match, delta);
}

int BonusBehaviourId(BonusBehaviour behaviour) {
    static constexpr BonusBehaviour kKnown[] = {&ChooserBehaviour, &SelectorBehaviour, &LaunchBehaviour,
                                                &WaitWhileActing,  &HeldStill};
    // The number is the position in the table plus one, so reordering kKnown changes the hashes.
    // All duel behaviours share 50 and can't be told apart by it.
    for (int i = 0; i < static_cast<int>(std::size(kKnown)); ++i)
        if (kKnown[i] == behaviour) return i + 1;
    if (DuelBehaviourId(behaviour)) return 50;
    return 0;
}

std::uint64_t HashBonusBoard(const PlayerBoard& b) {
    Fnv f;
    const BoardBonus& x = b.bonus;
    f(BonusBehaviourId(b.behaviour));
    for (const BonusSlot& s : x.stock.slots) {
        f(s.usable); f(s.flashing); f(s.flashMs);
    }
    f(x.frozen);
    // The length goes in ahead of the entries, so a change in stack depth counts as well as a
    // change in content.
    f(x.saved.size());
    for (const SavedBoardState& s : x.saved) {
        f(s.frozen); f(s.active); f(s.boardPhase); f(s.selectedFamily); f(s.selectedColumn); f(s.fallStop);
        f(s.fallElapsed); f(s.chooserFrozen); f(s.selectorFrozen); f(BonusBehaviourId(s.behaviour));
    }
    f(x.chooser.present); f(x.chooser.y); f(x.chooser.option); f(x.chooser.dropping); f(x.chooser.fall);
    f(x.selector.present); f(x.selector.y); f(x.selector.count); f(x.selector.dropping); f(x.selector.fall);
    for (int fam : x.selector.families) f(fam);
    f(x.launch.stage); f(x.launch.amount);
    const BonusAction& a = x.action;
    f(a.code); f(a.param); f(a.stage); f(a.counter); f(a.total); f(a.pixels); f(a.timer); f(a.listCount);
    for (auto m : b.playfield.marks) f(m);
    f(x.visuals.size());
    for (const BonusVisual& v : x.visuals) {
        f(v.kind); f(v.cell); f(v.lifeMs);
    }
    f(b.selectedFamily); f(b.selectedColumn); f(b.choicesOffered); f(b.effectProgress);
    for (int c : b.choiceList) f(c);
    f(b.playfield.chooserFrozen); f(b.playfield.selectorFrozen); f(b.playfield.cellPositioningOff);
    return f.h;
}

// Covers only the mode clock; the refusal counters in bonusMatch do not enter the hash.
std::uint64_t HashBonusMatch(const Match& match) {
    Fnv f;
    const ModeClock& c = match.bonusMatch.clock;
    f(c.running); f(c.count); f(c.limit); f(c.tick);
    return f.h;
}

} // namespace z3
