#pragma once
#include <array>
#include <functional>
#include <memory>

#include "core/random_generator.h"
#include "input/board_keys.h"
#include "input/input_system.h"
#include "match/computer/cpu_step.h"
#include "match/rules/match.h"
#include "match/rules/source_keys.h"
#include "match_fixture.h"

namespace z3::test {

// A local match in which board 2 (and optionally board 1) is the computer: every frame runs the
// match key mapping as the game does, so the computer's taps reach its board a frame later.
struct CpuMatch {
    RandomGenerator rng{0, &MersenneNext, &MersenneInit};
    InputSystem input;
    std::unique_ptr<Match> match = std::make_unique<Match>();
    // Called each frame after the presses reached the boards and before the match runs.
    std::function<void(std::uint64_t frame)> beforeUpdate;

    CpuMatch(std::array<int, 2> characters, std::array<bool, 2> computer, MatchSettings settings = {},
             std::uint32_t seed = 7, bool install = true) {
        rng.Seed(seed);
        LocalRandom.Seed(99);
        MatchSetup setup;
        setup.settings = settings;
        setup.characters = characters;
        setup.computer = computer;
        for (int i = 0; i < 2; ++i) {
            setup.sourceKeys[static_cast<std::size_t>(i)] = computer[static_cast<std::size_t>(i)] ? ComputerSourceKeys(i) : RemoteSourceKeys();
            setup.heads[static_cast<std::size_t>(i)] = {{1, 2, 3, 4, 5}, {}};
        }
        match->SetUp(setup, rng);
        for (const PlayerBoard& b : match->boards)
            for (KeyCode k : {b.sourceKeys.left, b.sourceKeys.right, b.sourceKeys.permute, b.sourceKeys.down,
                              b.actionKeys.left, b.actionKeys.right, b.actionKeys.permute, b.actionKeys.down})
                if (k) input.SetLatched(k, true);
        if (install) InstallComputerPlayer(*match, input);
    }

    PlayerBoard& board(int n) { return match->Board(n); }

    void Frame(std::uint32_t step = 16) {
        PlayerBoard& b1 = board(1);
        PlayerBoard& b2 = board(2);
        MapMatchKeys(input, {b1.sourceKeys, b1.actionKeys}, {b2.sourceKeys, b2.actionKeys}, step);
        PullActionPresses(input, b1);
        PullActionPresses(input, b2);
        if (beforeUpdate) beforeUpdate(match->frames);
        match->Update(step);
    }
    void RunUntilStart() {
        while (!match->startSignal) Frame();
    }
};

} // namespace z3::test
