#pragma once
#include <array>
#include <cstdint>

namespace z3 {

class RandomGenerator;
std::uint32_t MersenneNext(RandomGenerator& g);
void MersenneInit(RandomGenerator& g);

// The MT19937 Mersenne Twister, exactly as published. Callers go through Next() and Init(), which
// run the installed `next` and `init` operations (InstallGenerators puts MT19937 in both).
class RandomGenerator {
public:
    using NextFn = std::uint32_t (*)(RandomGenerator&);
    using InitFn = void (*)(RandomGenerator&);

    std::uint32_t seed = 5489;
    NextFn next = &MersenneNext;
    InitFn init = &MersenneInit;
    std::array<std::uint32_t, 624> state{};
    std::uint32_t index = 625; // beyond 624: not yet initialised

    std::uint32_t Next() { return next(*this); }
    void Init() { init(*this); }
    // Seeding means storing the seed, then initialising from it.
    void Seed(std::uint32_t s) { seed = s; Init(); }
    // Draws made since the last Init: part of a match's state hash, so that a changed draw
    // order shows at once.
    std::uint64_t draws = 0;
};

// Both generators of the program: MatchRandom draws every rule of a match and is seeded alike on
// both machines of a network match; LocalRandom serves the computer player and cosmetic choices.
extern RandomGenerator MatchRandom;
extern RandomGenerator LocalRandom;

// Installs MT19937 into both generators and seeds each with the given value.
void InstallGenerators(std::uint32_t seed);

} // namespace z3
