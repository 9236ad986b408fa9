#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace z3::content {

// Runs an installed program with fixed arguments and no shell: `input` goes to its standard input,
// its standard output comes back in `output`. False with a message (what the program wrote to
// standard error, or why it could not run) unless it ran and exited with status 0.
bool RunProgram(const std::string& program, const std::vector<std::string>& arguments, const std::vector<std::uint8_t>& input,
                std::vector<std::uint8_t>& output, std::string& error);

} // namespace z3::content
