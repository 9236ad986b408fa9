/*
 * Implements the Mersenne Twister and owns the two generators. Seeding fills the 624-word state,
 * and MersenneNext hands the words out one by one, renewing the whole block when it is used up.
 */
#include "core/random_generator.h"

namespace z3 {

RandomGenerator MatchRandom{5489, &MersenneNext, &MersenneInit};
RandomGenerator LocalRandom{5489, &MersenneNext, &MersenneInit};

void MersenneInit(RandomGenerator& g) {
    g.state[0] = g.seed;
    for (std::uint32_t i = 1; i < 624; ++i) {
        g.state[i] = 1812433253u * (g.state[i - 1] ^ (g.state[i - 1] >> 30)) + i;
    }
    // Marks the block as used up, so the first draw renews it before handing out a word.
    g.index = 624;
    g.draws = 0;
}

std::uint32_t MersenneNext(RandomGenerator& g) {
    constexpr std::uint32_t kMatrix = 0x9908B0DFu, kUpper = 0x80000000u, kLower = 0x7FFFFFFFu;
    if (g.index > 624) MersenneInit(g); // never seeded: the published default seed stands in
    if (g.index >= 624) {
        for (std::uint32_t i = 0; i < 624; ++i) {
            std::uint32_t y = (g.state[i] & kUpper) | (g.state[(i + 1) % 624] & kLower);
            // Works in place, so the ascending order matters: from i = 227 on, the index wraps to
            // words already renewed in this pass.
            g.state[i] = g.state[(i + 397) % 624] ^ (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
        }
        g.index = 0;
    }
    std::uint32_t y = g.state[g.index++];
    // The tempering changes only the returned copy, never the state.
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    ++g.draws;
    return y;
}

void InstallGenerators(std::uint32_t seed) {
    for (RandomGenerator* g : {&MatchRandom, &LocalRandom}) {
        g->next = &MersenneNext;
        g->init = &MersenneInit;
        // Both get the same seed and so start with identical sequences.
        g->Seed(seed);
    }
}

} // namespace z3
