#pragma once
#include "content/pack_output.h"

#include <string_view>

namespace z3::content {

// The sharper pictures of a window at least twice the 640 x 480 screen live beside the others
// under this folder, at the same path: "X2/TEXTURE/MENU/FOND.JPG" is "TEXTURE/MENU/FOND.JPG" with
// twice the texels each way. The game takes one where the window is that large and the picture
// fits its textures, and the ordinary picture everywhere else.
inline constexpr std::string_view kDetailFolder = "X2/";

// Whether the picture file at `path` is made at twice the detail as well. Pictures drawn by Cairo
// alone come out right at any detail; the list names those that are, and that the game can use at
// twice the size (pictures cut into tiles, and frames small enough for a texture).
bool MadeInDetail(std::string_view path);

// Adds to `out`, under kDetailFolder, each picture of `fine` (the same pictures drawn again at
// detail 2) that is on the list, exists in `out`, and has exactly twice its texels each way.
// Returns how many were added.
int AddDetailedPictures(const PackOutput& fine, PackOutput& out);

} // namespace z3::content
