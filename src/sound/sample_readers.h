#pragma once
#include "sound/audio_sample.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace z3 {

class MemoryFile;

// A RIFF wave file as one sample. 0 and the sample; 10 when the file cannot be opened, 11 when it
// is not a usable PCM wave file, 8 when memory runs out. The sample is left empty on failure.
int loadWave(std::string_view path, AudioSample& sample);
int readWave(const MemoryFile& file, AudioSample& sample);

// An MPEG audio file decoded to one 16-bit channel (two channels are averaged), or nothing when
// the file cannot be opened, holds no frame, or fails to decode.
std::optional<AudioSample> loadMpegAudio(std::string_view path);
std::optional<AudioSample> decodeMpegAudio(const MemoryFile& file);

} // namespace z3
