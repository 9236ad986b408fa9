/*
 * Turns pad presses into text editing: PadTextActionOf names what a code does, and TurnCharacter
 * and StartCharacter change the caller's text and caret. Nothing is kept between calls, so the
 * caller holds both.
 */
#include "input/pad_text.h"

#include <string_view>

#include "input/pad_menu.h"

namespace z3 {

namespace {

constexpr std::string_view kDigits = "0123456789";
// What a name, a session name or an address is made of, in the order a pad steps through it.
constexpr std::string_view kCharacters = " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.:-_!?";

// A space is kept without asking `shown`, so the result can be empty only for a digit field whose
// digits are all refused.
std::string Allowed(bool digitsOnly, const std::function<bool(char)>& shown) {
    std::string allowed;
    for (char c : digitsOnly ? kDigits : kCharacters) {
        if (c == ' ' || !shown || shown(c)) allowed += c;
    }
    return allowed;
}

} // namespace

PadTextAction PadTextActionOf(KeyCode code) {
    for (int slot = 0; slot < 2; ++slot) {
        if (code == PadControlCode(slot, PadControl::A)) return PadTextAction::Commit;
        if (code == PadControlCode(slot, PadControl::B)) return PadTextAction::Cancel;
        if (code == PadControlCode(slot, PadControl::Left)) return PadTextAction::CaretLeft;
        if (code == PadControlCode(slot, PadControl::Right)) return PadTextAction::CaretRight;
        if (code == PadControlCode(slot, PadControl::Up)) return PadTextAction::NextCharacter;
        if (code == PadControlCode(slot, PadControl::Down)) return PadTextAction::PreviousCharacter;
    }
    return PadTextAction::None;
}

void TurnCharacter(std::string& text, int& caret, bool digitsOnly, int step, const std::function<bool(char)>& shown) {
    const std::string allowed = Allowed(digitsOnly, shown);
    if (allowed.empty()) return;
    if (text.empty()) {
        // Index 1 passes over the leading space, so a new name starts at "A" if that is shown;
        // with nothing but the space left, index 0 is used.
        text.push_back(allowed[digitsOnly ? 0 : std::min<std::size_t>(1, allowed.size() - 1)]);
        caret = 0;
        return;
    }
    // Before the first character the caret turns that one.
    char& c = text[static_cast<std::size_t>(caret < 0 ? 0 : caret)];
    const auto at = allowed.find(c);
    const auto count = static_cast<int>(allowed.size());
    // A character outside the set counts as the first one.
    const int from = at == std::string::npos ? 0 : static_cast<int>(at);
    // Adding count keeps a negative remainder in range: from 0 by -1 among ten digits gives 9.
    c = allowed[static_cast<std::size_t>(((from + step) % count + count) % count)];
}

bool StartCharacter(std::string& text, int& caret, std::size_t maxLength, bool digitsOnly,
                    const std::function<bool(char)>& shown) {
    // An empty text with caret -1 passes this test too.
    if (caret != static_cast<int>(text.size()) - 1 || text.size() >= maxLength) return false;
    const std::string allowed = Allowed(digitsOnly, shown);
    if (allowed.empty()) return false;
    text.push_back(allowed[digitsOnly ? 0 : std::min<std::size_t>(1, allowed.size() - 1)]);
    ++caret;
    return true;
}

} // namespace z3
