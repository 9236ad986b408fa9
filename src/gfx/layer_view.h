#pragma once
#include "gfx/object_layer.h"
#include "gfx/screen_object.h"

namespace z3 {

// Updates and draws a layer owned elsewhere, as one object of another layer (a board's own layer
// inside the scene). It has no behaviour and no image of its own.
class LayerView : public ScreenObject {
public:
    void Update() override;
    void Draw() override;

    ObjectLayer* layer = nullptr; // not owned
};

} // namespace z3
