// The bonus panel of each board: which of its 28 slots may be launched now.
#include <algorithm>

#include "match/bonus/bonus_system.h"
#include "match/rules/match.h"

namespace z3 {

namespace {

bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }

bool IsShield(int e) { return In(e, 51, 53); }

// The codes still permitted against an opponent in a given situation; p = 1 when no row applies.
bool PermittedAgainst(const PlayerBoard& o, int code) {
    // The first situation that fits decides alone: a frozen opponent that also runs a shield is
    // judged by this row, so codes 1 to 5 are refused although the shield row would permit them.
    if (o.bonus.frozen)
        return In(code, 24, 35) || code == 42 || code == 43 || code == 44 || code == 49 || IsShield(code);
    if (!o.active) return In(code, 24, 35) || code == 42 || code == 43 || code == 49;
    if (IsShield(o.effect))
        return In(code, 1, 5) || In(code, 24, 35) || code == 42 || code == 43 || code == 49 || IsShield(code);
    if (o.effect == 58) return code == 6 || code == 7 || In(code, 9, 23);
    if (o.effect == 59) return In(code, 24, 34);
    return true;
}

// The effect the slot would start already runs on its target.
bool AlreadyRunning(const PlayerBoard& b, const PlayerBoard& o, int code) {
    // Code 8 shows in the target's frozen flag, not in its effect number, so it needs its own
    // test.
    if (code == 8) return o.bonus.frozen;
    switch (code) {
    case 35: case 42: case 43: case 44: case 49: case 51: case 52: case 53: return b.effect == code;
    case 36: case 37: case 41: case 45: case 46: case 47: case 48: case 50: case 57: return o.effect == code;
    default: return false;
    }
}

void RefreshBoard(PlayerBoard& b) {
    const BonusTable& table = CharacterBonusTable(b.character);
    for (int family = 0; family < kBonusFamilies; ++family)
        for (int column = 0; column < kBonusColumns; ++column) {
            BonusSlot& slot = b.bonus.stock.At(family, column);
            slot.pair = table[static_cast<std::size_t>(family * kBonusColumns + column)];
            // Column numbers start at 0, so with unlockedColumns at 3 the columns 0, 1 and 2 pass.
            // A zero code or a zero parameter marks a slot that can't be launched.
            bool usable = slot.pair.code != 0 && slot.pair.param != 0 &&
                          BonusPicture(slot.pair.code, slot.pair.param) != kNoPicture && column < b.unlockedColumns;
            if (usable) usable = CodePermitted(b, slot.pair.code);
            slot.usable = usable;
            slot.disabledLook = !usable;
        }
}

} // namespace

bool BonusStock::AnyFlashing() const {
    return std::any_of(slots.begin(), slots.end(), [](const BonusSlot& s) { return s.flashing; });
}

bool CodePermitted(const PlayerBoard& b, int code) {
    // This test must come first, as everything below reads the opponent through the reference.
    if (!b.opponent) return false;
    const PlayerBoard& o = *b.opponent;
    if (AlreadyRunning(b, o, code)) return false;
    // The board's own state blocks every code here, and so does a duel on either side; only then
    // does the opponent's situation matter.
    if (b.bonus.frozen || !b.active || IsDuelEffect(b.effect) || IsDuelEffect(o.effect)) return false;
    return PermittedAgainst(o, code);
}

void RefreshBonusPanels(Match& match) {
    // A board without an opponent is skipped and keeps the flags it had.
    for (PlayerBoard& b : match.boards)
        if (b.opponent) RefreshBoard(b);
}

} // namespace z3
