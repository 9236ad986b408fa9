// zandrel3-match: plays one match without a window and prints its result.
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "data/game_tables.h"
#include "match/runner/bonus_tour.h"
#include "match/runner/cpu_headless.h"
#include "match/runner/match_runner.h"
#include "match/runner/match_trace.h"
#include "match/scene/match_wiring.h"

namespace {

// The ranges quoted here are repeated as limits in main's ParseNumber calls and in their messages,
// so change them together.
constexpr const char* kUsage =
    "usage: zandrel3-match [--seed N] [--frames N] [--step MS] [--level 0-4] [--speed 0-9]\n"
    "                      [--all-bonus] [--take-bonus] [--level-limit] [--arena 0-19] [--char1 0-18] [--char2 0-18]\n"
    "                      [--script1 SCRIPT|@FILE] [--script2 SCRIPT|@FILE] [--trace FILE]\n"
    "                      [--cpu1] [--cpu2] [--matches N] [--bonus-tour N]\n"
    "                      [--local-seed N] [--local-draws N] [--data DIR] [--no-scene]\n"
    "Plays one match without a window, both boards fed by scripts, at a fixed frame step\n"
    "(default 16 ms), until the match is over or N frames (default 20000) have run.\n"
    "A script is a loop of presses L R P D and waits wN (N frames) or '.' (one frame).\n"
    "--take-bonus makes both boards take every bonus offered; the codes launched are listed.\n"
    "--cpu1/--cpu2 let the computer play that board with its character's ratings instead of a script.\n"
    "--matches N plays N matches with seeds S, S+1, ... (S from --seed) and prints the wins per side, the average\n"
    "match length and the share of bonuses launched per family.\n"
    "--bonus-tour N plays N matches taking every bonus with every column open, the characters turning over\n"
    "from match to match, and lists how often each code went off, the codes that never did and a hash of all\n"
    "the traces (frame limit 200000 unless --frames is given); with --cpu1 --cpu2 100 matches reach every code.\n"
    "A single match runs the match scene as the game does (camera, boards, banners), drawn on the null\n"
    "graphics backend. --no-scene leaves it out: faster, and the same trace for scripted boards, but a\n"
    "computer board then plays differently after the first camera shake, whose jitter draws from the\n"
    "computer's generator. --local-seed seeds that generator (default: the match seed); --local-draws N\n"
    "lets it make N draws first, as the game's screen set-up does for its looks. --data DIR reads\n"
    "the characters' head animations from the game's data, as the game does, so that the runner and the\n"
    "game play the same match from the same seeds and inputs.\n";

// Returns 2 so that main can report a bad command line and leave in one statement; failures after
// the options are accepted return 1 instead. A null problem prints the usage alone.
int Usage(const char* problem) {
    if (problem) std::fprintf(stderr, "zandrel3-match: %s\n", problem);
    std::fputs(kUsage, stderr);
    return 2;
}

// Accepts text only if the whole of it is a number in range: "12x" fails because parsing stops
// before the end, and empty or overflowing text fails through the error code. `out` keeps its old
// value on failure. Low, high and out must agree on T, so calls with plain int limits need an int
// target, and the others name the type.
template <typename T>
bool ParseNumber(std::string_view text, T low, T high, T& out) {
    T value{};
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc{} || r.ptr != text.data() + text.size() || value < low || value > high) return false;
    out = value;
    return true;
}

// Lets main reject an unknown option before it looks for a value. A new option with a value has to
// be added here as well as to the chain in main; in one place alone it still ends as an unknown
// option.
bool IsValuedOption(std::string_view a) {
    for (const char* o : {"--seed", "--frames", "--step", "--level", "--speed", "--arena", "--char1", "--char2",
                          "--script1", "--script2", "--matches", "--bonus-tour", "--trace", "--local-seed", "--local-draws", "--data"})
        if (a == o) return true;
    return false;
}

// Text after '@' is a file name whose whole content becomes the script; other text, including an
// empty argument, is the script itself. Syntax is not checked here but later, by ParseInputScript.
bool LoadScriptText(std::string_view arg, std::string& text) {
    if (arg.empty() || arg[0] != '@') {
        text = arg;
        return true;
    }
    std::ifstream in{std::string(arg.substr(1))};
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

} // namespace

// Reads all options first, then parses both scripts, then runs one of three modes: the bonus tour,
// a series of matches or a single match. The tour is tested first, so it wins if both counts are
// given. Options may come in any order because checks and set-up that combine them wait until the
// loop has ended.
int main(int argc, char** argv) {
    z3::MatchRunConfig config;
    // Default head animations stand in unless --data replaces them for a single match.
    config.setup.heads = {z3::DefaultHeadAnimations(), z3::DefaultHeadAnimations()};
    config.setup.characters = {0, 1};
    std::string scriptText[2] = {z3::kDefaultScripts[0], z3::kDefaultScripts[1]};
    const char* tracePath = nullptr;
    std::string tracePathText;
    int matches = 0;
    int tourMatches = 0;
    bool framesGiven = false;
    bool withScene = true;
    const char* dataDir = nullptr;

    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Moves `i` on to the value, so after a successful call argv[i] is the value and the
        // loop's own increment goes to the next option.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--all-bonus") {
            config.setup.settings.allBonusAtStart = true;
        } else if (a == "--take-bonus") {
            config.takeEveryBonus = {true, true};
        } else if (a == "--level-limit") {
            config.setup.settings.levelLimit = true;
        } else if (a == "--no-scene") {
            withScene = false;
        } else if (a == "--cpu1" || a == "--cpu2") {
            config.setup.computer[a == "--cpu1" ? 0 : 1] = true;
        } else if (!IsValuedOption(a)) {
            return Usage(("unknown option: " + std::string(a)).c_str());
        } else if (!value(v)) {
            return Usage((std::string(a) + " needs a value").c_str());
        } else if (a == "--seed") {
            if (!ParseNumber<std::uint32_t>(v, 0, UINT32_MAX, config.seed)) return Usage("--seed needs a number 0..4294967295");
        } else if (a == "--frames") {
            if (!ParseNumber<std::uint64_t>(v, 1, 100'000'000, config.maxFrames)) return Usage("--frames needs a number 1..100000000");
            // Remembered so that the tour can tell an explicit limit from the default one, even
            // when both are the same number.
            framesGiven = true;
        } else if (a == "--step") {
            if (!ParseNumber<std::uint32_t>(v, 0, 65535, config.stepMs)) return Usage("--step needs milliseconds 0..65535");
        } else if (a == "--level") {
            if (!ParseNumber(v, 0, 4, config.setup.settings.gameLevel)) return Usage("--level needs 0..4");
        } else if (a == "--speed") {
            if (!ParseNumber(v, 0, 9, config.setup.settings.startSpeed)) return Usage("--speed needs 0..9");
        } else if (a == "--arena") {
            if (!ParseNumber(v, 0, 19, config.setup.arena)) return Usage("--arena needs 0..19");
        } else if (a == "--char1" || a == "--char2") {
            if (!ParseNumber(v, 0, 18, config.setup.characters[a == "--char1" ? 0 : 1])) return Usage("--char1/--char2 need 0..18");
        } else if (a == "--script1" || a == "--script2") {
            if (!LoadScriptText(v, scriptText[a == "--script1" ? 0 : 1])) return Usage("cannot read the script file");
        } else if (a == "--matches") {
            if (!ParseNumber(v, 1, 100000, matches)) return Usage("--matches needs 1..100000");
        } else if (a == "--bonus-tour") {
            if (!ParseNumber(v, 1, 100000, tourMatches)) return Usage("--bonus-tour needs 1..100000");
        } else if (a == "--trace") {
            // Keeps the pointer into argv, which is null-terminated and lives as long as the
            // program.
            tracePath = argv[i];
        } else if (a == "--local-seed") {
            std::uint32_t local = 0;
            if (!ParseNumber<std::uint32_t>(v, 0, UINT32_MAX, local)) return Usage("--local-seed needs a number 0..4294967295");
            // Set only when the option is present; otherwise the config keeps its initial value,
            // and the usage text promises the match seed.
            config.localSeed = local;
        } else if (a == "--local-draws") {
            if (!ParseNumber<std::uint32_t>(v, 0, 1000, config.localDraws)) return Usage("--local-draws needs 0..1000");
        } else if (a == "--data") {
            dataDir = argv[i];
        } else {
            return Usage(("unknown option: " + std::string(a)).c_str());
        }
    }
    // With a step of 0 the frames add no time, so the frame limit is kept lower. The check stands
    // after the loop because --step and --frames may come in either order.
    if (config.stepMs == 0 && config.maxFrames > 1'000'000) return Usage("--step 0 needs --frames of at most 1000000");

    for (int b = 0; b < 2; ++b) {
        // Both scripts must parse, even for a board the computer plays. Boards are numbered from 1
        // in the message, as in the option names.
        z3::ScriptParse parsed = z3::ParseInputScript(scriptText[b]);
        if (!parsed.script) return Usage(("script " + std::to_string(b + 1) + ": " + parsed.error).c_str());
        config.scripts[static_cast<std::size_t>(b)] = std::move(*parsed.script);
    }

    // This mode and the next return before the data directory, scene switch and trace file are
    // dealt with, so --data, --no-scene and --trace act on a single match only.
    if (tourMatches > 0) {
        if (!framesGiven) config.maxFrames = 200000;
        const z3::BonusTourResult t = z3::RunBonusTour(config, 0, tourMatches);
        std::printf("matches: %d (unfinished %d)\n", t.matches, t.unfinished);
        std::printf("bonus codes launched:");
        // The index is the bonus code and slot 0 is left out. An entry such as 5*3 means that code
        // 5 was launched three times.
        for (std::size_t code = 1; code < t.launched.size(); ++code)
            if (t.launched[code]) std::printf(" %zu*%u", code, t.launched[code]);
        std::printf("\nbonus codes never launched:");
        for (int code : t.Missing()) std::printf(" %d", code);
        std::printf("\ntour trace hash: %016" PRIx64 "\n", t.CombinedTraceHash());
        return 0;
    }

    if (matches > 0) {
        const z3::TournamentResult t = z3::RunTournament(config, matches);
        std::printf("matches: %d (unfinished %d)\n", t.matches, t.unfinished);
        // Slot 0 counts matches without a winner; slots 1 and 2 are the players.
        std::printf("wins: player 1 %d, player 2 %d, nobody %d\n", t.wins[1], t.wins[2], t.wins[0]);
        std::printf("average length: %.1f s\n", t.AverageSeconds(config.stepMs));
        std::uint32_t launched = 0;
        for (std::uint32_t n : t.launchedPerFamily) launched += n;
        std::printf("bonuses launched: %u\n", launched);
        // Shares are taken from the total over all families: 3 of 12 prints 25.0 %. With nothing
        // launched each share prints as 0.0, which avoids dividing by zero.
        for (std::size_t f = 0; f < t.launchedPerFamily.size(); ++f)
            std::printf("family %zu: %.1f %%\n", f, launched ? 100.0 * t.launchedPerFamily[f] / launched : 0.0);
        return 0;
    }

    if (dataDir) {
        // The game works inside its data directory; the trace path was given from here.
        std::error_code ec;
        const std::filesystem::path here = std::filesystem::current_path();
        // Has to happen before the directory changes, or a relative path would point into the data
        // directory; an absolute path comes through unchanged. tracePathText owns the characters
        // that tracePath then points to, so it is declared at function level to outlast this
        // block.
        if (tracePath) tracePathText = (here / tracePath).string(), tracePath = tracePathText.c_str();
        std::filesystem::current_path(dataDir, ec);
        if (ec) {
            std::fprintf(stderr, "zandrel3-match: cannot enter the data directory %s\n", dataDir);
            return 1;
        }
        // Missing tables bring a warning, not an end to the run.
        if (!z3::LoadTextTables()) std::fprintf(stderr, "zandrel3-match: some tables of %s are missing\n", dataDir);
        // Done after all options are read, so the heads belong to the final characters even if
        // --char1 or --char2 came after --data.
        for (std::size_t b = 0; b < 2; ++b) config.setup.heads[b] = z3::HeadAnimationsFromTables(config.setup.characters[b]);
    }
    config.withScene = withScene;
    z3::MatchTrace trace;
    // A file is opened only on request, but the trace is attached to the run either way, because
    // the trace hash printed at the end comes from it.
    if (tracePath && !trace.Open(tracePath)) {
        std::fprintf(stderr, "zandrel3-match: cannot write the trace file %s\n", tracePath);
        return 1;
    }
    config.trace = &trace;
    const z3::MatchRunResult r = z3::RunMatch(config);
    // Closed before any result is printed, so a failed write ends with code 1 and no result on
    // standard output.
    if (!trace.Close()) {
        std::fprintf(stderr, "zandrel3-match: writing the trace file %s failed\n", tracePath);
        return 1;
    }

    std::printf("finished: %s\n", r.finished ? "yes" : "no");
    // Winner 0 means nobody won, for instance when the result is a match left unfinished; the
    // final score line is then left out as well.
    if (r.winner) std::printf("winner: player %d\n", r.winner);
    else std::printf("winner: none\n");
    std::printf("scores: %u %u\n", r.scores[0], r.scores[1]);
    std::printf("levels: %d %d\n", r.levels[0], r.levels[1]);
    if (r.winner) std::printf("final score: %u\n", r.winnerFinalScore);
    std::printf("frames: %" PRIu64 "\n", r.frames);
    std::printf("state hash: %016" PRIx64 "\n", r.stateHash);
    std::printf("trace hash: %016" PRIx64 "\n", trace.TraceHash());
    std::printf("bonus codes launched:");
    for (std::size_t code = 1; code < r.bonusLaunched.size(); ++code)
        if (r.bonusLaunched[code]) std::printf(" %zu*%u", code, r.bonusLaunched[code]);
    std::printf("\n");
    return 0;
}
