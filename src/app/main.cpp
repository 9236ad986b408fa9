// The entry point: command line, data and user directories, the single-instance guard, then the
// App's window and message pump.
#include "app/app.h"
#include "app/command_line.h"
#include "app/game_trace.h"
#include "app/replay_states.h"
#include "app/run_options.h"
#include "core/frame_clock.h"
#include "input/input_recorder.h"
#include "net/net_flow.h"
#include "platform/instance_lock.h"
#include "platform/message_box.h"
#include "platform/termination_signal.h"

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

std::filesystem::path ExecutableDir(const char* argv0) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) self = std::filesystem::absolute(argv0, ec);
    return self.parent_path();
}

} // namespace

int main(int argc, char** argv) {
    using namespace z3;
    std::vector<std::string_view> args(argv + 1, argv + argc);
    ParseResult parsed = ParseCommandLine(args);
    if (!parsed.options) {
        std::fprintf(stderr, "zandrel3: %s\n\n%s", parsed.error.c_str(), UsageText().c_str());
        return 2;
    }
    const CommandLine& cl = *parsed.options;
    if (cl.help) { std::fputs(UsageText().c_str(), stdout); return 0; }
    if (cl.version) { std::fputs(VersionText().c_str(), stdout); return 0; }

    g_run.cl = cl;
    g_run.userDir = FindUserDir(cl);
    // Paths from the command line are taken against the starting directory, before the program
    // moves into its data directory.
    for (auto* path : {&g_run.cl.recordFile, &g_run.cl.replayFile, &g_run.cl.traceFile, &g_run.cl.watchFile}) {
        if (*path) *path = AbsoluteFromStart(**path).string();
    }
    if (g_run.cl.audio == AudioChoice::WavFile) g_run.cl.audioWavFile = AbsoluteFromStart(g_run.cl.audioWavFile).string();
    if (cl.video != VideoChoice::Window) SetMessageBoxesHeadless(true);

    // Opened before the working directory changes; a recording that cannot be read is a wrong
    // argument like any other.
    if (g_run.cl.recordFile || g_run.cl.replayFile) {
        RecordingResult r = g_run.cl.recordFile ? g_inputRecorder.StartRecording(*g_run.cl.recordFile)
                                                : g_inputRecorder.StartReplay(*g_run.cl.replayFile);
        if (!r.ok) {
            std::fprintf(stderr, "zandrel3: %s\n", r.message.c_str());
            return 2;
        }
    }

    // A replay that cannot be played is refused before a window opens: nothing is played.
    if (g_run.cl.watchFile) {
        std::string error;
        if (!WatchFile(*g_run.cl.watchFile, WatchReturn::TitleMenu, error)) {
            std::fprintf(stderr, "zandrel3: %s: %s\n", g_run.cl.watchFile->c_str(), error.c_str());
            return 2;
        }
    }

    if ((cl.lobbyHost || cl.lobbyJoin) && !NetConfigureLobbyLaunch(cl.lobbyHost, cl.lobbyHostPort, cl.lobbyJoin.value_or(""))) {
        std::fprintf(stderr, "zandrel3: --lobby-join takes ADDRESS[:PORT]\n\n%s", UsageText().c_str());
        return 2;
    }
    if (g_run.cl.traceFile && !g_trace.Open(*g_run.cl.traceFile)) {
        std::fprintf(stderr, "zandrel3: cannot write the trace file %s\n", g_run.cl.traceFile->c_str());
        return 2;
    }

    std::string why;
    if (auto dataDir = FindDataDir(cl, ExecutableDir(argv[0]), why)) {
        g_run.dataDir = *dataDir;
        std::error_code ec;
        std::filesystem::current_path(*dataDir, ec);
        if (ec) {
            std::fprintf(stderr, "zandrel3: cannot enter the data directory %s: %s\n", dataDir->c_str(), ec.message().c_str());
            return 1;
        }
    } else if (cl.dataDir) {
        std::fprintf(stderr, "zandrel3: %s\n\n%s", why.c_str(), UsageText().c_str());
        return 2;
    } else {
        std::fprintf(stderr, "zandrel3: %s\n", why.c_str());
        return 1;
    }

    InstallTerminationHandler();
    if (AcquireInstanceLock("Zandrel_3_Mutex") == InstanceLockResult::HeldByAnother) {
        ShowMessageBox(kAlreadyRunningCaption, kAlreadyRunningText, MessageIcon::Warning);
        return 0;
    }

    g_clock.fixedStep = cl.fixedStepMs.value_or(0);
    g_app.showDisplayDialog = cl.showDisplayDialog;
    g_app.windowed = cl.windowedScale.has_value();
    if (g_app.windowed) g_app.showDisplayDialog = false;

    int result = 0;
    {
        App app;
        // A cancelled dialog is the player's choice (0); a failure that was shown is not.
        result = app.CreateMainWindow() ? app.RunMessageLoop() : 0;
        if (g_app.startupFailed) result = 1;
    }
    QuitVideo();
    return result;
}
