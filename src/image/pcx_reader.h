#pragma once
#include "image/image.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace z3 {

// 8-bit PCX pictures as the game uses them: one plane whose raw values are grey or alpha levels
// (the palette is never read). Rows are run-length decoded to exactly the picture's width; a run
// that crosses a row's end is cut there and is taken to cover the row's padding, while a row that
// ends exactly is followed by (bytes per line - width) raw padding bytes.
std::optional<Image> LoadPcx(std::string_view path);
std::optional<Image> DecodePcx(std::span<const std::uint8_t> bytes);

} // namespace z3
