#pragma once
// Screen texts of the options pages and the overlays (exit menu, info panel, display check): one
// call gives a text object its font, its own mesh and its scale.
#include <cstdint>
#include <string>

#include "gfx/text_object.h"

namespace z3 {

// Drawn in screen pixels in `font`, on a mesh named meshPrefix + number (the number is the
// caller's, "%s%u", so that names like "GAME-INFO-TEXT3" stay as the screens give them), scaled
// scaleX by scaleY percent, centred vertically on its position.
void SetUpScreenText(TextObject& text, const char* font, const char* meshPrefix, unsigned number, std::int32_t scaleX,
                     std::int32_t scaleY);

} // namespace z3
