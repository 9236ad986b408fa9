#pragma once
#include "app/command_line.h"

#include <filesystem>
#include <optional>
#include <string>

namespace z3 {

// How this run was asked to behave: the command line with every path made absolute (the program
// changes its working directory to the data directory at start).
struct RunOptions {
    CommandLine cl;
    std::filesystem::path dataDir;   // empty when none was found
    std::filesystem::path userDir;
};

extern RunOptions g_run;

// Absolute form of a path given on the command line, taken against the starting directory.
std::filesystem::path AbsoluteFromStart(const std::string& path);

// The data directory: --data, else $ZANDREL3_DATA, else ../share/zandrel3 beside the executable,
// else the content pack of the build. nullopt when an explicit choice does not exist or nothing does;
// `why` then says what was tried.
std::optional<std::filesystem::path> FindDataDir(const CommandLine& cl, const std::filesystem::path& exeDir,
                                                 std::string& why);

// --user-dir, else $XDG_DATA_HOME/zandrel3, else ~/.local/share/zandrel3.
std::filesystem::path FindUserDir(const CommandLine& cl);

} // namespace z3
