// Decodes an MPEG audio file into a sample.
#include "data/memory_file.h"
#include "sound/sample_readers.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    z3::MemoryFile file;
    file.Assign(std::vector<std::uint8_t>(data, data + size), "FUZZ.MP3");
    auto sample = z3::decodeMpegAudio(file);
    // Refusing the input is fine, but a sample's data must hold exactly four elements more than
    // its length: 1000 goes with 1004.
    if (sample && sample->data.size() != std::size_t(sample->length) + 4) __builtin_trap();
    return 0;
}
