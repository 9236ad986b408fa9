/*
 * Allocates, finishes and frees the buffer of an AudioSample. The caller sets length, calls
 * createAudioData, copies the data in, then calls writeAudioData to fill the guard.
 */
#include "sound/audio_sample.h"

#include "sound/audio_error.h"

#include <algorithm>
#include <new>

namespace z3 {

int createAudioData(AudioSample& sample) {
    try {
        sample.data.assign(std::size_t(sample.length) + kSampleGuardBytes, 0);
    } catch (const std::bad_alloc&) {
        sample.data.clear();
        return kAudioNoMemory;
    }
    return kAudioOk;
}

int writeAudioData(AudioSample& sample) {
    if (sample.data.size() < std::size_t(sample.length) + kSampleGuardBytes) return kAudioInvalidParameter;
    auto* bytes = sample.data.data();
    if (sample.isLooped()) {
        if (sample.loopStart > sample.loopEnd || sample.loopEnd > sample.length) return kAudioInvalidParameter;
        // The loop may be shorter than the guard; copy byte by byte so that the guard repeats it.
        for (std::uint32_t i = 0; i < kSampleGuardBytes; ++i) {
            std::uint32_t from = sample.loopStart + i;
            // With a loop from 10 to 12, bytes 12 and 13 take bytes 10 and 11, then 14 and 15 take
            // the fresh 12 and 13, so the two-byte loop appears twice.
            bytes[sample.loopEnd + i] = from < sample.length + kSampleGuardBytes ? bytes[from] : 0;
        }
    } else {
        std::fill_n(bytes + sample.length, kSampleGuardBytes, std::uint8_t{0});
    }
    return kAudioOk;
}

int destroyAudioData(AudioSample& sample) {
    sample.data.clear();
    sample.data.shrink_to_fit();
    return kAudioOk;
}

} // namespace z3
