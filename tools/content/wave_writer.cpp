/*
 * Turns signals of doubles into the bytes of a PCM wave file. The samples are interleaved and
 * quantised into one buffer first, because the header that precedes them states their size.
 */
#include "content/wave_writer.h"

#include "data/byte_order.h"

#include <algorithm>
#include <cmath>

namespace z3::content {

std::vector<std::uint8_t> WaveFileBytes(const Signal& left, const Signal& right, const WaveLayout& layout) {
    const std::uint16_t channels = layout.stereo ? 2 : 1;
    const std::uint16_t bytesPerValue = layout.bits == 8 ? 1 : 2;
    const Signal& second = right.empty() ? left : right;
    const std::size_t frames = layout.stereo ? std::max(left.size(), second.size()) : left.size();
    // Reads past the end give silence, so the shorter channel of a stereo pair is filled up to the
    // longer one.
    auto at = [](const Signal& s, std::size_t i) { return i < s.size() ? std::clamp(s[i], -1.0, 1.0) : 0.0; };

    ByteWriter data;
    for (std::size_t i = 0; i < frames; ++i) {
        for (std::uint16_t c = 0; c < channels; ++c) {
            const double v = at(c == 0 ? left : second, i);
            if (bytesPerValue == 1) {
                // 8-bit wave data is unsigned, centred on 128.
                data.U8(static_cast<std::uint8_t>(std::clamp<long>(std::lround(v * 127.0) + 128, 0, 255)));
            } else {
                data.U16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp<long>(std::lround(v * 32767.0), -32768, 32767))));
            }
        }
    }
    std::vector<std::uint8_t> body = data.Take();
    const bool pad = body.size() % 2 != 0;

    ByteWriter w;
    w.Bytes("RIFF", 4);
    // Counts what follows this field, pad byte included, while the data chunk's own size leaves
    // the pad out. Three 8-bit mono frames give 40 here and 3 there.
    w.U32(static_cast<std::uint32_t>(4 + 8 + 16 + 8 + body.size() + (pad ? 1 : 0)));
    w.Bytes("WAVE", 4);
    w.Bytes("fmt ", 4);
    w.U32(16);
    w.U16(1); // PCM
    w.U16(channels);
    w.U32(layout.rate);
    // Bytes per second: 22050 Hz in 16-bit stereo gives 88200.
    w.U32(layout.rate * channels * bytesPerValue);
    w.U16(static_cast<std::uint16_t>(channels * bytesPerValue));
    w.U16(layout.bits == 8 ? 8 : 16);
    w.Bytes("data", 4);
    w.U32(static_cast<std::uint32_t>(body.size()));
    w.Bytes(body.data(), body.size());
    // The silent middle value as the pad byte, in case a reader takes it as a sample.
    if (pad) w.U8(bytesPerValue == 1 ? 128 : 0);
    return w.Take();
}

} // namespace z3::content
