#include "net/net_text.h"

#include "gfx/font.h"

namespace z3 {

namespace {
// The log and the lobby's cells are drawn with "FONT-2".
bool Drawable(char c) {
    return c == ' ' || kFontLayouts[1].characters.find(c) != std::string_view::npos;
}
} // namespace

std::string DrawableText(std::string_view text, std::size_t limit) {
    text = text.substr(0, text.find('\0'));
    text = text.substr(0, limit);
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (Drawable(c)) out.push_back(c);
    }
    return out;
}

} // namespace z3
