/*
 * Gives the match tests a ready match with a fixed seed, so that a test replays the same way each
 * time. The constructor seeds the generator and sets up both boards; a test then runs to the start
 * signal, changes boards directly or through pictures, and advances time in fixed steps.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/random_generator.h"
#include "match/rules/match.h"

namespace z3::test {

// A match set up on its own generator, with grids written as pictures: 13 rows of 5 characters,
// top row first; '.' empty, '0'..'4' colours, 'J' junk, 'B' bomb. Shorter pictures fill the
// bottom rows.
struct MatchFixture {
    // Declared before the match, which keeps a pointer to it, so that it is destroyed after the
    // match.
    RandomGenerator rng{0, &MersenneNext, &MersenneInit};
    std::unique_ptr<Match> match = std::make_unique<Match>();

    explicit MatchFixture(MatchSettings settings = {}, std::uint32_t seed = 7) {
        rng.Seed(seed);
        MatchSetup setup;
        setup.settings = settings;
        setup.heads[0] = {{1, 2, 3, 4, 5}, {}};
        setup.heads[1] = {{1, 2, 3, 4, 5}, {}};
        match->SetUp(setup, rng);
    }

    PlayerBoard& board(int n = 1) { return match->Board(n); }

    // Has no time limit, and returns before the first pieces appear; those come with the next
    // update.
    void RunUntilStart(std::uint32_t step = 10) {
        while (!match->startSignal) match->Update(step);
    }
    // Runs frames of `step` ms for `ms` milliseconds.
    void Run(std::uint32_t ms, std::uint32_t step = 10) {
        // Time is rounded up to whole steps: 25 ms in steps of 10 makes three updates. A step of 0
        // would never finish.
        for (std::uint32_t t = 0; t < ms; t += step) match->Update(step);
    }

    static void Fill(Playfield& field, const std::vector<std::string>& picture) {
        // A picture of one row gives 13 - 1 = 12, the bottom row. Each row needs five characters,
        // as the index is not checked.
        const int first = kRows - static_cast<int>(picture.size());
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                auto& cell = field.cells[Cell(c, r)];
                const char ch = r >= first ? picture[static_cast<std::size_t>(r - first)][static_cast<std::size_t>(c)] : '.';
                // Clears cells above the picture too, so an empty picture empties the grid.
                cell.reset();
                if (ch == '.') continue;
                Block b;
                b.kind = ch == 'J' ? JunkBlock : ch == 'B' ? BombBlock : static_cast<BlockKind>(ch - '0');
                cell = b;
            }
        }
    }

    static std::string Picture(const Playfield& field) {
        std::string out;
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                const Block* b = field.CellAt(c, r);
                out += !b ? '.' : b->kind == JunkBlock ? 'J' : b->kind == BombBlock ? 'B' : static_cast<char>('0' + b->kind);
            }
            out += '\n';
        }
        return out;
    }
};

inline ColourGrid GridOf(const std::vector<std::string>& picture) {
    Playfield field;
    MatchFixture::Fill(field, picture);
    return field.TakeColourGrid();
}

} // namespace z3::test
