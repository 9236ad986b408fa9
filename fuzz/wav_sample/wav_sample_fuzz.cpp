// Reads a wave file and, when it gives a sample, plays it through the mixer once.
#include "data/memory_file.h"
#include "sound/sample_readers.h"
#include "sound/software_mixer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    z3::MemoryFile file;
    file.Assign(std::vector<std::uint8_t>(data, data + size), "FUZZ.WAV");
    z3::AudioSample sample;
    if (z3::readWave(file, sample) != 0) return 0;
    z3::SoftwareMixer mixer;
    z3::AudioDeviceRequest request{0, z3::kFormat16Bit | z3::kFormatStereo, 44100};
    mixer.open(request);
    mixer.openVoices(1);
    mixer.primeVoice(1, sample);
    mixer.setVoiceFrequency(1, 44100);
    mixer.setVoiceVolume(1, 64);
    mixer.startVoice(1);
    std::vector<std::uint8_t> out(4096);
    mixer.fill(out.data(), out.size());
    return 0;
}
