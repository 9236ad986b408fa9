#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace z3 {

// Text from the other machine (chat lines, names) as the lobby's font can draw it: cut at its
// first NUL and at `limit` characters, small letters raised to capitals, every other character
// the font lacks left out.
std::string DrawableText(std::string_view text, std::size_t limit);

// What the screens' fields hold of what the other machine sends: the lobby's name and session name
// fields, and a session's players ("%lu/2"). The wire has room for more; a peer that fills it is
// cut to these.
inline constexpr std::size_t kPlayerNameField = 14;
inline constexpr std::size_t kSessionNameField = 13;
inline constexpr std::uint32_t kMostPlayers = 2;
// A protocol version as the version error line shows it ("99.9" at most).
inline constexpr std::uint32_t kLargestShownVersion = 999;

} // namespace z3
