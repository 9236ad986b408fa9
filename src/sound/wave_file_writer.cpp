/*
 * Streams PCM to a file behind a 44-byte head. Open writes the head with a data size of zero,
 * Write appends and counts, and Close rewrites the head with the real sizes. The first failed
 * write is remembered in failed_, which blocks later writes and makes Close report false.
 */
#include "sound/wave_file_writer.h"

#include "data/byte_order.h"

#include <limits>

namespace z3 {

namespace {
constexpr std::size_t kHeadBytes = 44;

std::vector<std::uint8_t> Head(std::uint32_t rate, std::uint16_t channels, std::uint16_t bits, std::uint32_t dataBytes) {
    ByteWriter w;
    const std::uint16_t blockAlign = static_cast<std::uint16_t>(channels * (bits / 8));
    w.Bytes("RIFF", 4);
    // Counts what follows this field: 36 more head bytes, the data and its pad byte. Five data
    // bytes give 36 + 5 + 1 = 42, while the data chunk itself still says 5.
    w.U32(36 + dataBytes + (dataBytes & 1));
    w.Bytes("WAVEfmt ", 8);
    w.U32(16);
    w.U16(1);
    w.U16(channels);
    w.U32(rate);
    w.U32(rate * blockAlign);
    w.U16(blockAlign);
    w.U16(bits);
    w.Bytes("data", 4);
    w.U32(dataBytes);
    return w.Take();
}
} // namespace

bool WaveFileWriter::Open(const std::string& path, std::uint32_t rate, std::uint16_t channels, std::uint16_t bits) {
    Close();
    file_.reset(std::fopen(path.c_str(), "wb"));
    if (!file_) return false;
    dataBytes_ = 0;
    failed_ = false;
    auto head = Head(rate, channels, bits, 0);
    static_assert(kHeadBytes == 44, "canonical PCM wave head");
    if (std::fwrite(head.data(), 1, head.size(), file_.get()) != head.size()) failed_ = true;
    // Remember the format for the final head.
    std::fseek(file_.get(), 0, SEEK_END);
    rate_ = rate;
    channels_ = channels;
    bits_ = bits;
    return !failed_;
}

bool WaveFileWriter::Write(const std::uint8_t* data, std::size_t bytes) {
    if (!file_ || failed_) return false;
    // A wave file counts its data in 32 bits; stop before the count would wrap.
    if (bytes > std::numeric_limits<std::uint32_t>::max() - kHeadBytes - dataBytes_) return false;
    if (std::fwrite(data, 1, bytes, file_.get()) != bytes) {
        failed_ = true;
        return false;
    }
    // The limit above keeps the count at or below 4294967251, so neither this sum nor the RIFF
    // size in the head can wrap.
    dataBytes_ += static_cast<std::uint32_t>(bytes);
    return true;
}

bool WaveFileWriter::Close() {
    if (!file_) return false;
    bool ok = !failed_;
    if (dataBytes_ & 1) {
        const std::uint8_t pad = 0;
        ok = ok && std::fwrite(&pad, 1, 1, file_.get()) == 1;
    }
    auto head = Head(rate_, channels_, bits_, dataBytes_);
    ok = ok && std::fseek(file_.get(), 0, SEEK_SET) == 0;
    ok = ok && std::fwrite(head.data(), 1, head.size(), file_.get()) == head.size();
    // Closes even after an earlier failure, which is why the call stands before ok. release gives
    // up ownership so the deleter cannot close the file a second time.
    ok = (std::fclose(file_.release()) == 0) && ok;
    return ok;
}

} // namespace z3
