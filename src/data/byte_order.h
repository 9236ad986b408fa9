/*
 * Converts between byte buffers and integers, low byte first on any host. ByteReader moves a
 * position through a buffer it does not own, and ByteWriter grows a vector of its own. A failed
 * read leaves both the position and the output unchanged.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace z3 {

// Little-endian readers and writers over byte buffers; every read is bounds-checked and reports
// failure instead of reading past the end.
class ByteReader {
public:
    // Only the pointer is kept, so the buffer must outlive the reader and must not be reallocated
    // meanwhile.
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    explicit ByteReader(const std::vector<std::uint8_t>& v) : ByteReader(v.data(), v.size()) {}

    std::size_t Remaining() const { return size_ - pos_; }
    std::size_t Position() const { return pos_; }
    // The end itself is a valid position. Keeping pos_ at or below size_ is what stops Remaining
    // from wrapping round.
    bool Seek(std::size_t pos) { if (pos > size_) return false; pos_ = pos; return true; }
    // Comparing with what remains avoids the overflow that pos_ + n could have for a huge n.
    bool Skip(std::size_t n) { if (n > Remaining()) return false; pos_ += n; return true; }

    bool U8(std::uint8_t& v) { return Fixed(v); }
    bool U16(std::uint16_t& v) { return Fixed(v); }
    bool U32(std::uint32_t& v) { return Fixed(v); }
    bool Bytes(void* out, std::size_t n) {
        if (n > Remaining()) return false;
        // An empty buffer may have a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (n) std::memcpy(out, data_ + pos_, n);
        pos_ += n;
        return true;
    }
    bool Text(std::string& out, std::size_t n) {
        if (n > Remaining()) return false;
        out.assign(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return true;
    }

private:
    template <typename T> bool Fixed(T& v) {
        if (sizeof(T) > Remaining()) return false;
        T out = 0;
        // The bytes 34 12 (hex) read as U16 give 0x1234. The outer cast is needed because small
        // types are widened to int by the shift.
        for (std::size_t i = 0; i < sizeof(T); ++i) out |= static_cast<T>(T(data_[pos_ + i]) << (8 * i));
        v = out;
        pos_ += sizeof(T);
        return true;
    }
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

class ByteWriter {
public:
    void U8(std::uint8_t v) { bytes_.push_back(v); }
    void U16(std::uint16_t v) { Fixed(v); }
    void U32(std::uint32_t v) { Fixed(v); }
    void Bytes(const void* p, std::size_t n) {
        auto b = static_cast<const std::uint8_t*>(p);
        bytes_.insert(bytes_.end(), b, b + n);
    }
    // Moves the buffer out without copying it, so call it last, when writing is finished.
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    template <typename T> void Fixed(T v) {
        for (std::size_t i = 0; i < sizeof(T); ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    std::vector<std::uint8_t> bytes_;
};

} // namespace z3
