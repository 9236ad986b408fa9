#pragma once
#include "content/match_art.h"

#include <cstdint>
#include <vector>

namespace z3::content {

// Every sample on one dark sheet, in rows, each under its label; wide samples are scaled down to
// fit the sheet's width. Returns the PNG file.
std::vector<std::uint8_t> BuildContactSheet(const std::vector<SheetSample>& samples);

} // namespace z3::content
