#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace z3 {

enum class AudioChoice { Default, None, Sdl, WavFile };
// --video: a window (the default), SDL's offscreen driver with a real OpenGL context on the CPU, or
// no drawing at all (the null backend: every state, timer, sound and trace line, no pixels).
enum class VideoChoice { Window, Offscreen, None };

// Everything the command line can ask for. Unset optionals mean "the usual".
struct CommandLine {
    bool showDisplayDialog = false;   // "-options", exactly
    std::optional<std::uint32_t> windowedScale; // --windowed[=SCALE]
    std::optional<std::string> dataDir;
    std::optional<std::string> userDir;
    VideoChoice video = VideoChoice::Window;
    AudioChoice audio = AudioChoice::Default;
    std::string audioWavFile;
    std::optional<std::uint32_t> frames;
    std::optional<std::uint32_t> fixedStepMs;
    std::optional<std::string> recordFile;
    std::optional<std::string> replayFile;
    std::optional<std::string> traceFile;
    std::optional<std::string> watchFile;   // --watch REPLAYFILE
    bool lobbyHost = false;
    std::uint16_t lobbyHostPort = 0;  // --lobby-host=PORT; 0: the game's default port
    std::optional<std::string> lobbyJoin;
    bool help = false;
    bool version = false;
};

struct ParseResult {
    std::optional<CommandLine> options; // nullopt: the arguments were wrong
    std::string error;                  // what was wrong, for the usage message
};

ParseResult ParseCommandLine(const std::vector<std::string_view>& args);

std::string UsageText();
std::string VersionText();

} // namespace z3
