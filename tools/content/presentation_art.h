#pragma once
#include "content/match_art.h"
#include "content/pack_output.h"

#include <vector>

namespace z3::content {

// The title scene's own pictures: the foreground of the Ring's rim ("TITLE-DECOR", shown as
// "DECOR") and the title with the socket the eye sits in ("TITLE-LOGO", shown as "DECOR-TITLE"),
// both 640 x 480 with transparency around them; and the versus screen's result panel
// ("VERSUS-PANEL", shown as "WOOD_RESULT") and frame ("VERSUS-FRAME", shown as "CADRE_DIALOG").
void AddPresentationPictures(PackOutput& out, std::vector<SheetSample>& samples);

} // namespace z3::content
