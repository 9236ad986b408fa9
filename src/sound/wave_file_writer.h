#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace z3 {

// Writes PCM into a RIFF wave file; the sizes in the head are filled in at Close.
class WaveFileWriter {
public:
    ~WaveFileWriter() { Close(); }
    bool Open(const std::string& path, std::uint32_t rate, std::uint16_t channels, std::uint16_t bits);
    bool Write(const std::uint8_t* data, std::size_t bytes);
    // Patches the sizes and closes; false when the file could not be completed.
    bool Close();
    bool isOpen() const { return file_ != nullptr; }
    std::uint32_t dataBytes() const { return dataBytes_; }

private:
    struct FileCloser { void operator()(std::FILE* f) const { std::fclose(f); } };
    std::unique_ptr<std::FILE, FileCloser> file_;
    std::uint32_t dataBytes_ = 0;
    bool failed_ = false;
    std::uint32_t rate_ = 0;
    std::uint16_t channels_ = 0;
    std::uint16_t bits_ = 0;
};

} // namespace z3
