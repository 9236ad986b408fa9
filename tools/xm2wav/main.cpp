// zandrel3-xm2wav IN.xm OUT.wav [--seconds N]
// Renders a module as the game plays it (16-bit stereo, 44 100 Hz) into a wave file. The song
// loops forever in the game, so the render stops after N seconds (30 by default) or where the song
// pauses itself.
#include "data/memory_file.h"
#include "sound/audio_error.h"
#include "sound/audio_output.h"
#include "sound/module_player.h"
#include "sound/music_module.h"
#include "sound/sound_system.h"
#include "sound/wave_file_driver.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr std::uint16_t kRate = 44100;
// Two channels of two bytes each. This has to agree with the format flags in the audio request,
// because updateAudio is given bytes while the loop counts frames.
constexpr std::size_t kFrameBytes = 4;
// 4410 frames, a tenth of a second. It also sets how often the render loop looks for a pause.
constexpr std::size_t kBlockFrames = kRate / 10;

int Usage() {
    std::fprintf(stderr, "usage: zandrel3-xm2wav IN.xm OUT.wav [--seconds N]\n"
                         "  renders the module through the game's player and mixer (N: 1..3600, default 30)\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    using namespace z3;
    if (argc != 3 && argc != 5) return Usage();
    unsigned seconds = 30;
    if (argc == 5) {
        const char* text = argv[4];
        // The whole argument must be a number: "30s" parses as 30 but leaves end on the 's', so it
        // is refused. A minus sign or an overflowing value comes back as an error.
        auto [end, error] = std::from_chars(text, text + std::strlen(text), seconds);
        if (std::strcmp(argv[3], "--seconds") != 0 || error != std::errc() || *end != '\0' || seconds < 1 || seconds > 3600)
            return Usage();
    }
    const std::string in = argv[1];
    const std::string out = argv[2];

    MemoryFile file;
    if (!file.OpenLoose(in)) {
        std::fprintf(stderr, "zandrel3-xm2wav: cannot read %s\n", in.c_str());
        return 1;
    }
    std::unique_ptr<MusicModule> module;
    if (int code = loadModule(file, module)) {
        std::fprintf(stderr, "zandrel3-xm2wav: %s: %s\n", in.c_str(), errorText(code));
        return 1;
    }
    setGameChannelPanning(*module);

    registerDrivers();
    setWaveOutputPath(out);
    AudioDeviceRequest request{kWaveFileDevice, kFormat16Bit | kFormatStereo, kRate};
    if (int code = openAudio(request)) {
        std::fprintf(stderr, "zandrel3-xm2wav: cannot write %s: %s\n", out.c_str(), errorText(code));
        return 1;
    }
    int result = 0;
    // Asks for at least one voice even if the module reports no channels.
    const int voices = std::max<int>(1, module->channels);
    // playModule runs only once the voices are open, and code keeps whichever error came first for
    // the message.
    if (int code = openVoices(voices); code != kAudioOk || (code = playModule()) != kAudioOk) {
        std::fprintf(stderr, "zandrel3-xm2wav: %s: %s\n", in.c_str(), errorText(code));
        result = 1;
    } else {
        const std::size_t totalFrames = std::size_t(seconds) * kRate;
        // The total is a multiple of the block size (30 s is 300 blocks), so std::min shortens the
        // last block only if the constants change.
        for (std::size_t done = 0; done < totalFrames; done += kBlockFrames) {
            if (updateAudio(std::min(kBlockFrames, totalFrames - done) * kFrameBytes) != kAudioOk) {
                std::fprintf(stderr, "zandrel3-xm2wav: cannot write %s\n", out.c_str());
                result = 1;
                break;
            }
            // Tested after the block is rendered, so the block in which the song pauses is kept
            // whole.
            if (modulePlayerState().flags & kPlayerPaused) break;
        }
        stopModule();
        closeVoices();
    }
    // closeAudio stands first in the condition so that it runs even after a failed render; the
    // result test only prevents a second error message.
    if (closeAudio() != kAudioOk && result == 0) {
        std::fprintf(stderr, "zandrel3-xm2wav: cannot finish %s\n", out.c_str());
        result = 1;
    }
    freeModule(module);
    return result;
}
