#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace z3 {

// The version both machines must speak; shown as its tens, a dot and its units ("3.0").
inline constexpr std::uint32_t PROTOCOL_VERSION = 31;

// How the two machines keep their matches the same: ROLLBACK plays our own presses at once and
// corrects a wrong guess of the opponent's; DELAY is the lockstep, every frame waiting for both.
enum class Netcode : std::uint32_t { Rollback = 0, Delay = 1 };

// The match options a host chooses in the lobby; both machines play with the host's.
struct NetMatchOptions {
    bool tournament = false;
    bool levelLimit = false;
    bool allBonus = false;
    std::uint32_t startSpeed = 0;  // 0..9 (0..15 as it can be packed)
    std::uint32_t gameLevel = 0;   // 0 very easy .. 4 nightmare (0..7 as packed)
    Netcode netcode = Netcode::Rollback;

    // A peer may pack values the game does not have.
    bool InRange() const { return startSpeed <= 9 && gameLevel <= 4; }
};

// The 16 bytes a host publishes with its session, four little-endian words: the packed match
// options, the protocol version, the host's extra-stage flag, and 1.
struct SessionOptions {
    std::array<std::uint32_t, 4> words{0, PROTOCOL_VERSION, 0, 1};

    NetMatchOptions matchOptions() const;
    std::uint32_t version() const { return words[1]; }
    bool extraStage() const { return words[2] != 0; }
    std::uint32_t players() const { return words[3]; }
};
inline constexpr std::size_t kSessionOptionsSize = 16;

// Bit 0 tournament, bit 1 level limit, bit 2 all bonus, bits 3-6 start speed, bits 7-9 game level,
// bit 10 the netcode (0 ROLLBACK, 1 DELAY).
std::uint32_t PackMatchOptions(const NetMatchOptions& options);
NetMatchOptions UnpackMatchOptions(std::uint32_t word);

SessionOptions MakeSessionOptions(const NetMatchOptions& options, bool extraStage);
std::array<std::uint8_t, kSessionOptionsSize> SessionOptionsBytes(const SessionOptions& options);
// Reads the first 16 bytes; a shorter block leaves the missing bytes zero.
SessionOptions SessionOptionsFromBytes(std::span<const std::uint8_t> bytes);

// 30 gives "3.0", 29 "2.9".
std::string VersionText(std::uint32_t version);

} // namespace z3
