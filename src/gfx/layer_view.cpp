/*
 * Passes calls on to a borrowed layer, if set; hiding stops drawing, not updates.
 */
#include "gfx/layer_view.h"

namespace z3 {

void LayerView::Update() {
    if (layer) layer->Update();
}

void LayerView::Draw() {
    if (visible && layer) layer->Draw();
}

} // namespace z3
