/*
 * Mixes a set of voices in software into 8-bit or 16-bit output. open fixes format and rate,
 * openVoices sets how many voices are mixed, primeVoice ties a sample to one, and the setters and
 * startVoice make it sound. fill then works in chunks: mixChunk cuts each at the timer's ticks,
 * and mixVoice adds every voice to a 32-bit buffer, which is clamped only at the end. Callers
 * number voices from 1, the array from 0. Volume is applied by table lookup, so the table must
 * match the level and the output format.
 */
#include "sound/software_mixer.h"

#include "sound/audio_error.h"

#include <algorithm>

namespace z3 {

namespace {
// Positions and steps are fixed-point sample numbers with 12 fraction bits: one and a half samples
// is 6144.
constexpr int kFractionBits = 12;
constexpr std::int64_t kOne = std::int64_t{1} << kFractionBits;
// Ticks fall on these frame boundaries so that the voices are mixed in runs between them.
constexpr std::int64_t kTickGranule = 64;
} // namespace

int SoftwareMixer::open(AudioDeviceRequest& request) {
    voices_.fill(MixerVoice{});
    voiceCount_ = 0;
    // There is no interpolating inner loop: the bit is cleared so that the caller sees the truth.
    request.format &= static_cast<std::uint16_t>(~kFormatInterpolate);
    if (request.rate == 0) return kAudioInvalidParameter;
    // Format and rate are stored before the timer and level calls below, since the tick length is
    // worked out from the rate and the volume table from the number of channels.
    format_ = request.format;
    rate_ = request.rate;
    accumulator_ = 0;
    timer_ = nullptr;
    setTimerRate(125);
    setMixingLevel(96);
    return kAudioOk;
}

int SoftwareMixer::close() {
    voices_.fill(MixerVoice{});
    voiceCount_ = 0;
    timer_ = nullptr;
    volumeTable_.clear();
    return kAudioOk;
}

// Every voice is reset, including those that were playing, so samples must be primed again
// afterwards.
int SoftwareMixer::openVoices(int count) {
    if (count < 1 || count > kMaxVoices) return kAudioInvalidParameter;
    voices_.fill(MixerVoice{});
    voiceCount_ = count;
    return kAudioOk;
}

int SoftwareMixer::closeVoices() {
    voices_.fill(MixerVoice{});
    voiceCount_ = 0;
    return kAudioOk;
}

// At 44100 Hz and 125 bpm a tick is 44100 × 5 ÷ 250 = 882 frames. A tempo out of range leaves the
// old tick length in place.
int SoftwareMixer::setTimerRate(int bpm) {
    if (bpm < 32 || bpm > 255) return kAudioInvalidParameter;
    // A tick lasts 2.5 ÷ bpm seconds. The count is of output frames, not of values: mixChunk
    // measures its runs in frames whether the output is mono or stereo, so a stereo frame's two
    // values must not count twice (doubling the rate for stereo here would halve the tempo).
    samplesPerTick_ = static_cast<std::uint32_t>(rate_) * 5u / (static_cast<std::uint32_t>(bpm) * 2u);
    return kAudioOk;
}

int SoftwareMixer::setMixingLevel(int amp) {
    if (amp < 0 || amp > 255) return kAudioInvalidParameter;
    amp_ = amp;
    buildVolumeTable();
    return kAudioOk;
}

void SoftwareMixer::buildVolumeTable() {
    // Mono output sums both sides into one value, so it gets half the level.
    int amp = stereo() ? amp_ : amp_ / 2;
    // One row of 256 entries for each level from 0 to 64, so a sample byte is scaled by a single
    // lookup at level × 256 + byte.
    volumeTable_.assign(65 * 256, 0);
    for (int level = 0; level <= 64; ++level) {
        for (int b = 0; b < 256; ++b) {
            // The index is the raw byte but the value is signed: 0xFF counts as −1. Byte 64 at
            // level 32 and amp 96 gives 64 × 32 × 96 ÷ 16 = 12288.
            int value = static_cast<std::int8_t>(static_cast<std::uint8_t>(b));
            volumeTable_[std::size_t(level) * 256 + std::size_t(b)] = value * level * amp / 16;
        }
    }
}

// Ties a sample to a voice and leaves it stopped at the beginning; startVoice sets it going. Step,
// volume and panning stay as they were.
int SoftwareMixer::primeVoice(int voice, const AudioSample& sample) {
    if (!validVoice(voice)) return kAudioBadHandle;
    if (sample.data.size() < std::size_t(sample.length) + kSampleGuardBytes) return kAudioInvalidParameter;
    MixerVoice& v = voices_[std::size_t(voice - 1)];
    const bool wide = sample.is16Bit();
    const std::int64_t shift = wide ? 1 : 0;
    // The sample counts its length and loop in bytes, the voice in samples: 1000 bytes of 16-bit
    // data are 500 samples.
    const std::int64_t length = std::int64_t(sample.length) >> shift;
    std::int64_t loopStart = std::int64_t(sample.loopStart) >> shift;
    std::int64_t loopEnd = std::min<std::int64_t>(std::int64_t(sample.loopEnd) >> shift, length);
    bool looped = sample.isLooped() && loopStart < loopEnd;
    std::uint8_t flags = kVoiceStopped | (wide ? kVoice16Bit : 0);
    if (looped) {
        flags |= kVoiceLooped;
        if (sample.format & kSamplePingPong) flags |= kVoicePingPong;
    } else {
        // Without a loop both ends sit at the sample's end, so mixVoice can test loopEnd for every
        // voice.
        loopStart = loopEnd = length;
    }
    v.flags = kVoiceStopped; // the mixer must not run the voice while its fields change
    // The voice keeps a bare pointer, so the sample's data must neither move nor be freed while
    // the voice can still be mixed.
    v.data = sample.data.data();
    v.loopStart = loopStart * kOne;
    v.loopEnd = loopEnd * kOne;
    v.position = 0;
    v.flags = flags;
    return kAudioOk;
}

int SoftwareMixer::startVoice(int voice) {
    if (!validVoice(voice)) return kAudioBadHandle;
    MixerVoice& v = voices_[std::size_t(voice - 1)];
    // A voice with no sample stays stopped, yet the call still answers with success.
    if (v.data) v.flags &= static_cast<std::uint8_t>(~kVoiceStopped);
    return kAudioOk;
}

int SoftwareMixer::stopVoice(int voice) {
    if (!validVoice(voice)) return kAudioBadHandle;
    // Only the flag changes. The position is kept, so startVoice goes on from the same place.
    voices_[std::size_t(voice - 1)].flags |= kVoiceStopped;
    return kAudioOk;
}

int SoftwareMixer::setVoicePosition(int voice, std::uint32_t samples) {
    if (!validVoice(voice)) return kAudioBadHandle;
    MixerVoice& v = voices_[std::size_t(voice - 1)];
    std::int64_t position = std::int64_t(samples) * kOne;
    // For an unlooped voice loopEnd is the sample's length, so this refuses any position past the
    // data, and every position in an empty sample.
    if (position >= v.loopEnd) return kAudioInvalidParameter;
    v.position = position;
    v.flags &= static_cast<std::uint8_t>(~kVoiceBackwards);
    return kAudioOk;
}

int SoftwareMixer::setVoiceFrequency(int voice, std::uint32_t hertz) {
    if (!validVoice(voice)) return kAudioBadHandle;
    if (hertz < 512 || hertz > 524800) return kAudioInvalidParameter;
    // The step is how far the voice moves per output frame, rounded to nearest: 8363 Hz at a 44100
    // Hz output gives 777.
    voices_[std::size_t(voice - 1)].step = (std::int64_t(hertz) * kOne + rate_ / 2) / rate_;
    return kAudioOk;
}

int SoftwareMixer::setVoiceVolume(int voice, int volume) {
    if (!validVoice(voice)) return kAudioBadHandle;
    if (volume < 0 || volume > 64) return kAudioInvalidParameter;
    MixerVoice& v = voices_[std::size_t(voice - 1)];
    v.givenVolume = static_cast<std::uint8_t>(volume);
    // Mixing uses half the given volume, so 33 becomes 16; the given value is kept apart so that
    // getVoiceVolume returns 33.
    v.volume = static_cast<std::uint8_t>(volume / 2);
    return kAudioOk;
}

int SoftwareMixer::setVoicePanning(int voice, int panning) {
    if (!validVoice(voice)) return kAudioBadHandle;
    if (panning < 0 || panning > 255) return kAudioInvalidParameter;
    voices_[std::size_t(voice - 1)].panning = static_cast<std::uint8_t>(panning);
    return kAudioOk;
}

int SoftwareMixer::getVoicePosition(int voice, std::uint32_t& samples) const {
    if (!validVoice(voice)) return kAudioBadHandle;
    samples = static_cast<std::uint32_t>(voices_[std::size_t(voice - 1)].position >> kFractionBits);
    return kAudioOk;
}

int SoftwareMixer::getVoiceFrequency(int voice, std::uint32_t& hertz) const {
    if (!validVoice(voice)) return kAudioBadHandle;
    // Worked back from the rounded step, so the answer can differ a little from what was set: 8363
    // Hz comes back as 8365.
    hertz = static_cast<std::uint32_t>(voices_[std::size_t(voice - 1)].step * rate_ / kOne);
    return kAudioOk;
}

int SoftwareMixer::getVoiceVolume(int voice, int& volume) const {
    if (!validVoice(voice)) return kAudioBadHandle;
    volume = voices_[std::size_t(voice - 1)].givenVolume;
    return kAudioOk;
}

int SoftwareMixer::getVoicePanning(int voice, int& panning) const {
    if (!validVoice(voice)) return kAudioBadHandle;
    panning = voices_[std::size_t(voice - 1)].panning;
    return kAudioOk;
}

int SoftwareMixer::getVoiceStatus(int voice, bool& stopped) const {
    if (!validVoice(voice)) return kAudioBadHandle;
    // An unlooped voice is marked stopped when mixVoice next looks at it after its last sample,
    // which may be in a later fill.
    stopped = (voices_[std::size_t(voice - 1)].flags & kVoiceStopped) != 0;
    return kAudioOk;
}

void SoftwareMixer::fill(std::uint8_t* buffer, std::size_t bytes) {
    const bool wide = (format_ & kFormat16Bit) != 0;
    const std::size_t frameValues = stereo() ? 2 : 1;
    std::size_t values = wide ? bytes / 2 : bytes;
    // In stereo an odd value is dropped, so that only whole left and right pairs are mixed.
    values -= values % frameValues;
    std::uint8_t* out = buffer;
    while (values > 0) {
        std::size_t n = std::min(values, kChunkValues);
        // Voices add to what is in the buffer, so it must be cleared before each chunk.
        std::fill_n(mixBuffer_.begin(), n, 0);
        mixChunk(n);
        for (std::size_t i = 0; i < n; ++i) {
            // Clamping waits until all voices are summed, so loud voices of opposite sign can
            // still cancel. In 8-bit output −32768 becomes 0, silence 128 and 32767 becomes 255.
            std::int32_t value = std::clamp<std::int32_t>(mixBuffer_[i], -32768, 32767);
            if (wide) {
                auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
                *out++ = static_cast<std::uint8_t>(v & 0xFF);
                *out++ = static_cast<std::uint8_t>(v >> 8);
            } else {
                *out++ = static_cast<std::uint8_t>((value >> 8) + 128);
            }
        }
        values -= n;
    }
    // A byte count that does not make whole frames leaves silence in the tail.
    std::fill(out, buffer + bytes, wide ? std::uint8_t{0} : std::uint8_t{128});
}

void SoftwareMixer::mixChunk(std::size_t values) {
    const std::size_t channels = stereo() ? 2 : 1;
    std::int64_t frames = static_cast<std::int64_t>(values / channels);
    std::int32_t* out = mixBuffer_.data();
    while (frames > 0) {
        std::int64_t part = frames;
        if (timer_) {
            // The run up to the tick is rounded to the granule: with 882 frames a tick and nothing
            // accumulated, (882 + 64) ÷ 64 × 64 gives 896.
            std::int64_t due = (std::int64_t(samplesPerTick_) - std::int64_t(accumulator_) + kTickGranule);
            // A faster tempo set in the middle of a tick can leave accumulator_ beyond the new
            // length; the lower bound keeps the run positive so that the loop advances.
            due = std::max(due / kTickGranule * kTickGranule, kTickGranule);
            part = std::min(due, frames);
            accumulator_ += static_cast<std::uint32_t>(part);
            if (accumulator_ >= samplesPerTick_) {
                // The excess is carried over, here 896 − 882 = 14, so rounding does not change the
                // average tempo. It is subtracted before the callback, which may set a new tick
                // length.
                accumulator_ -= samplesPerTick_;
                timer_();
            }
        }
        // The timer has already been called, so what it changed in the voices is heard from the
        // start of this run.
        for (int i = 0; i < voiceCount_; ++i) mixVoice(voices_[std::size_t(i)], out, part);
        out += part * std::int64_t(channels);
        frames -= part;
    }
}

// Each turn of the loop first brings the position back into bounds, then works out how many frames
// fit before the next boundary, and mixes those without any further bounds test.
void SoftwareMixer::mixVoice(MixerVoice& v, std::int32_t* out, std::int64_t frames) {
    const bool isStereo = stereo();
    while (frames > 0) {
        if (v.flags & kVoiceStopped) return;
        bool backwards = (v.flags & kVoiceBackwards) != 0;
        const bool looped = (v.flags & kVoiceLooped) != 0;
        const bool pingPong = (v.flags & kVoicePingPong) != 0;
        if (!backwards && v.position >= v.loopEnd) {
            if (pingPong) {
                // Reflect just inside the loop end so that the turn repeats no sample.
                v.position = 2 * v.loopEnd - v.position - 1;
                backwards = true;
            } else if (looped) {
                // The overshoot is kept so that the pitch stays even across the seam: in a loop
                // from 2 to 10, position 10.25 becomes 2.25.
                v.position = v.loopStart + (v.position - v.loopEnd);
            } else {
                v.flags |= kVoiceStopped;
                return;
            }
        } else if (backwards && v.position < v.loopStart) {
            if (pingPong) {
                v.position = 2 * v.loopStart - v.position;
                backwards = false;
            } else if (looped) {
                v.position = v.loopEnd - (v.loopStart - v.position);
            } else {
                v.flags |= kVoiceStopped;
                return;
            }
        }
        // A step longer than the whole loop can leave the position outside it after one turn.
        if (looped) {
            // Never zero here, because primeVoice marks a voice as looped only when its loop start
            // lies before its end.
            const std::int64_t span = v.loopEnd - v.loopStart;
            if (v.position >= v.loopEnd) {
                // In a loop from 0 to 4, position 13 was wrapped once to 9, and the remainder
                // brings it to 1.
                v.position = backwards ? v.loopEnd - 1 : v.loopStart + (v.position - v.loopStart) % span;
            }
            if (backwards && v.position < v.loopStart) v.position = v.loopStart;
        }
        if (backwards) v.flags |= kVoiceBackwards;
        else v.flags &= static_cast<std::uint8_t>(~kVoiceBackwards);

        std::int64_t count = frames;
        // A step of zero would divide by zero; such a voice holds its position for the whole run.
        if (v.step > 0) {
            // Forwards this rounds up: from 0 to 10000 with step 4096, three frames are read, at
            // 0, 4096 and 8192. Backwards the start itself is still read, hence the + 1.
            std::int64_t run = backwards ? (v.position - v.loopStart) / v.step + 1
                                         : (v.loopEnd - v.position + v.step - 1) / v.step;
            count = std::min(count, std::max<std::int64_t>(run, 1));
        }
        const std::int64_t step = backwards ? -v.step : v.step;
        const std::int32_t* table = volumeTable_.data();
        const int volume = v.volume;
        // Panning splits the volume in two parts that add up to it: volume 32 at panning 128 gives
        // 16 on each side.
        const int right = v.panning * volume / 256;
        const std::int32_t* leftLevel = table + std::size_t(volume - right) * 256;
        const std::int32_t* rightLevel = table + std::size_t(right) * 256;
        const std::int32_t* monoLevel = table + std::size_t(volume) * 256;
        // 16-bit data is mixed by its high byte, the second of each little-endian pair.
        const std::uint8_t* data = v.data + ((v.flags & kVoice16Bit) ? 1 : 0);
        // Shifting one bit less gives a byte offset, and the mask makes it even: position 6144,
        // sample 1.5, gives 3, then 2, which from data + 1 is the high byte of sample 1.
        const int shift = (v.flags & kVoice16Bit) ? kFractionBits - 1 : kFractionBits;
        const std::int64_t mask = (v.flags & kVoice16Bit) ? ~std::int64_t{1} : ~std::int64_t{0};
        std::int64_t position = v.position;
        if (isStereo) {
            for (std::int64_t k = 0; k < count; ++k) {
                std::uint8_t b = data[(position >> shift) & mask];
                out[0] += leftLevel[b];
                out[1] += rightLevel[b];
                out += 2;
                position += step;
            }
        } else {
            for (std::int64_t k = 0; k < count; ++k) {
                *out++ += monoLevel[data[(position >> shift) & mask]];
                position += step;
            }
        }
        // This may now lie past a loop end or before its start; the next turn, or the next call,
        // folds it back or stops the voice.
        v.position = position;
        frames -= count;
    }
}

} // namespace z3
