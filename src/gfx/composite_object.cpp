/*
 * Updates and draws a panel with its two child layers, purging last so that children finished in
 * this update go at once.
 */
#include "gfx/composite_object.h"

namespace z3 {

void CompositeObject::Update() {
    ScreenObject::Update();
    for (ObjectLayer* layer : {&backLayer, &frontLayer}) {
        layer->FollowParents();
        layer->Update();
    }
    if (purgeChildren) {
        backLayer.PurgeFinished();
        frontLayer.PurgeFinished();
    }
}

void CompositeObject::Draw() {
    // Hiding the panel hides its children too, but Update still runs them.
    if (!visible) return;
    backLayer.Draw();
    ScreenObject::Draw();
    frontLayer.Draw();
}

} // namespace z3
