#pragma once
#include "content/match_art.h"
#include "content/pack_output.h"
#include "content/picture.h"

#include <array>
#include <vector>

namespace z3::content {

// The sizes of the desktop icon, one PNG each ("ICON/zandrel3-SIZE.png"); the install puts them
// into the hicolor theme. The game itself never loads them.
inline constexpr std::array<int, 5> kAppIconSizes = {32, 48, 64, 128, 256};

// Two playfields' gem columns on a dark glowing tile, drawn for one size.
Picture AppIcon(int size);
void AddAppIcons(PackOutput& out, std::vector<SheetSample>& samples);

} // namespace z3::content
