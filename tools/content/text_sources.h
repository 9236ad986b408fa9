#pragma once
#include "content/pack_output.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace z3::content {

// Reads a whole source file; nullopt when it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadSource(const std::string& path);

// Copies every table of content/TEXTE/ into TEXTE/ as it stands: the tables are written by hand
// in the game's own format, so the pack carries them byte for byte.
bool AddTextTables(const std::string& contentDir, PackOutput& out, std::string& error);

} // namespace z3::content
