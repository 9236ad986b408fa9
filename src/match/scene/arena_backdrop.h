#pragma once
#include <vector>

namespace z3 {

class ObjectLayer;
class ScreenObject;

// The arena seen through the scene camera: its painted background, its near decoration, and the
// intro decoration behind the camera's start, which the camera looks at before it turns round.
// The background goes to the back of `still`, the moving pictures (the sky of the flight, the near
// decoration, the intro) to the back of `moving`, which is drawn after it.
//
// While the camera flies, `sky` stands in for the background: the same picture, mirrored copy
// beside copy so that no edge shows, drawn over the whole screen where the camera's turn and
// distance would show the background. It covers every frame of the flight, behind as well as in
// front, and on arrival it lies exactly where the background shows, so the scene swaps the two
// without a visible change.
struct ArenaBackdrop {
    std::vector<ScreenObject*> intro;        // the intro decoration
    std::vector<ScreenObject*> background;   // hidden while the sky stands in for it
    ScreenObject* sky = nullptr;
};
ArenaBackdrop AddArenaBackdrop(ObjectLayer& still, ObjectLayer& moving);

} // namespace z3
