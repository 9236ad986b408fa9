#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace z3 {

// Cuts a text into lines of at most `maxLength` characters at spaces, for texts laid out as a
// block of lines (the display confirmation, the versus screen's banter):
//
//     for (const std::string& line : WrapText(message, 40)) ... one TextObject per line ...
//
// Spaces at the start and end of every line are dropped; then every line is padded on the right
// with spaces to the longest line's length, so a block of lines centred line by line keeps one
// straight left edge. A word longer than `maxLength` is cut at `maxLength` characters rather than
// lost. A `maxLength` of 0 gives no lines.
std::vector<std::string> WrapText(std::string_view text, std::size_t maxLength);

} // namespace z3
