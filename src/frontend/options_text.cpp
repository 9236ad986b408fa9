/*
 * Prepares a screen-space text object with its font, a mesh of its own and separate width and
 * height scales.
 */
#include "frontend/options_text.h"

#include <cstdio>

#include "gfx/text_mesh.h"

namespace z3 {

void SetUpScreenText(TextObject& text, const char* font, const char* meshPrefix, unsigned number, std::int32_t scaleX,
                     std::int32_t scaleY) {
    // Holds 47 characters; snprintf cuts a longer name, and with it the number that tells two
    // meshes apart.
    char meshName[48];
    std::snprintf(meshName, sizeof meshName, "%s%u", meshPrefix, number);
    text.screenSpace = true;
    text.SetFont(font);
    text.SetMeshName(meshName);
    CreateTextMesh(meshName, font);
    text.centreY = true;
    text.separateScale = true;
    text.scale.Set(scaleX);
    text.scaleY.Set(scaleY);
}

} // namespace z3
