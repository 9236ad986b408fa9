#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace z3 {

// The presses of a rollback match travel unreliable and unsequenced, on their own ENet channel:
// each datagram carries every frame of the sender's presses that the receiver has not yet
// acknowledged, so a lost datagram costs nothing but its own slot and a late one is harmless.
//   u8 type (11) | u32 match: which match the presses belong to (both machines derive it from the
//   agreed seed and the matches started since) | u32 ack: every frame of the receiver's presses
//   up to this one has arrived |
//   u32 first frame carried | u32 the sender's current frame | i8 the sender's frame advantage |
//   u8 count (0..64) | count bytes, one per frame: 2 bits per action (LEFT, RIGHT, PERMUTE, DOWN)
inline constexpr std::uint8_t kRollbackPressesType = 11;
inline constexpr std::uint8_t kRollbackChannel = 1;
inline constexpr std::size_t kMostFramesPerDatagram = 64;
inline constexpr std::size_t kRollbackHeaderSize = 1 + 4 + 4 + 4 + 4 + 1 + 1;

struct RollbackPresses {
    std::uint32_t match = 0;
    std::uint32_t ack = 0;
    std::uint32_t firstFrame = 0;
    std::uint32_t senderFrame = 0;
    std::int8_t advantage = 0;
    std::vector<std::uint8_t> presses;   // frames firstFrame, firstFrame + 1, ...
};

// The match a datagram names: from the seed agreed for a sequence of matches and how many matches
// started since (both machines count every match-start handshake), spread so that neighbouring
// seeds and counts name far-apart matches.
constexpr std::uint32_t RollbackMatchIdentity(std::uint32_t seed, std::uint32_t matchesSinceSeed) {
    std::uint32_t x = seed * 0x9E3779B1u ^ matchesSinceSeed * 0x85EBCA77u;
    x ^= x >> 16;
    return x * 0x7FEB352Du;
}

std::vector<std::uint8_t> EncodeRollbackPresses(const RollbackPresses& message);
// nullopt unless exactly such a datagram (its size matching its count, at most 64 frames, frame 0
// never carried).
std::optional<RollbackPresses> ParseRollbackPresses(std::span<const std::uint8_t> bytes);

} // namespace z3
