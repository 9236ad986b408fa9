#include "widgets/wrap_text.h"

#include <algorithm>

namespace z3 {

namespace {

std::string_view TrimTrailingSpaces(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

} // namespace

std::vector<std::string> WrapText(std::string_view text, std::size_t maxLength) {
    std::vector<std::string> lines;
    if (maxLength == 0) return lines;

    std::string_view rest = text;
    while (true) {
        const std::size_t start = rest.find_first_not_of(' ');
        if (start == std::string_view::npos) break;
        rest.remove_prefix(start);

        std::string_view line;
        if (rest.size() <= maxLength) {
            line = rest;
            rest = {};
        } else if (rest[maxLength] == ' ' || rest[maxLength - 1] == ' ') {
            // The cut falls on a space: the first maxLength characters make the line.
            line = rest.substr(0, maxLength);
            rest.remove_prefix(maxLength);
        } else if (const std::size_t space = rest.substr(0, maxLength).rfind(' '); space != std::string_view::npos) {
            line = rest.substr(0, space);
            rest.remove_prefix(space + 1);
        } else {
            // One word longer than a line: cut it rather than drop the rest of the text.
            line = rest.substr(0, maxLength);
            rest.remove_prefix(maxLength);
        }
        lines.emplace_back(TrimTrailingSpaces(line));
    }

    std::size_t longest = 0;
    for (const std::string& line : lines) longest = std::max(longest, line.size());
    for (std::string& line : lines) line.resize(longest, ' ');
    return lines;
}

} // namespace z3
