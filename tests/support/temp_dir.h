#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>
#include <cstdint>

namespace z3::test {

// A fresh directory under the system temp folder, removed with everything in it when the
// fixture goes out of scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    // Writes a file (creating its folders) and returns its path.
    std::filesystem::path write(std::string_view relative, std::string_view bytes) const;
    std::filesystem::path write(std::string_view relative, const std::vector<std::uint8_t>& bytes) const;

private:
    std::filesystem::path path_;
};

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& file);

} // namespace z3::test
