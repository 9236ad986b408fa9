#pragma once
#include <vector>

namespace z3 {

class ObjectLayer;
class ScreenObject;

// The arena seen through the scene camera: its far decoration, its painted background, its near
// decoration, and the intro decoration behind the camera's start, which the camera looks at
// before it turns round. The still pictures (the far sky, the background) go to the back of
// `still`, the moving ones (the near decoration, the intro) to the back of `moving`, which is
// drawn after it; those only the camera's flight shows are returned, so that the scene can drop
// them when the camera has arrived.
struct ArenaBackdrop {
    std::vector<ScreenObject*> intro;   // the intro decoration
    std::vector<ScreenObject*> far;     // the far sky around the background
};
ArenaBackdrop AddArenaBackdrop(ObjectLayer& still, ObjectLayer& moving);

} // namespace z3
