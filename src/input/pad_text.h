#pragma once
// A pad in a text field (the lobby's fields, the high-score name): it has no letters, so it turns
// them: up and down step the character before the caret through what the field takes, left and
// right move the caret (right at the end of the text starts a new character), A is RETURN and B
// is ESCAPE. The presses reach the field through the text-entry queue like keys do.
#include <cstddef>
#include <functional>
#include <string>

#include "input/key_code.h"

namespace z3 {

enum class PadTextAction { None, Commit, Cancel, CaretLeft, CaretRight, NextCharacter, PreviousCharacter };

// What a press of either pad does in a text field; None for every other code.
PadTextAction PadTextActionOf(KeyCode code);

// Steps the character before the caret by `step` through the characters the field takes (digits
// only, or a space, the capitals, the digits and a few signs), skipping those `shown` refuses; an
// empty text gets its first character. caret: -1 before the first character, i after character i.
void TurnCharacter(std::string& text, int& caret, bool digitsOnly, int step, const std::function<bool(char)>& shown);

// Right at the end of the text: a new character (the first the field takes) when there is room.
// False when the caret only has to move.
bool StartCharacter(std::string& text, int& caret, std::size_t maxLength, bool digitsOnly,
                    const std::function<bool(char)>& shown);

} // namespace z3
