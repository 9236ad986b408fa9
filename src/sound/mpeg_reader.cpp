/*
 * Turns an MPEG audio file held in memory into one 16-bit mono sample. A fresh libmpg123 handle is
 * made for each file, given the whole file at once and then asked for frame after frame, whose
 * values gather in one buffer. Only when decoding has ended well does the sample get its length,
 * rate and data. A failure at any step gives nothing back instead of a partial sample.
 */
#include "data/memory_file.h"
#include "sound/sample_readers.h"

#include <mpg123.h>

#include <memory>
#include <vector>

namespace z3 {

namespace {

struct DecoderDeleter {
    void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};
using Decoder = std::unique_ptr<mpg123_handle, DecoderDeleter>;

// No sound effect comes near this; it only keeps a hostile file from filling the memory.
constexpr std::size_t kMaxDecodedBytes = 32u << 20;

Decoder MakeDecoder() {
    // The library is set up once per process; if that fails, later calls fail too without trying
    // again.
    static const bool ready = mpg123_init() == MPG123_OK;
    if (!ready) return nullptr;
    int error = 0;
    Decoder decoder(mpg123_new(nullptr, &error));
    if (!decoder) return nullptr;
    mpg123_param(decoder.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Every rate the three MPEG versions have, one or two channels, always 16-bit signed.
    mpg123_format_none(decoder.get());
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i)
        mpg123_format(decoder.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open_feed(decoder.get()) != MPG123_OK) return nullptr;
    return decoder;
}

} // namespace

std::optional<AudioSample> decodeMpegAudio(const MemoryFile& file) {
    Decoder decoder = MakeDecoder();
    if (!decoder || file.size() == 0) return std::nullopt;
    if (mpg123_feed(decoder.get(), file.data(), file.size()) != MPG123_OK) return std::nullopt;

    std::vector<std::int16_t> pcm; // one channel
    long rate = 0;
    int channels = 1;
    for (;;) {
        off_t frame = 0;
        unsigned char* audio = nullptr;
        std::size_t bytes = 0;
        const int result = mpg123_decode_frame(decoder.get(), &frame, &audio, &bytes);
        // The decoder reports a format before the first audio, so rate and channels are known by
        // the time values arrive.
        if (result == MPG123_NEW_FORMAT) {
            int encoding = 0;
            mpg123_getformat(decoder.get(), &rate, &channels, &encoding);
            continue;
        }
        // The whole file has been fed already, so a call for more input is the normal end.
        if (result == MPG123_NEED_MORE || result == MPG123_DONE) break;
        if (result != MPG123_OK) return std::nullopt;
        const std::size_t values = bytes / sizeof(std::int16_t);
        const auto* in = reinterpret_cast<const std::int16_t*>(audio);
        if (channels == 2) {
            // The sum is made in int because two 16-bit values can overflow: 30000 and 20000 give
            // 25000.
            for (std::size_t i = 0; i + 1 < values; i += 2)
                pcm.push_back(static_cast<std::int16_t>((int(in[i]) + int(in[i + 1])) / 2));
        } else {
            pcm.insert(pcm.end(), in, in + values);
        }
        if (pcm.size() * 2 > kMaxDecodedBytes) return std::nullopt;
    }
    // The sample keeps its rate in 16 bits, so a higher one is refused instead of cut.
    if (pcm.empty() || rate <= 0 || rate > 65535) return std::nullopt;

    AudioSample sample;
    sample.length = static_cast<std::uint32_t>(pcm.size() * 2);
    sample.rate = static_cast<std::uint16_t>(rate);
    sample.format = kSample16Bit;
    if (createAudioData(sample) != 0) return std::nullopt;
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        const auto v = static_cast<std::uint16_t>(pcm[i]);
        // Low byte first whatever the host's byte order: −2 is 0xFFFE and becomes FE, FF.
        sample.data[2 * i] = static_cast<std::uint8_t>(v & 0xFF);
        sample.data[2 * i + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    if (writeAudioData(sample) != 0) return std::nullopt;
    return sample;
}

std::optional<AudioSample> loadMpegAudio(std::string_view path) {
    MemoryFile file;
    if (!file.Open(path)) return std::nullopt;
    return decodeMpegAudio(file);
}

} // namespace z3
