#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "net/session_options.h"

namespace z3 {

using Guid = std::array<std::uint8_t, 16>;

// {81340004-1EC6-4EDE-B2FD-FDD0FB214602}, in the byte order Windows keeps a GUID in.
inline constexpr Guid kApplicationGuid{0x04, 0x00, 0x34, 0x81, 0xC6, 0x1E, 0xDE, 0x4E,
                                       0xB2, 0xFD, 0xFD, 0xD0, 0xFB, 0x21, 0x46, 0x02};

// Searching for sessions: a datagram to the game's port, answered by every host listening there.
// Both start with this magic, which is how the host's socket tells them from ENet's own traffic.
inline constexpr std::array<std::uint8_t, 4> kEnumMagic{'Z', '3', 'E', 'N'};
// The request is as long as the answer, so that answering never sends more than was received.
inline constexpr std::size_t kEnumPacketSize = 164;
inline constexpr std::size_t kSessionNameLimit = 99;

struct EnumAnswer {
    Guid instance{};
    SessionOptions options;
    std::uint32_t players = 1;
    std::uint32_t maxPlayers = 2;
    std::string sessionName;
};

std::vector<std::uint8_t> EncodeEnumRequest();
bool IsEnumRequest(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> EncodeEnumAnswer(const EnumAnswer& answer);
// nullopt unless an answer of this game in this packet format; the name comes back drawable.
std::optional<EnumAnswer> ParseEnumAnswer(std::span<const std::uint8_t> bytes);

} // namespace z3
