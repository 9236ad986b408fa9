// Loads a module and plays it for a few hundred ticks on silent voices: the loader and the player
// must stay inside every buffer whatever the file says.
#include "data/memory_file.h"
#include "sound/audio_output.h"
#include "sound/module_player.h"
#include "sound/music_module.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    z3::MemoryFile file;
    file.Assign(std::vector<std::uint8_t>(data, data + size), "FUZZ.XM");
    std::unique_ptr<z3::MusicModule> module;
    if (z3::loadModule(file, module) != 0) return 0;
    if (z3::openVoices(32) == 0 && z3::playModule() == 0) {
        for (int tick = 0; tick < 300; ++tick) z3::playerTick();
        z3::stopModule();
    }
    z3::closeVoices();
    z3::freeModule(module);
    return 0;
}
