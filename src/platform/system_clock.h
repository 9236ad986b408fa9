#pragma once
#include <cstdint>

namespace z3 {

// Milliseconds since SDL started, 32 bits, wrapping after 49.7 days like every timer the game reads.
std::uint32_t SystemMillis();

// Calendar time in whole seconds: the seed of the random generators.
std::uint32_t CalendarSeconds();

void SleepMillis(std::uint32_t ms);

} // namespace z3
