#pragma once
#include <memory>

#include "gfx/object_layer.h"

namespace z3 {

// The layers every screen draws into. The first three live for the whole run; the others are made
// by a screen's build step and deleted by its teardown (null in between).
struct ScreenLayers {
    ObjectLayer main;     // backgrounds, buttons, boards, characters
    ObjectLayer menu;     // the title menu's current page
    ObjectLayer overlay;  // over the scene: match banners, story and credits text
    std::unique_ptr<ObjectLayer> infoPanel;
    std::unique_ptr<ObjectLayer> pauseMenu;
    std::unique_ptr<ObjectLayer> cursor;
    std::unique_ptr<ObjectLayer> transition;
    std::unique_ptr<ObjectLayer> camera;
};

extern ScreenLayers g_layers;

// A per-screen layer, made when missing.
inline ObjectLayer& EnsureLayer(std::unique_ptr<ObjectLayer>& layer) {
    if (!layer) layer = std::make_unique<ObjectLayer>();
    return *layer;
}

} // namespace z3
