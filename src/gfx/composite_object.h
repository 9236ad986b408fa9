#pragma once
#include "gfx/object_layer.h"
#include "gfx/screen_object.h"

namespace z3 {

// A panel made of several objects: children behind it, its own image, children in front. The
// children follow their parents and are updated after the panel's own behaviour.
class CompositeObject : public ScreenObject {
public:
    void Update() override;
    void Draw() override;

    ObjectLayer backLayer;
    ObjectLayer frontLayer;
    bool purgeChildren = false; // delete finished children after every update
};

} // namespace z3
