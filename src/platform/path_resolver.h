#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace z3 {

// The game names its files Windows-style (".\TEXTE\Musique.ini") and never minds letter case;
// Linux file systems do. These helpers accept either slash and match every component of a path
// without regard to case, relative to the current directory unless the path is absolute.

// Forward slashes, no leading "./" components.
std::string NormaliseGamePath(std::string_view path);

// The existing file or folder the name refers to, or nullopt when nothing matches.
std::optional<std::filesystem::path> ResolveExisting(std::string_view path);

// For writing: every existing component is matched without regard to case, the rest is kept
// as written, so that a file is replaced where it already lives or created where it was asked for.
std::filesystem::path ResolveForWrite(std::string_view path);

// ASCII case-insensitive equality, the rule for file names and package entries.
bool EqualsNoCase(std::string_view a, std::string_view b);

} // namespace z3
