#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace z3 {

// Text from the other machine (chat lines, names) as the lobby's font can draw it: cut at its
// first NUL and at `limit` characters, small letters raised to capitals, every other character
// the font lacks left out.
std::string DrawableText(std::string_view text, std::size_t limit);

} // namespace z3
