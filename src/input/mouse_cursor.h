#pragma once
#include "gfx/hit_test.h"

namespace z3 {

class MouseDevice;
class ObjectLayer;

// The frame's pointer as the screens read it: the mouse position, or nowhere while the mouse
// steers. The shell copies it under inputLock once per frame.
FramePointer PointerForFrame(const MouseDevice& mouse);

// The cursor, three spinning layers of the picture "MOUSE" stacked at g_framePointer (out of sight
// while it is captured), the upper two glowing and pulsing. Built into a screen's CursorLayer;
// loads the picture when the banks do not have it yet.
void BuildMouseCursor(ObjectLayer& cursorLayer);

} // namespace z3
