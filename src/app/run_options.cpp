/*
 * Finds the directories the run works with. Each search goes from the most explicit source to the
 * most general: the command line, then the environment, then fixed places. A data directory must
 * exist to be chosen, while the user directory is returned without a check.
 */
#include "app/run_options.h"

#include <cstdlib>
#include <system_error>

namespace z3 {

namespace fs = std::filesystem;

RunOptions g_run;

fs::path AbsoluteFromStart(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    return ec ? fs::path(path) : p.lexically_normal();
}

namespace {
const char* Env(const char* name) {
    const char* v = std::getenv(name);
    // A variable set to nothing counts as unset, so the search moves on.
    return (v && *v) ? v : nullptr;
}
bool IsDir(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}
} // namespace

std::optional<fs::path> FindDataDir(const CommandLine& cl, const fs::path& exeDir, std::string& why) {
    // An explicit choice that fails ends the search, so a mistyped path is reported and not hidden
    // by data found elsewhere.
    if (cl.dataDir) {
        fs::path p = AbsoluteFromStart(*cl.dataDir);
        if (IsDir(p)) return p;
        why = "the data directory '" + p.string() + "' does not exist";
        return std::nullopt;
    }
    if (const char* env = Env("ZANDREL3_DATA")) {
        fs::path p = AbsoluteFromStart(env);
        if (IsDir(p)) return p;
        why = "ZANDREL3_DATA names '" + p.string() + "', which does not exist";
        return std::nullopt;
    }
    // For an executable in /opt/z/bin this gives /opt/z/share/zandrel3.
    fs::path installed = (exeDir / ".." / "share" / "zandrel3").lexically_normal();
    if (IsDir(installed)) return installed;
#ifdef ZANDREL3_BUILD_DATA_DIR
    fs::path built(ZANDREL3_BUILD_DATA_DIR);
    if (IsDir(built)) return built;
#endif
    why = "no game data found (tried " + installed.string() +
#ifdef ZANDREL3_BUILD_DATA_DIR
          " and " ZANDREL3_BUILD_DATA_DIR
#endif
          "); build the content pack or use --data DIR";
    return std::nullopt;
}

fs::path FindUserDir(const CommandLine& cl) {
    if (cl.userDir) return AbsoluteFromStart(*cl.userDir);
    if (const char* xdg = Env("XDG_DATA_HOME")) return fs::path(xdg) / "zandrel3";
    if (const char* home = Env("HOME")) return fs::path(home) / ".local" / "share" / "zandrel3";
    return AbsoluteFromStart(".zandrel3");
}

} // namespace z3
