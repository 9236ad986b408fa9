/*
 * Puts the key records into a known state, then chooses which codes are latched and which repeat.
 * The entry points share ResetWithLatches; the match version adds the board keys, PAUSE and the
 * players' repeat on top. That shared reset has to run first, since it wipes latches and repeat
 * settings alike.
 */
#include "input/input_reset.h"

#include "input/input_system.h"
#include "input/pad_menu.h"

namespace z3 {

namespace {

void ResetWithLatches(InputSystem& input, bool functionKeys) {
    input.ResetAll();
    g_padMenu.Reset();
    // ResetAll keeps the latched flags, so those left from the last screen or match are cleared
    // here.
    for (std::size_t code = 0; code < kKeyCodeCount; ++code) input.SetLatched(static_cast<KeyCode>(code), false);
    input.SetLatched(keys::Escape, true);
    if (functionKeys) {
        for (KeyCode code = keys::F1; code <= keys::F7; ++code) input.SetLatched(code, true);
        input.SetLatched(keys::F9, true);
        input.SetLatched(keys::F10, true);
    }
    for (KeyCode code = keys::MouseUp; code <= keys::MouseRight; ++code) input.SetLatched(code, true);
    input.SetLatched(keys::JoyB1, true);
    input.SetLatched(keys::JoyB1 + 1, true);
}

void LatchBoard(InputSystem& input, const BoardInput& board) {
    for (const BoardKeySet* set : {&board.source, &board.action}) {
        for (KeyCode code : {set->left, set->right, set->permute, set->down}) input.SetLatched(code, true);
    }
}

} // namespace

void ResetInputAtStart(InputSystem& input) { ResetWithLatches(input, false); }

void ResetInputForScreen(InputSystem& input) { ResetWithLatches(input, true); }

void ResetInputForMatch(InputSystem& input, const KeyBindings& bindings, const BoardInput& board1,
                        const BoardInput& board2) {
    ResetWithLatches(input, true);
    input.SetLatched(keys::F8, true);
    LatchBoard(input, board1);
    LatchBoard(input, board2);
    input.SetLatched(bindings.pause, true);
    for (const PlayerKeys& player : bindings.players) {
        for (KeyCode code : {player.left, player.right, player.permute}) {
            input.SetRepeat(code, player.delayMs, player.delayMs);
        }
    }
    // Runs after both players' moving keys, so a code bound to moving and to dropping ends up
    // without repeat.
    for (const PlayerKeys& player : bindings.players) input.SetRepeat(player.down, 0, 0);
}

} // namespace z3
