// zandrel3-content: builds the game's data pack from the hand-written sources in content/.
#include "content/generator.h"

#include <cstdio>
#include <cstring>
#include <string>

// Exit status is 2 for a bad or absent argument, 1 when generating or writing the pack fails, and
// 0 on success or for --help.
int main(int argc, char** argv) {
    z3::content::GeneratorOptions options;
    std::string outDir;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the argument after the option and moves the loop's own i past it, so a value is
        // not read as an option in turn. False when the option comes last.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        bool ok = true;
        if (arg == "--content") ok = value(options.contentDir);
        else if (arg == "--out") ok = value(outDir);
        else if (arg == "--contact-sheet") ok = value(options.contactSheetPath);
        else if (arg == "--help") {
            std::printf("usage: zandrel3-content --content DIR --out DIR [--contact-sheet FILE.png]\n");
            return 0;
        } else ok = false;
        if (!ok) {
            std::fprintf(stderr, "zandrel3-content: bad argument '%s' (see --help)\n", arg.c_str());
            return 2;
        }
    }
    if (options.contentDir.empty() || outDir.empty()) {
        std::fprintf(stderr, "zandrel3-content: --content and --out are required\n");
        return 2;
    }
    z3::content::PackOutput pack;
    std::string error;
    // The || stops at the first failure: WriteAll runs only once GeneratePack has succeeded, and
    // one error string serves both.
    if (!z3::content::GeneratePack(options, pack, error) || !pack.WriteAll(outDir, error)) {
        std::fprintf(stderr, "zandrel3-content: %s\n", error.c_str());
        return 1;
    }
    std::printf("zandrel3-content: %zu files\n", pack.files().size());
    return 0;
}
