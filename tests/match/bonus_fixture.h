#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/random_generator.h"
#include "match/rules/board_behaviours.h"
#include "match/bonus/bonus_system.h"
#include "match/rules/match.h"
#include "match/runner/match_runner.h"

namespace z3::test {

// A match whose two boards stand still (idle) until a bonus is launched on them.
struct BonusBench {
    std::unique_ptr<Match> match = std::make_unique<Match>();
    std::vector<std::pair<int, int>> sounds;   // (slot, effect)

    explicit BonusBench(std::array<int, 2> characters = {8, 8}, bool allBonus = true, std::uint32_t seed = 7) {
        MatchSetup setup;
        setup.characters = characters;
        setup.settings.allBonusAtStart = allBonus;
        setup.heads = {DefaultHeadAnimations(), DefaultHeadAnimations()};
        MatchRandom.Seed(seed);
        match->SetUp(setup, MatchRandom);
        match->startSignal = 1;
        match->hooks.user = this;
        match->hooks.playEffect = [](void* u, int slot, int effect) {
            static_cast<BonusBench*>(u)->sounds.emplace_back(slot, effect);
        };
        for (PlayerBoard& b : match->boards) {
            b.behaviour = &IdleState;
            b.boardPhase = 0;
        }
        RefreshBonusPanels(*match);
    }

    PlayerBoard& L() { return match->boards[0]; }
    PlayerBoard& O() { return match->boards[1]; }

    // Rows top to bottom; '.' empty, 0-4 colours, J junk, B bomb. Missing rows at the top are empty.
    static void SetGrid(PlayerBoard& b, std::vector<std::string> rows) {
        while (rows.size() < static_cast<std::size_t>(kRows)) rows.insert(rows.begin(), ".....");
        for (std::string& row : rows) row.resize(kColumns, '.');
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                const char ch = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
                auto& cell = b.playfield.cells[Cell(c, r)];
                cell.reset();
                if (ch == '.') continue;
                const BlockKind k = ch == 'J' ? JunkBlock : ch == 'B' ? BombBlock : static_cast<BlockKind>(ch - '0');
                cell = Block::MakeNew(k, MatchRandom, b.match->blockFrames);
            }
    }
    static std::string Grid(const PlayerBoard& b) {
        std::string s;
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                const auto& cell = b.playfield.cells[Cell(c, r)];
                s += !cell ? '.' : cell->kind == JunkBlock ? 'J' : cell->kind == BombBlock ? 'B' : static_cast<char>('0' + cell->kind);
            }
            s += '/';
        }
        return s;
    }
    static int Count(const PlayerBoard& b, char what) {
        int n = 0;
        for (char ch : Grid(b)) n += ch == what || (what == 'C' && ch >= '0' && ch <= '4') || (what == '*' && ch != '.' && ch != '/');
        return n;
    }

    bool Settled() const {
        for (const PlayerBoard& b : match->boards)
            if (!b.bonus.saved.empty() || b.behaviour != &IdleState) return false;
        return true;
    }

    // Launches (code, p) from board 1 as the launching step does, then runs frames of 16 ms until
    // both boards stand still again. False when the dispatch has no action.
    bool Launch(int code, int p, int maxFrames = 3000, PlayerBoard* launcher = nullptr) {
        if (!Start(code, p, launcher)) return false;
        Run(maxFrames);
        return true;
    }
    // Only the launch's first step: the action has just begun (its visuals are fresh).
    bool Start(int code, int p, PlayerBoard* launcher = nullptr) {
        PlayerBoard& l = launcher ? *launcher : L();
        SaveState(l);
        l.boardPhase = 4;
        const BonusBehaviour action = Dispatch(l, code, p);
        if (!action) {
            RestoreState(l);
            return false;
        }
        l.behaviour = action;
        action(l);
        return true;
    }
    void Run(int maxFrames) {
        for (int i = 0; i < maxFrames && !Settled(); ++i) match->Update(16);
    }
    std::uint32_t Refused(int code) const { return match->bonusMatch.refused[static_cast<std::size_t>(code)]; }
    int SoundCount(int slot, int effect) const {
        int n = 0;
        for (auto [s, e] : sounds) n += s == slot && e == effect;
        return n;
    }
};

} // namespace z3::test
