#pragma once
#include "input/board_keys.h"
#include "input/key_bindings.h"

namespace z3 {

class InputSystem;

// Once, when the devices are up: every record reset, Escape, the mouse edges and the first two
// joystick buttons latched; mouse buttons and wheel stay level.
void ResetInputAtStart(InputSystem& input);
// At each screen's start: as at start, with F1..F7, F9 and F10 latched too.
void ResetInputForScreen(InputSystem& input);
// At a match's start: the screen reset plus F8, the boards' keys and PAUSE latched, and the
// players' auto-repeat on their moving keys.
void ResetInputForMatch(InputSystem& input, const KeyBindings& bindings, const BoardInput& board1,
                        const BoardInput& board2);

} // namespace z3
