#pragma once
#include <vector>

namespace z3 {

class ObjectLayer;
class ScreenObject;

// The arena seen through the scene camera: its far decoration, its painted background, its near
// decoration, and the intro decoration behind the camera's start, which the camera looks at
// before it turns round. Objects go to the back of `layer`; those only the camera's flight shows
// are returned, so that the scene can drop them when the camera has arrived.
struct ArenaBackdrop {
    std::vector<ScreenObject*> intro;   // the intro decoration
    std::vector<ScreenObject*> far;     // the far sky around the background
};
ArenaBackdrop AddArenaBackdrop(ObjectLayer& layer);

} // namespace z3
