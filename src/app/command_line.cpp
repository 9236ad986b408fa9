/*
 * Turns the arguments into a CommandLine, or into an error text with no options. Each argument is
 * matched whole or split at its first '=', its value is checked and stored, and the first bad one
 * ends the parse. Conflicts between options are tested only after the loop, so their order on the
 * line does not matter. Nothing here acts on the choices; the usage and version texts are returned
 * for the caller to show.
 */
#include "app/command_line.h"

#include <charconv>

namespace z3 {

namespace {

// The whole text must be decimal digits: from_chars takes no sign or space for an unsigned value,
// and the end test refuses trailing characters, so "12x" fails although 12 was read. Empty text
// and values beyond 32 bits set ec. Both bounds are inclusive.
std::optional<std::uint32_t> ParseCount(std::string_view text, std::uint32_t min, std::uint32_t max) {
    std::uint32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) return std::nullopt;
    return value;
}

// Splits "--name=value"; the value may also be the next argument for options that need one.
struct Option {
    std::string_view name;
    // Unset without an '=', but set and empty for "--data=", so that form is refused instead of
    // taking the next argument.
    std::optional<std::string_view> inlineValue;
};

// Only the first '=' splits: "--record=a=b" gives the name "--record" and the value "a=b". Both
// are views into the argument's text.
Option SplitOption(std::string_view arg) {
    auto eq = arg.find('=');
    if (eq == std::string_view::npos) return {arg, std::nullopt};
    return {arg.substr(0, eq), arg.substr(eq + 1)};
}

} // namespace

ParseResult ParseCommandLine(const std::vector<std::string_view>& args) {
    CommandLine cl;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // The dialog switch is compared whole and case-sensitively, as it always was.
        if (arg == "-options") { cl.showDisplayDialog = true; continue; }

        Option opt = SplitOption(arg);
        // Advances i when it takes the next argument, so the loop does not parse that one again;
        // call it once per option. The next argument is taken whatever it looks like: "--data
        // --windowed" makes "--windowed" the folder.
        auto value = [&]() -> std::optional<std::string_view> {
            if (opt.inlineValue) return opt.inlineValue;
            if (i + 1 < args.size()) return args[++i];
            return std::nullopt;
        };
        auto fail = [&](std::string why) { return ParseResult{std::nullopt, std::move(why)}; };

        if (opt.name == "--windowed") {
            // The bare switch does not take the next argument: in "--windowed 3" the 3 is parsed
            // on its own and refused as unknown.
            if (!opt.inlineValue) { cl.windowedScale = 2; continue; }
            cl.windowedScale = ParseCount(*opt.inlineValue, 1, 8);
            if (!cl.windowedScale) return fail("--windowed takes a scale from 1 to 8");
        } else if (opt.name == "--data" || opt.name == "--user-dir" || opt.name == "--record" ||
                   opt.name == "--replay" || opt.name == "--trace" || opt.name == "--lobby-join" ||
                   opt.name == "--watch") {
            auto v = value();
            if (!v || v->empty()) return fail(std::string(opt.name) + " needs a value");
            std::string s(*v);
            if (opt.name == "--data") cl.dataDir = s;
            else if (opt.name == "--user-dir") cl.userDir = s;
            else if (opt.name == "--record") cl.recordFile = s;
            else if (opt.name == "--replay") cl.replayFile = s;
            else if (opt.name == "--trace") cl.traceFile = s;
            else if (opt.name == "--watch") cl.watchFile = s;
            else cl.lobbyJoin = s;
        } else if (opt.name == "--video") {
            auto v = value();
            if (v && *v == "offscreen") cl.video = VideoChoice::Offscreen;
            else if (v && *v == "none") cl.video = VideoChoice::None;
            else return fail("--video takes offscreen or none");
        } else if (opt.name == "--audio") {
            auto v = value();
            if (!v) return fail("--audio needs a value");
            if (*v == "none") cl.audio = AudioChoice::None;
            else if (*v == "sdl") cl.audio = AudioChoice::Sdl;
            else if (v->substr(0, 4) == "wav:" && v->size() > 4) {
                // "wav:out.wav" stores out.wav; "wav:" alone fails the length test and is refused.
                cl.audio = AudioChoice::WavFile;
                cl.audioWavFile = std::string(v->substr(4));
            } else return fail("--audio takes none, sdl or wav:FILE");
        } else if (opt.name == "--frames" || opt.name == "--fixed-step") {
            auto v = value();
            // Zero is refused for both options, and a missing value fails the same way as a bad
            // number.
            auto n = v ? ParseCount(*v, 1, opt.name == "--frames" ? 100000000u : 65535u) : std::nullopt;
            if (!n) return fail(std::string(opt.name) + " takes a positive whole number");
            (opt.name == "--frames" ? cl.frames : cl.fixedStepMs) = n;
        } else if (opt.name == "--lobby-host") {
            cl.lobbyHost = true;
            if (opt.inlineValue) {
                // The port is accepted only after '='. Port 0 is refused, which keeps 0 free to
                // mean the default, and the upper bound makes the cast to 16 bits lossless.
                auto port = ParseCount(*opt.inlineValue, 1, 65535);
                if (!port) return fail("--lobby-host takes a port from 1 to 65535");
                cl.lobbyHostPort = static_cast<std::uint16_t>(*port);
            }
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on, so a bad argument after --help still gives an error.
            cl.help = true;
        } else if (arg == "--version") {
            cl.version = true;
        } else {
            return fail("unknown argument '" + std::string(arg) + "'");
        }
    }
    if (cl.recordFile && cl.replayFile) return {std::nullopt, "--record and --replay cannot be used together"};
    if (cl.lobbyHost && cl.lobbyJoin) return {std::nullopt, "--lobby-host and --lobby-join cannot be used together"};
    return {cl, {}};
}

// Nothing ties this text to the parser: a changed option or default, such as the scale of 2, must
// be changed here too.
std::string UsageText() {
    return "usage: zandrel3 [-options] [--windowed[=SCALE]] [--data DIR] [--user-dir DIR]\n"
           "                [--video offscreen|none] [--audio none|sdl|wav:FILE]\n"
           "                [--frames N] [--fixed-step MS] [--record FILE] [--replay FILE] [--trace FILE]\n"
           "                [--watch REPLAYFILE]\n"
           "                [--lobby-host[=PORT] | --lobby-join ADDRESS[:PORT]] [--help] [--version]\n"
           "\n"
           "  -options            choose the display mode before the game starts\n"
           "  --windowed[=SCALE]  play in a window of 640x480 times SCALE (default 2)\n"
           "  --data DIR          read the game data from DIR\n"
           "  --user-dir DIR      keep settings, high scores and screenshots in DIR\n"
           "  --video offscreen   render without a display\n"
           "  --video none        draw nothing: every screen, sound and trace line, no pixels\n"
           "  --audio ...         no sound, SDL audio, or the mixed sound written to a WAV file\n"
           "  --frames N          run N frames, then shut down in order\n"
           "  --fixed-step MS     every frame lasts MS milliseconds, no frame limiter\n"
           "  --record FILE       record every input event to FILE\n"
           "  --replay FILE       play the input events of FILE instead of the devices\n"
           "  --trace FILE        write a state hash of every match frame to FILE\n"
           "  --watch REPLAYFILE  play a kept match again, then go on to the title menu\n"
           "  --lobby-host[=PORT] start as the host of a network game\n"
           "  --lobby-join ADDR   start by joining the network game at ADDR[:PORT]\n";
}

std::string VersionText() { return "Zandrel3 v1.0\n"; }

} // namespace z3
