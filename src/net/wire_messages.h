#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "net/session_options.h"

namespace z3 {

// The messages of a network game. The first byte is the type; integers are little-endian.
// Messages of another type, or shorter than their size, are ignored.
enum class NetMessageType : std::uint8_t {
    Chat = 1,           // 257 bytes of text, NUL-terminated, at most 256 characters
    Input = 2,          // frame time (ms), latency (frames), key flags
    Ready = 3,
    Seed = 4,           // u32 seed of MatchRandom
    Character = 6,      // u8 the sender's own character, 0..18
    Stage = 7,          // u8 the stage, host only
    SelectionDone = 8,
    Forfeit = 9,        // u32 the match frame the quitter scored the match at (older games: none)
    StateHash = 10,     // u32 turn, u64 hash of both boards at its end; older games ignore it
    StillHere = 11,     // the sender's program runs: sent once a second, so silence means trouble
};

inline constexpr std::size_t kChatTextLimit = 256;
// Every connection of this game carries this value ("Z3EN"); anything else is refused.
inline constexpr std::uint32_t kConnectMagic = 0x5A33454E;
inline constexpr std::size_t kMaxMessageSize = 258;

// The size of each type, 0 for the types that do not exist.
inline constexpr std::array<std::uint8_t, 12> kMessageSizes{0, 0, 4, 1, 5, 0, 2, 2, 1, 1, 13, 1};
constexpr std::size_t MessageSize(NetMessageType type) {
    const auto t = static_cast<std::size_t>(type);
    if (type == NetMessageType::Chat) return kMaxMessageSize;
    return t < kMessageSizes.size() ? kMessageSizes[t] : 0;
}
static_assert(MessageSize(NetMessageType::Chat) == 1 + kChatTextLimit + 1);
static_assert(MessageSize(NetMessageType::StateHash) == 1 + 4 + 8);

// One turn's key samples: [first, second] x PERMUTE, DOWN, LEFT, RIGHT.
using KeySamples = std::array<std::array<std::uint8_t, 4>, 2>;
// Bits 7-4 the second sample of PERMUTE, DOWN, LEFT, RIGHT, bits 3-0 the first.
std::uint8_t PackKeyFlags(const KeySamples& samples);
KeySamples UnpackKeyFlags(std::uint8_t flags);

struct NetMessage {
    NetMessageType type = NetMessageType::Ready;
    std::string text;             // Chat: up to the first NUL, at most 256 characters
    std::uint32_t frameMs = 0;    // Input; sent as at most 255
    std::uint32_t latency = 0;    // Input; sent as at most 255
    std::uint8_t keyFlags = 0;    // Input
    std::uint32_t seed = 0;       // Seed
    std::uint8_t index = 0;       // Character (0..18), Stage (0..19)
    std::uint32_t turn = 0;       // StateHash
    std::uint64_t hash = 0;       // StateHash
    std::uint32_t frame = 0;      // Forfeit; 0: not given
};

// nullopt for a message to ignore: unknown type, too short, or an index out of its range.
std::optional<NetMessage> ParseNetMessage(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> EncodeNetMessage(const NetMessage& message);

// What each side tells the other first once connected, as DirectPlay's player information did:
// protocol version, host or not, name, and the host's session options. It travels in order with
// the game's messages, under a type byte outside the catalogue.
struct PlayerHello {
    std::uint32_t version = PROTOCOL_VERSION;
    bool host = false;
    std::string name;
    SessionOptions options;
};
inline constexpr std::size_t kHelloNameLimit = 31;
inline constexpr std::size_t kHelloSize = 1 + 4 + 1 + (kHelloNameLimit + 1) + kSessionOptionsSize;

std::vector<std::uint8_t> EncodeHello(const PlayerHello& hello);
// nullopt unless exactly a hello; the name comes back drawable.
std::optional<PlayerHello> ParseHello(std::span<const std::uint8_t> bytes);

} // namespace z3
