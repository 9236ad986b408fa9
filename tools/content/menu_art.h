#pragma once
#include "content/match_art.h"
#include "content/pack_output.h"

#include <vector>

namespace z3::content {

// The pictures of the title menu, the player selection and the GO button: the menu frame, the
// RETURN and EXIT button, the selection buttons, plates, marks, the GO button with its glow and the
// pointer. Runs after the scene and match pictures and replaces their first drafts of these names.
void AddMenuPictures(PackOutput& out, std::vector<SheetSample>& samples);

} // namespace z3::content
