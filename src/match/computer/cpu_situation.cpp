/*
 * Boils two boards down to small levels from 0 to 4 that the bonus choice can compare. Summarise
 * scans each grid once, Describe turns those counts and the board's fields into one half of the
 * record, and Lead fills the comparisons behind both halves. Without an opponent the second half
 * and the comparisons keep their initial 0, so a lead of 0 then does not mean that the computer is
 * behind.
 */
#include "match/computer/cpu_situation.h"

#include <algorithm>
#include <cstdlib>

#include "match/rules/player_board.h"

namespace z3 {

namespace {

// Upper bounds of levels 0..3 (a value above the last bound is level 4).
std::uint8_t Band(int value, int b0, int b1, int b2, int b3) {
    if (value <= b0) return 0;
    if (value <= b1) return 1;
    if (value <= b2) return 2;
    if (value <= b3) return 3;
    return 4;
}

// Integer division drops the remainder toward zero, so a difference smaller than one unit either
// way stays at 2. With unit 3, heights 9 and 4 give 2 + 5 / 3 = 3, and the reverse gives 1.
std::uint8_t Lead(int own, int other, int unit) {
    return static_cast<std::uint8_t>(std::clamp(2 + (own - other) / unit, 0, 4));
}

bool HarmfulEffect(int e) {
    switch (e) {
    case 36: case 37: case 41: case 45: case 46: case 47: case 48: case 50: case 57: return true;
    default: return false;
    }
}

bool HelpfulEffect(int e) {
    switch (e) {
    case 35: case 42: case 43: case 44: case 49: case 51: case 52: case 53: return true;
    default: return false;
    }
}

struct BoardCounts {
    std::array<int, kColumns> height{};
    int blocks = 0, junk = 0, bombs = 0;
};

BoardCounts Count(const PlayerBoard& b) {
    BoardCounts n;
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) {
            const Block* block = b.playfield.CellAt(c, r);
            if (!block) continue;
            // Rows run from the top down, so the first block met fixes the height and holes
            // beneath it count as part of the column.
            if (n.height[static_cast<std::size_t>(c)] == 0) n.height[static_cast<std::size_t>(c)] = kRows - r;
            ++n.blocks;
            if (block->kind == JunkBlock) ++n.junk;
            if (block->kind == BombBlock) ++n.bombs;
        }
    return n;
}

void Describe(const PlayerBoard& b, const BoardCounts& n, std::uint8_t* f) {
    const int tallest = *std::max_element(n.height.begin(), n.height.end());
    f[kFeatMaxHeight] = Band(tallest, 3, 6, 8, 10);
    f[kFeatFill] = Band(n.blocks, 9, 19, 29, 41);
    f[kFeatJunk] = Band(n.junk, 0, 3, 7, 12);
    f[kFeatBombs] = Band(n.bombs, 0, 1, 3, 5);
    // A new piece enters column 2; its neighbours matter once they are nearly full.
    const int spawn = n.height[2];
    const int beside = std::max(n.height[1], n.height[3]);
    // The worst case is tested first: a spawn column of only 5 blocks beside one of 11 gives 3,
    // not 1.
    f[kFeatDanger] = spawn >= 10 ? 4 : (spawn >= 8 || beside >= 11) ? 3 : spawn >= 6 ? 2 : spawn >= 4 ? 1 : 0;
    // Only the danger is cleared for an inactive board; its height level stays, so UrgencyRank can
    // still be high.
    if (!b.active) f[kFeatDanger] = 0;
    f[kFeatLevel] = static_cast<std::uint8_t>(std::clamp(b.level / 2, 0, 4));
    f[kFeatSpeed] = static_cast<std::uint8_t>(std::clamp(b.speed / 2, 0, 4));
    constexpr std::uint8_t kUnlocked[5] = {0, 0, 1, 2, 4};
    // The clamp keeps the index inside the table; 0 and 1 unlocked columns both give level 0.
    f[kFeatUnlocked] = kUnlocked[std::clamp(b.unlockedColumns, 0, 4)];
    f[kFeatHarmed] = b.bonus.frozen || HarmfulEffect(b.effect) ? 4 : IsTwoBoardEffect(b.effect) ? 2 : 0;
    f[kFeatHelped] = HelpfulEffect(b.effect) ? 4 : 0;
    f[kFeatDetonator] = static_cast<std::uint8_t>(std::clamp(b.detonatorPattern, 0, 4));
    int rough = 0;
    for (int c = 0; c + 1 < kColumns; ++c) rough += std::abs(n.height[static_cast<std::size_t>(c)] - n.height[static_cast<std::size_t>(c + 1)]);
    f[kFeatRough] = Band(rough, 2, 4, 7, 10);
}

} // namespace

Situation Summarise(const PlayerBoard& board) {
    Situation s;
    const BoardCounts own = Count(board);
    Describe(board, own, &s.level[kSelf]);
    if (!board.opponent) return s;
    const PlayerBoard& o = *board.opponent;
    const BoardCounts other = Count(o);
    Describe(o, other, &s.level[kOther]);
    const int ownTallest = *std::max_element(own.height.begin(), own.height.end());
    const int otherTallest = *std::max_element(other.height.begin(), other.height.end());
    s.level[kFeatHeightLead] = Lead(ownTallest, otherTallest, 3);
    s.level[kFeatFillLead] = Lead(own.blocks, other.blocks, 8);
    s.level[kFeatJunkLead] = Lead(own.junk, other.junk, 3);
    s.level[kFeatLevelLead] = Lead(board.level, o.level, 2);
    s.level[kFeatSpeedLead] = Lead(board.speed, o.speed, 2);
    return s;
}

int UrgencyRank(const Situation& s) {
    return std::max(s[kSelf + kFeatDanger], s[kSelf + kFeatMaxHeight]);
}

} // namespace z3
