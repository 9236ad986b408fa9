#include "gfx/screen_layers.h"

namespace z3 {

ScreenLayers g_layers;

} // namespace z3
